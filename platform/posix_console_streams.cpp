#include "platform/real_console_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace radview {

namespace {

// False with errno set when the descriptor refused the bytes.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

class PosixConsoleStreams final : public ConsoleStreams {
 public:
  void writeOut(std::string_view text) override {
    if (!writeAll(STDOUT_FILENO, text)) throw OutputStreamFailure(std::strerror(errno));
  }
  void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
};

}  // namespace

ConsoleStreams& realConsoleStreams() {
  static PosixConsoleStreams streams;
  return streams;
}

}  // namespace radview
