// Standard output and standard error of a command-line run: tables, summaries, warnings and
// errors, as a Unix command writes them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace radview {

// Standard output could not take what was written (a full disk, a closed terminal): a Unix
// command says so and fails.
class OutputStreamFailure : public std::runtime_error {
 public:
  explicit OutputStreamFailure(const std::string& reason) : std::runtime_error(reason) {}
};

class ConsoleStreams {
 public:
  virtual ~ConsoleStreams() = default;
  // All of it, or OutputStreamFailure.
  virtual void writeOut(std::string_view text) = 0;
  // Best effort: there is nowhere left to report a failure of standard error.
  virtual void writeError(std::string_view text) = 0;
};

}  // namespace radview
