/*
 * Sends console output and error text straight to the process's standard descriptors through
 * writeAll, with one shared stream object.
 */
#include "platform/real_console_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix_write_all.h"

namespace radview {

namespace {

class PosixConsoleStreams final : public ConsoleStreams {
 public:
  Expected<void, std::string> writeOut(std::string_view text) override {
    // errno is read right after the failed write, before another call can change it.
    if (!writeAll(STDOUT_FILENO, text)) return unexpected(std::string(std::strerror(errno)));
    return {};
  }
  void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
};

}  // namespace

ConsoleStreams& realConsoleStreams() {
  static PosixConsoleStreams streams;
  return streams;
}

}  // namespace radview
