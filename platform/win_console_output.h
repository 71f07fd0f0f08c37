// Bytes for a standard handle of a Windows process: to a file or a pipe exactly as given (UTF-8,
// line ends as they are), to a console as text through WriteConsoleW, so that every character
// shows whatever the console's code page.
#pragma once

#include <string>
#include <string_view>

namespace radview {

class ConsoleOutput {
 public:
  // `handle`: a HANDLE, one of the process's standard ones or the console's screen buffer.
  explicit ConsoleOutput(void* handle);

  bool isConsole() const { return console_; }
  void* handle() const { return handle_; }
  // All of it, or false with GetLastError() telling why. A character cut between two writes
  // to a console is kept back until the rest of it comes.
  bool write(std::string_view bytes);

 private:
  void* handle_;
  bool console_;
  std::string pending_;  // the start of a UTF-8 sequence cut at the end of the last write
};

}  // namespace radview
