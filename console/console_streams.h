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
  // Writes all of `text`, or returns the system's reason when standard output takes no more (a
  // full disk, a closed terminal), for a Unix command to report and fail.
  virtual Expected<void, std::string> writeOut(std::string_view text) = 0;
  // Best effort: there is nowhere left to report a failure of standard error.
  virtual void writeError(std::string_view text) = 0;
};

}  // namespace radview
