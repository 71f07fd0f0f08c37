// A keyboard dialogue on in-memory devices, with keys that arrive as if typed: each batch of
// keys (window events or terminal bytes) becomes waiting when the dialogue next sleeps, and a
// sleep with nothing left to type ends the dialogue with OutOfKeys, so that a test can look
// at the screen while the editor waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "raster/display.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/key_notation.h"

namespace radview::testing {

struct OutOfKeys {};

class TypingDisplay final : public Display {
 public:
  struct Batch {
    Batch(std::vector<WindowEvent> events = {}, std::string terminalBytes = {},
          std::optional<std::string> shellWhileStopped = {})
        : events(std::move(events)),
          terminalBytes(std::move(terminalBytes)),
          shellWhileStopped(std::move(shellWhileStopped)) {}
    std::vector<WindowEvent> events;
    std::string terminalBytes;
    // A stop and a continue during the wait: what the shell wrote on the screen meanwhile.
    std::optional<std::string> shellWhileStopped;
  };

  explicit TypingDisplay(FakeTerminal& terminal) : terminal_(terminal) {}

  std::deque<Batch> batches;
  std::deque<WindowEvent> waiting;
  bool opened = true;
  bool waitsWithInput = false;  // whether waitForEventOrInput can wait, or declines
  int presents = 0;
  int waits = 0;                           // of waitForEvent
  int jointWaits = 0;                      // of waitForEventOrInput, those that waited
  InputHandle lastInput = kNoInputHandle;  // the input of the last joint wait
  std::chrono::milliseconds lastTimeout{0};

  bool open() override { return opened = true; }
  bool isOpen() const override { return opened; }
  void present(const Picture&) override { ++presents; }
  void close() override { opened = false; }
  std::optional<WindowEvent> pollEvent() override {
    if (!opened || waiting.empty()) return std::nullopt;
    WindowEvent event = waiting.front();
    waiting.pop_front();
    return event;
  }
  void waitForEvent(std::chrono::milliseconds timeout) override {
    ++waits;
    lastTimeout = timeout;
    deliverNextBatch();
  }
  bool waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) override {
    if (!waitsWithInput) return false;
    ++jointWaits;
    lastInput = input;
    lastTimeout = timeout;
    deliverNextBatch();
    return true;
  }

 private:
  void deliverNextBatch() {
    if (batches.empty()) throw OutOfKeys{};
    Batch batch = std::move(batches.front());
    batches.pop_front();
    waiting.insert(waiting.end(), batch.events.begin(), batch.events.end());
    terminal_.type(batch.terminalBytes);
    if (batch.shellWhileStopped) {
      terminal_.restore();
      terminal_.screenOutput += *batch.shellWhileStopped;
      terminal_.resumed = true;
    }
  }

  FakeTerminal& terminal_;
};

inline WindowEvent keyEvent(KeyPress key) {
  return {WindowEvent::Kind::Key, std::move(key)};
}

struct DialogueRig {
  FakeTerminal terminal;
  FakeClock clock;
  TypingDisplay display{terminal};
  TextScreen textScreen{terminal};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};

  DialogueRig() { textScreen.clear(); }

  // Keys typed one after the other.
  void type(std::string_view notation) {
    for (KeyPress& key : keys(notation))
      display.batches.push_back({{keyEvent(std::move(key))}, {}});
  }
  // Keys typed before the dialogue looks, all waiting together.
  void typeAhead(std::string_view notation) {
    TypingDisplay::Batch batch;
    for (KeyPress& key : keys(notation)) batch.events.push_back(keyEvent(std::move(key)));
    display.batches.push_back(std::move(batch));
  }
  // Bytes that arrive together on the terminal.
  void typeOnTerminal(std::string bytes) { display.batches.push_back({{}, std::move(bytes)}); }
  void windowEvent(WindowEvent::Kind kind) { display.batches.push_back({{{kind, {}}}, {}}); }
  // The program stopped and continued while it waits, the shell writing `shell` meanwhile.
  void stopAndContinue(std::string shell) { display.batches.push_back({{}, {}, std::move(shell)}); }

  int bells() const {
    return static_cast<int>(
        std::count(terminal.screenOutput.begin(), terminal.screenOutput.end(), '\a'));
  }
};

}  // namespace radview::testing
