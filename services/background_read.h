// One read of a file at a time, made on a thread of its own while the reader goes on with what
// it already has. Reading a listing straight on, the copy of each read-ahead area out of the
// system's file cache is a tenth of the work; made beside the reading, it costs the reader
// nothing.
//
// The reader asks for a read and later takes it, which waits for it to be done and gives its
// byte count or raises its error there and then, or drops it, which waits for it and forgets
// it, error and all. The reader takes or drops a read before it makes one of its own, so that
// each read of the file is over before the next one starts, whichever thread makes it; between
// asking and taking, it leaves the bytes being read into alone.
//
// The thread is started with the first read asked, and waits for the next one without taking
// the processor once it has waited a tenth of a millisecond; it is ended with the object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>

namespace radview {

class ReadableFile;  // platform/file_system.h

class BackgroundRead {
 public:
  // Whether a read on another thread can overlap the reader's work: not when the process may
  // run on one processor only, where the two would only take turns.
  static bool worthwhile();

  BackgroundRead() = default;
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;

  // Starts reading `size` bytes from `offset` into `into`, as file.readAt would. Nothing may be
  // asked already.
  void ask(ReadableFile& file, std::int64_t offset, char* into, std::size_t size);
  bool asked() const { return phase_.load(std::memory_order_relaxed) != kIdle; }
  std::int64_t offset() const { return offset_; }  // of the read asked
  // Waits for the read asked, then gives what readAt gave or raises what it raised.
  std::size_t take();
  // Waits for the read asked, if there is one, and forgets it.
  void drop();

 private:
  enum Phase : int { kIdle, kAsked, kDone, kEnding };

  bool start();
  void serve();
  void serveOne();  // the read asked, then kDone
  void awaitDone();

  std::atomic<int> phase_{kIdle};
  // The read asked, written before the phase becomes kAsked; its outcome, before kDone.
  ReadableFile* file_ = nullptr;
  std::int64_t offset_ = 0;
  char* into_ = nullptr;
  std::size_t size_ = 0;
  std::size_t got_ = 0;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace radview
