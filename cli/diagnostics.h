// The one writer of the command line's messages on standard error: warnings, failures and usage
// errors, each a line that starts with "radview: ".
#pragma once

#include <string_view>

#include "cli/outcome.h"

namespace radview {

class ConsoleStreams;

class Diagnostics {
 public:
  explicit Diagnostics(ConsoleStreams& console) : console_(console) {}

  void say(std::string_view message) const;
  // Says the failure, after a usage error with where the usage is told; returns its exit status.
  int report(const Failure& failure) const;
  // The exit status of a run that ended so: 0 for success, else the failure reported.
  int statusOf(const Result<>& outcome) const {
    return outcome ? kExitSuccess : report(outcome.error());
  }

 private:
  ConsoleStreams& console_;
};

}  // namespace radview
