// A window for runs of the whole viewer that a script drives: it releases one key per wait, while
// the viewer waits with its picture presented, and ends the run when the keys are spent.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "raster/display.h"
#include "raster/picture.h"

namespace radview::testing {

// Thrown from a wait when the script is spent: the run is over, in the dialogue (more answers
// were wanted) or at the picture (more keys were).
struct ScriptSpent {
  bool inDialogue;
};

class ScriptedDisplay final : public Display {
 public:
  std::deque<KeyPress> keys;
  // Called with the number of the wait (from 0) before its key is released.
  std::function<void(int)> beforeKey;
  int opens = 0;
  int presents = 0;
  std::optional<Picture> shown;  // the last picture presented
  std::string title;

  bool open() override {
    ++opens;
    return open_ = true;
  }
  bool isOpen() const override { return open_; }
  void present(const Picture& picture) override {
    ++presents;
    shown = picture;
  }
  void close() override { open_ = false; }
  void setTitle(std::string_view text) override { title = text; }
  std::optional<WindowEvent> pollEvent() override {
    if (!released_) return std::nullopt;
    released_ = false;
    WindowEvent event{WindowEvent::Kind::Key, keys.front()};
    keys.pop_front();
    return event;
  }
  void waitForEvent(std::chrono::milliseconds) override {
    if (released_) return;
    if (keys.empty()) throw ScriptSpent{false};
    if (beforeKey) beforeKey(waits_);
    ++waits_;
    released_ = true;
  }

 private:
  bool open_ = false;
  bool released_ = false;
  int waits_ = 0;
};

}  // namespace radview::testing
