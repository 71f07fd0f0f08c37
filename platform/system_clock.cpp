/*
 * Reads the steady clock and sleeps the calling thread, through one shared object built on the
 * first call to systemClock().
 */
#include "platform/system_clock.h"

#include <thread>

namespace radview {

namespace {

class SystemClock final : public Clock {
 public:
  TimePoint now() override { return std::chrono::steady_clock::now(); }
  void sleepFor(std::chrono::milliseconds duration) override {
    std::this_thread::sleep_for(duration);
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace radview
