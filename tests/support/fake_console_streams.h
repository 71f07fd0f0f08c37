// Standard output and standard error in memory.
#pragma once

#include <string>

#include "console/console_streams.h"

namespace radview::testing {

class FakeConsoleStreams final : public ConsoleStreams {
 public:
  std::string out;
  std::string error;
  bool outFails = false;  // standard output refuses every write, as a full disk does

  Expected<void, std::string> writeOut(std::string_view text) override {
    if (outFails) return unexpected(std::string("No space left on device"));
    out.append(text);
    return {};
  }
  void writeError(std::string_view text) override { error.append(text); }
};

}  // namespace radview::testing
