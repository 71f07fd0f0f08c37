#include "services/background_read.h"

#include <chrono>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file_system.h"

namespace radview {

namespace {

// How long either side looks for the other before it sleeps. Reading straight on, the reader
// asks for the next area every few dozen microseconds, so that the thread never sleeps while a
// listing is read, and is woken without a system call.
constexpr auto kLooking = std::chrono::microseconds(100);

void relax() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Waits while `phase` is `from`: looking for a while, then asleep until told. Each side tells
// with notify_all, which costs nothing while nobody sleeps.
void awaitChange(const std::atomic<int>& phase, int from) {
  const auto until = std::chrono::steady_clock::now() + kLooking;
  for (int turn = 1; phase.load(std::memory_order_acquire) == from; ++turn) {
    if (turn % 64 == 0 && std::chrono::steady_clock::now() > until) {
      phase.wait(from, std::memory_order_acquire);
    } else {
      relax();
    }
  }
}

}  // namespace

bool BackgroundRead::worthwhile() {
#if defined(__linux__)
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return CPU_COUNT(&usable) >= 2;
#endif
  return std::thread::hardware_concurrency() >= 2;
}

BackgroundRead::~BackgroundRead() {
  if (!thread_.joinable()) return;
  drop();
  phase_.store(kEnding, std::memory_order_release);
  phase_.notify_all();
  thread_.join();
}

void BackgroundRead::ask(ReadableFile& file, std::int64_t offset, char* into, std::size_t size) {
  file_ = &file;
  offset_ = offset;
  into_ = into;
  size_ = size;
  got_ = 0;
  error_ = nullptr;
  if (!thread_.joinable() && !start()) {
    // No thread to be had: the read is made here and now, and taken as any other.
    serveOne();
    return;
  }
  phase_.store(kAsked, std::memory_order_release);
  phase_.notify_all();
}

bool BackgroundRead::start() {
#if defined(__linux__)
  // The signals stay with the threads that wait for them: the new thread inherits a mask that
  // blocks them all.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
#endif
  bool started = true;
  try {
    thread_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {
    started = false;
  }
#if defined(__linux__)
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
  return started;
}

std::size_t BackgroundRead::take() {
  awaitDone();
  phase_.store(kIdle, std::memory_order_relaxed);
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return got_;
}

void BackgroundRead::drop() {
  if (!asked()) return;
  awaitDone();
  phase_.store(kIdle, std::memory_order_relaxed);
  error_ = nullptr;
}

void BackgroundRead::awaitDone() {
  awaitChange(phase_, kAsked);
}

void BackgroundRead::serve() {
  for (;;) {
    int phase = phase_.load(std::memory_order_acquire);
    while (phase == kIdle || phase == kDone) {
      awaitChange(phase_, phase);
      phase = phase_.load(std::memory_order_acquire);
    }
    if (phase == kEnding) return;
    serveOne();
  }
}

void BackgroundRead::serveOne() {
  try {
    got_ = file_->readAt(offset_, into_, size_);
  } catch (...) {
    error_ = std::current_exception();
  }
  phase_.store(kDone, std::memory_order_release);
  phase_.notify_all();
}

}  // namespace radview
