// Scripted terminal and window for the fuzz targets. Both hand out the input they were given
// and nothing more; a wait with nothing left to hand out ends the run (OutOfInput), and so do
// too many waits or pictures, which bounds the work of one input. In the closing phase, for
// the termination sequence, the first wait yields a key, so that the key wait comes to an end.
#pragma once

#include <deque>
#include <string>

#include "console/terminal.h"
#include "raster/display.h"

namespace radview::fuzzing {

struct OutOfInput {};

struct Budget {
  int waits = 0;
  int presents = 0;
  bool closing = false;  // the termination sequence runs: yield a key on a wait

  static constexpr int kMaxWaits = 64;
  static constexpr int kMaxPresents = 6;

  void waited() {
    if (!closing && ++waits > kMaxWaits) throw OutOfInput{};
  }
};

class FuzzTerminal final : public Terminal {
 public:
  FuzzTerminal(Budget& budget, std::string input, bool console, int width, int height)
      : budget_(budget),
        input_(std::move(input)),
        console_(console),
        width_(width),
        height_(height) {}

  std::size_t screenBytes = 0;
  std::size_t standardOutputBytes = 0;
  int restores = 0;

  bool inputIsConsole() const override { return console_; }
  bool outputIsConsole() const override { return console_; }
  bool hasScreen() const override { return true; }
  int columns() const override { return width_; }
  int rows() const override { return height_; }
  void writeScreen(std::string_view bytes) override { screenBytes += bytes.size(); }
  void writeStandardOutput(std::string_view bytes) override { standardOutputBytes += bytes.size(); }
  int readByte() override {
    if (next_ < input_.size()) return static_cast<unsigned char>(input_[next_++]);
    if (budget_.closing && armed_) {
      armed_ = false;
      return 'k';
    }
    return console_ ? kNone : kExhausted;
  }
  void waitForInput(std::chrono::milliseconds) override {
    if (budget_.closing) {
      armed_ = true;
      return;
    }
    budget_.waited();
    if (next_ >= input_.size() && console_) throw OutOfInput{};
  }
  unsigned char eraseCharacter() const override { return 127; }
  void restore() noexcept override { ++restores; }

 private:
  Budget& budget_;
  std::string input_;
  std::size_t next_ = 0;
  bool console_;
  int width_, height_;
  bool armed_ = false;
};

// Window events are released one per wait, as a user types while looking at the picture.
class FuzzDisplay final : public Display {
 public:
  FuzzDisplay(Budget& budget, std::deque<WindowEvent> events, bool canOpen)
      : budget_(budget), events_(std::move(events)), canOpen_(canOpen) {}

  bool open() override { return open_ = canOpen_; }
  bool isOpen() const override { return open_; }
  void present(const Picture&) override {
    if (!budget_.closing && ++budget_.presents > Budget::kMaxPresents) throw OutOfInput{};
  }
  void close() override { open_ = false; }
  std::optional<WindowEvent> pollEvent() override {
    if (released_ == 0 || events_.empty()) return std::nullopt;
    --released_;
    WindowEvent event = events_.front();
    events_.pop_front();
    return event;
  }
  void waitForEvent(std::chrono::milliseconds) override {
    if (budget_.closing) {
      if (events_.empty()) events_.push_back({WindowEvent::Kind::Key, "k"});
      released_ = 1;
      return;
    }
    budget_.waited();
    if (events_.empty()) throw OutOfInput{};
    released_ = 1;
  }

 private:
  Budget& budget_;
  std::deque<WindowEvent> events_;
  int released_ = 0;
  bool canOpen_;
  bool open_ = false;
};

}  // namespace radview::fuzzing
