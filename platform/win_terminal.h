// The real terminal on Windows: the console. Keys come from the console's input records in its
// raw mode (no line editing, no echo, Ctrl-C as a key), turned into the bytes a terminal sends
// (platform/win_console_keys.h); the text-screen mirror goes to the console's screen buffer
// with its VT processing on; standard output gets its bytes as they are when it is a file or a
// pipe, and text through WriteConsoleW when it is the console.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "console/terminal.h"

namespace radview {

class WinTerminal final : public Terminal {
 public:
  // The handles the terminal works on (HANDLEs). The defaults are the process's own standard
  // handles and its console's screen buffer; tests hand in others. Without `openScreen` there
  // is no screen.
  struct Handles {
    void* input = nullptr;   // null: the standard input
    void* output = nullptr;  // null: the standard output
    bool openScreen = true;  // the console's screen buffer (CONOUT$), when there is a console
  };

  WinTerminal();
  explicit WinTerminal(const Handles& handles);
  // Gives the console back, like restore().
  ~WinTerminal() override;
  WinTerminal(const WinTerminal&) = delete;
  WinTerminal& operator=(const WinTerminal&) = delete;

  bool inputIsConsole() const override;
  bool outputIsConsole() const override;
  bool hasScreen() const override;
  int columns() const override;
  int rows() const override;
  void writeScreen(std::string_view bytes) override;
  WindowSize windowSize() const override;
  void writeStandardOutput(std::string_view bytes) override;
  int readByte() override;
  void waitForInput(std::chrono::milliseconds timeout) override;
  // The console's input handle, which is signalled while input records wait; none for a file
  // or a pipe, which cannot be waited on that way.
  InputHandle inputHandle() const override;
  // Backspace: the console's Backspace key gives BS.
  unsigned char eraseCharacter() const override;
  void setScreenCleanup(std::string_view bytes) override;
  // Gives back the console's input and output modes as they were found, after the cleanup and
  // the cursor and scroll region. Safe from the console's control handler.
  void restore() noexcept override;

  // Whether the console's input was put in raw mode.
  bool inRawMode() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace radview
