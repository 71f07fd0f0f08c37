// Standard output and standard error of a command-line run: tables, summaries, warnings and
// errors, as a Unix command writes them.
#pragma once

#include <string>
#include <string_view>

#include "runtime/expected.h"

namespace radview {

class ConsoleStreams {
 public:
  virtual ~ConsoleStreams() = default;
  // All of it; or, when standard output takes no more (a full disk, a closed terminal), the
  // system's reason, for a Unix command to say and fail.
  virtual Expected<void, std::string> writeOut(std::string_view text) = 0;
  // Best effort: there is nowhere left to report a failure of standard error.
  virtual void writeError(std::string_view text) = 0;
};

}  // namespace radview
