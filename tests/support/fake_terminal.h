// An in-memory terminal: scripted input bytes, recorded output.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "console/terminal.h"

namespace radview::testing {

class FakeTerminal final : public Terminal {
 public:
  bool inputConsole = true;
  bool outputConsole = true;
  bool screen = true;
  int width = 80;
  int height = 25;
  unsigned char erase = 127;

  std::deque<int> input;        // bytes still to be read
  bool inputEnds = false;       // after `input`, kExhausted instead of kNone
  std::string screenOutput;     // all that was written to the terminal screen
  std::string standardOutput;   // all that was written to standard output
  std::string written;          // both, in the order they were written
  std::string screenAtRestore;  // screenOutput when restore was first called
  int restoreCount = 0;
  int waits = 0;
  InputHandle handle = kNoInputHandle;  // what inputHandle gives
  int pixelWidth = 0;                   // the text area in pixels, as windowSize gives it
  int pixelHeight = 0;
  bool answers = false;  // what answersOnInput gives
  // Called by every waitForInput with its timeout: where a test moves its clock and lets bytes
  // arrive.
  std::function<void(std::chrono::milliseconds)> onWait;
  std::string cleanup;  // what setScreenCleanup set and restore has not yet written
  // What takeResumed gives next (then false), the suspends asked for, and what a suspend does:
  // where a test gives the terminal back and marks the program resumed, as a stop and a
  // continue do.
  bool resumed = false;
  int suspends = 0;
  std::function<void()> onSuspend;

  void type(std::string_view bytes) {
    for (unsigned char c : bytes) input.push_back(c);
  }

  bool inputIsConsole() const override { return inputConsole; }
  bool outputIsConsole() const override { return outputConsole; }
  bool hasScreen() const override { return screen; }
  int columns() const override { return width; }
  int rows() const override { return height; }
  void writeScreen(std::string_view bytes) override {
    screenOutput.append(bytes);
    written.append(bytes);
  }
  WindowSize windowSize() const override { return {height, width, pixelWidth, pixelHeight}; }
  bool answersOnInput() const override { return answers; }
  void writeStandardOutput(std::string_view bytes) override {
    standardOutput.append(bytes);
    written.append(bytes);
  }
  int readByte() override {
    if (input.empty()) return inputEnds ? kExhausted : kNone;
    int byte = input.front();
    input.pop_front();
    return byte;
  }
  void waitForInput(std::chrono::milliseconds timeout) override {
    ++waits;
    if (onWait) onWait(timeout);
  }
  InputHandle inputHandle() const override { return handle; }
  unsigned char eraseCharacter() const override { return erase; }
  void setScreenCleanup(std::string_view bytes) override { cleanup = bytes; }
  void suspend() override {
    ++suspends;
    if (onSuspend) onSuspend();
  }
  bool takeResumed() override { return std::exchange(resumed, false); }
  // Writes the cleanup as the real terminal does, once.
  void restore() noexcept override {
    if (restoreCount == 0) screenAtRestore = screenOutput;
    screenOutput += cleanup;
    written += cleanup;
    cleanup.clear();
    ++restoreCount;
  }
};

}  // namespace radview::testing
