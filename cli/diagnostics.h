// The one writer of the command line's messages on standard error: warnings, failures and usage
// errors, each a line that starts with "radview: ".
#pragma once

#include <string_view>

#include "cli/messages.h"
#include "cli/outcome.h"

namespace radview {

class ConsoleStreams;

class Diagnostics {
 public:
  // The pointer to --help after a usage error is in `language`.
  explicit Diagnostics(ConsoleStreams& console, Language language = Language::English)
      : console_(console), language_(language) {}

  Language language() const { return language_; }

  void say(std::string_view message) const;
  // Writes the failure, followed after a usage error by a pointer to --help, and returns its
  // exit status.
  int report(const Failure& failure) const;
  // Returns the exit status of a run that ended with `outcome`: 0 on success, otherwise that of
  // the failure, which is reported.
  int statusOf(const Result<>& outcome) const {
    return outcome ? kExitSuccess : report(outcome.error());
  }

 private:
  ConsoleStreams& console_;
  Language language_;
};

}  // namespace radview
