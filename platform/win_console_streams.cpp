#include <windows.h>

#include "platform/real_console_streams.h"
#include "platform/win_console_output.h"
#include "platform/win_wide_text.h"

namespace radview {

namespace {

// Files and pipes get the bytes as on Linux; a console gets the text.
class WinConsoleStreams final : public ConsoleStreams {
 public:
  Expected<void, std::string> writeOut(std::string_view text) override {
    if (!out_.write(text)) return unexpected(reasonOf(GetLastError()));
    return {};
  }
  void writeError(std::string_view text) override { error_.write(text); }

 private:
  ConsoleOutput out_{GetStdHandle(STD_OUTPUT_HANDLE)};
  ConsoleOutput error_{GetStdHandle(STD_ERROR_HANDLE)};
};

}  // namespace

ConsoleStreams& realConsoleStreams() {
  static WinConsoleStreams streams;
  return streams;
}

}  // namespace radview
