// The seam to the terminal the program was started from, and to standard input and output.
// The real one works on the controlling terminal in raw mode; tests use an in-memory one.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "raster/input_handle.h"

namespace radview {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The console state recorded at start.
  virtual bool inputIsConsole() const = 0;   // standard input is a terminal
  virtual bool outputIsConsole() const = 0;  // standard output is a terminal

  // The terminal the text screen is mirrored onto (the controlling terminal), if there is one.
  virtual bool hasScreen() const = 0;
  virtual int columns() const = 0;  // 80 when unknown
  virtual int rows() const = 0;     // 25 when unknown
  virtual void writeScreen(std::string_view bytes) = 0;
  // The screen's size as the system has it now: rows and columns (the start-up size when the
  // system does not know), and the text area in pixels (0 where the terminal does not say).
  struct WindowSize {
    int rows = 25;
    int columns = 80;
    int pixelWidth = 0;
    int pixelHeight = 0;
  };
  virtual WindowSize windowSize() const { return {rows(), columns(), 0, 0}; }
  // Returns whether the screen, standard input and standard output are one terminal in raw
  // mode, so that the screen's answers to a query arrive as input, unechoed, and can be
  // separated from the keys.
  virtual bool answersOnInput() const { return false; }

  // Standard output, for the fatal report, "*Break*" and "Hit any key to return to system".
  virtual void writeStandardOutput(std::string_view bytes) = 0;

  // Returns the next input byte without waiting: from the terminal in raw mode when standard
  // input is the console, otherwise from standard input itself.
  static constexpr int kNone = -1;       // nothing waiting now
  static constexpr int kExhausted = -2;  // redirected standard input has ended
  virtual int readByte() = 0;
  // Sleeps until an input byte may be waiting, or the timeout passes.
  virtual void waitForInput(std::chrono::milliseconds timeout) = 0;
  // Returns the input to wait on together with other sources (a descriptor to poll, a handle to
  // wait for); kNoInputHandle when there is none, or when waiting on it would be wrong: bytes
  // already buffered (which the wait cannot see), or the input's end.
  virtual InputHandle inputHandle() const { return kNoInputHandle; }
  // The character the terminal's erase key sends (VERASE; DEL 127 on most terminals).
  virtual unsigned char eraseCharacter() const = 0;

  // Sets bytes that restore() writes to the screen before anything else, the first time it
  // runs after they were set: what takes the program's own drawing (a picture shown in it) off
  // the screen should the program end without doing so itself. At most kScreenCleanupBytes;
  // empty bytes leave nothing to write. Copied, so that a signal handler can write them.
  static constexpr std::size_t kScreenCleanupBytes = 64;
  virtual void setScreenCleanup(std::string_view bytes) { static_cast<void>(bytes); }

  // Restores the terminal exactly as it was found: settings, cursor shape and visibility,
  // scroll region. Safe to call more than once, and from a signal handler.
  virtual void restore() noexcept = 0;

  // Stops the program as the suspend key (Ctrl-Z) does on a cooked terminal: the terminal is
  // restored until the shell continues the program, and taken again then. Returns once
  // continued, or at once where no shell could continue it (no terminal, or not in its
  // foreground).
  virtual void suspend() {}
  // Returns whether the program has been stopped and continued since the last call: the
  // terminal is taken again by then, but what its screen showed may be gone, for the caller to
  // draw again.
  virtual bool takeResumed() { return false; }
};

}  // namespace radview
