// Time as a parameter, so that waits run instantly and deterministically in tests.
#pragma once

#include <chrono>

namespace radview {

class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual TimePoint now() = 0;
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace radview
