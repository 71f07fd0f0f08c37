// The terminal with the graphics probe in front of its input. It asks the screen, in one round
// trip, whether it draws pictures and how large it is in pixels (TerminalGraphicsProbe), and
// takes the screen's answers out of the input, so that only the keys typed meanwhile reach the
// keyboard, unchanged and in the order they came. Answers that arrive after the wait are taken
// out as well, for as long as the probe listens. Everything else passes through to the terminal
// it wraps, which it reads only through the probe while the probe listens.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "console/terminal.h"
#include "console/terminal_graphics_probe.h"

namespace radview {

class Clock;

class GraphicsQueryTerminal final : public Terminal {
 public:
  GraphicsQueryTerminal(Terminal& terminal, Clock& clock);
  GraphicsQueryTerminal(const GraphicsQueryTerminal&) = delete;
  GraphicsQueryTerminal& operator=(const GraphicsQueryTerminal&) = delete;

  // Returns whether the screen can be asked: its answers arrive as input (answersOnInput()).
  bool canAsk() const { return terminal_.answersOnInput(); }
  // Writes the query and reads until the screen has answered or the probe's wait is over, and
  // returns the answers. When canAsk() is false nothing is written or waited on and the answers
  // are empty. The screen is asked once: later calls return the first answers.
  TerminalGraphics ask();
  // Returns whether the probe still takes the screen's answers out of the input.
  bool listening() const { return probe_ && probe_->listening(); }

  bool inputIsConsole() const override { return terminal_.inputIsConsole(); }
  bool outputIsConsole() const override { return terminal_.outputIsConsole(); }
  bool hasScreen() const override { return terminal_.hasScreen(); }
  int columns() const override { return terminal_.columns(); }
  int rows() const override { return terminal_.rows(); }
  void writeScreen(std::string_view bytes) override { terminal_.writeScreen(bytes); }
  WindowSize windowSize() const override { return terminal_.windowSize(); }
  bool answersOnInput() const override { return terminal_.answersOnInput(); }
  void writeStandardOutput(std::string_view bytes) override {
    terminal_.writeStandardOutput(bytes);
  }
  // The keys the probe kept come first, then the terminal's own bytes.
  int readByte() override;
  // Returns at once when kept keys are waiting; while the probe listens, no later than the
  // probe's next deadline, so that a held sequence is settled in time.
  void waitForInput(std::chrono::milliseconds timeout) override;
  // None while keys are kept or the probe listens: the bytes must come through readByte.
  InputHandle inputHandle() const override;
  unsigned char eraseCharacter() const override { return terminal_.eraseCharacter(); }
  void setScreenCleanup(std::string_view bytes) override { terminal_.setScreenCleanup(bytes); }
  void suspend() override { terminal_.suspend(); }
  bool takeResumed() override { return terminal_.takeResumed(); }
  // Answers still on their way would reach whatever reads the terminal next, the shell, so
  // they are waited for and removed first, for as long as the probe listens.
  void restore() noexcept override;

 private:
  // Reads every byte waiting now into the probe, and keeps what was no answer.
  void readIntoProbe();

  Terminal& terminal_;
  Clock& clock_;
  std::optional<TerminalGraphicsProbe> probe_;
  std::deque<unsigned char> kept_;  // input that went through the probe, not yet read
};

}  // namespace radview
