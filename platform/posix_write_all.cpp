/*
 * Loops over write until no bytes remain or a lasting error ends it.
 */
#include "platform/posix_write_all.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace radview {

bool writeAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), SSIZE_MAX));
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // The poll's result goes unused: write itself, tried again, decides.
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        continue;
      }
      return false;
    }
    // 10 bytes with 4 written leave 6 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace radview
