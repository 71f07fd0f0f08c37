// An in-memory window: it can be told to refuse opening, records what it was shown, and hands
// out scripted events.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "raster/display.h"

namespace radview::testing {

class FakeDisplay final : public Display {
 public:
  bool canOpen = true;
  bool opened = false;
  int openCount = 0;
  int closeCount = 0;
  int presentCount = 0;
  int waits = 0;
  std::optional<Picture> shown;  // the last picture presented
  std::string title;
  std::deque<WindowEvent> events;
  // Whether the mouse's events are asked for now, and how often that was switched.
  bool pointerReported = false;
  int pointerSwitches = 0;
  int showAgainCount = 0;

  void pressKey(KeyPress key) { events.push_back({WindowEvent::Kind::Key, std::move(key)}); }
  void movePointer(PointerEvent pointer) { events.push_back(WindowEvent(pointer)); }

  bool open() override {
    ++openCount;
    opened = canOpen;
    return opened;
  }
  bool isOpen() const override { return opened; }
  void present(const Picture& picture) override {
    ++presentCount;
    shown = picture;
  }
  void close() override {
    if (opened) ++closeCount;
    opened = false;
  }
  void showAgain() override { ++showAgainCount; }
  void setTitle(std::string_view text) override { title = text; }
  void reportPointer(bool on) override {
    pointerReported = on;
    ++pointerSwitches;
  }
  std::optional<WindowEvent> pollEvent() override {
    if (!opened || events.empty()) return std::nullopt;
    WindowEvent event = events.front();
    events.pop_front();
    return event;
  }
  void waitForEvent(std::chrono::milliseconds) override { ++waits; }
};

}  // namespace radview::testing
