// The real terminal: the controlling terminal for the text-screen mirror, standard input for
// keys (in raw mode when it is the terminal), standard output for the reports.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

#include "console/terminal.h"

namespace radview {

class PosixTerminal final : public Terminal {
 public:
  // The descriptors the terminal works on. The defaults are the process's own; tests hand in
  // a pseudo-terminal instead. `screenPath` is opened for the mirror (the controlling
  // terminal by default); an empty path or one that cannot be opened means no screen.
  struct Descriptors {
    int input = 0;
    int output = 1;
    const char* screenPath = "/dev/tty";
  };

  PosixTerminal();
  explicit PosixTerminal(const Descriptors& descriptors);
  // Restores the terminal, as restore() does.
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  bool inputIsConsole() const override;
  bool outputIsConsole() const override;
  bool hasScreen() const override;
  int columns() const override;
  int rows() const override;
  void writeScreen(std::string_view bytes) override;
  WindowSize windowSize() const override;
  bool answersOnInput() const override;
  void writeStandardOutput(std::string_view bytes) override;
  int readByte() override;
  void waitForInput(std::chrono::milliseconds timeout) override;
  InputHandle inputHandle() const override;
  unsigned char eraseCharacter() const override;
  void setScreenCleanup(std::string_view bytes) override;
  void restore() noexcept override;
  // Restores the terminal and stops the process by SIGTSTP, whose handler (platform/signals.h)
  // does both, when the process is in the foreground of its controlling terminal: a shell with
  // job control is there to continue it.
  void suspend() override;
  bool takeResumed() override;

  // After a stop, or any SIGCONT: takes the terminal again (raw mode, as at the start) and
  // marks the program as resumed (takeResumed), unless the process is now in the background,
  // where the terminal is the shell's until the program is brought back (another SIGCONT).
  // Async-signal-safe.
  void resume() noexcept;
  // Returns whether the controlling terminal has another process group in its foreground
  // (after `bg`, or started with &). Async-signal-safe.
  bool inBackground() const noexcept;

  // Returns whether the settings of standard input were changed to raw mode (only when
  // standard input is a terminal whose settings could be read and set).
  bool inRawMode() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace radview
