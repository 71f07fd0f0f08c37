/*
 * Sleeps in one poll on the window's connection and the input, sorting the outcome into flags.
 */
#include <poll.h>

#include <array>
#include <cerrno>

#include "platform/window_input_wait.h"

namespace radview {

bool canWaitTogether(int connection) {
  return connection >= 0;
}

JointWait waitForWindowOrInput(int connection, InputHandle input, int milliseconds) {
  constexpr short kTrouble = POLLERR | POLLHUP | POLLNVAL;
  std::array<pollfd, 2> sources{{{connection, POLLIN, 0}, {static_cast<int>(input), POLLIN, 0}}};
  JointWait waited;
  if (::poll(sources.data(), sources.size(), milliseconds) < 0) {
    (errno == EINTR ? waited.interrupted : waited.failed) = true;
    return waited;
  }
  // Hang-ups and errors arrive unasked, and can come together with POLLIN.
  waited.inputTrouble = (sources[1].revents & kTrouble) != 0;
  waited.inputReady = (sources[1].revents & POLLIN) != 0;
  // Plain readability of the connection sets no flag, so it looks like a timeout.
  waited.windowTrouble = (sources[0].revents & kTrouble) != 0;
  return waited;
}

}  // namespace radview
