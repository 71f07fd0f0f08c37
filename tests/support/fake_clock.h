// A clock that moves only when something sleeps, or when a test advances it.
#pragma once

#include "console/clock.h"

namespace radview::testing {

class FakeClock final : public Clock {
 public:
  TimePoint current{};
  std::chrono::milliseconds slept{0};

  TimePoint now() override { return current; }
  void sleepFor(std::chrono::milliseconds duration) override {
    slept += duration;
    current += duration;
  }
  void advance(std::chrono::milliseconds duration) { current += duration; }
};

}  // namespace radview::testing
