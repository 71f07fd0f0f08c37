// The seam to the terminal the program was started from, and to standard input and output.
// The real one works on the controlling terminal in raw mode; tests use an in-memory one.
#pragma once

#include <chrono>
#include <string_view>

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

  // Standard output, for the fatal report, "*Break*" and "Hit any key to return to system".
  virtual void writeStandardOutput(std::string_view bytes) = 0;

  // The next input byte, never waiting: from the terminal in raw mode when standard input is
  // the console, otherwise from standard input itself.
  static constexpr int kNone = -1;       // nothing waiting now
  static constexpr int kExhausted = -2;  // redirected standard input has ended
  virtual int readByte() = 0;
  // Sleeps until an input byte may be waiting, or the timeout passes.
  virtual void waitForInput(std::chrono::milliseconds timeout) = 0;
  // A descriptor to poll for input together with other sources; -1 when there is none, or when
  // polling it would be wrong: bytes already buffered (which poll cannot see), or the input's
  // end.
  virtual int inputDescriptor() const { return -1; }
  // The character the terminal's erase key sends (VERASE; DEL 127 on most terminals).
  virtual unsigned char eraseCharacter() const = 0;

  // Gives the terminal back exactly as it was found: settings, cursor shape and visibility,
  // scroll region. Safe to call more than once, and from a signal handler.
  virtual void restore() noexcept = 0;
};

}  // namespace radview
