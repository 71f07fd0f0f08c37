/*
 * Writes messages to the error stream and turns a failure into an exit status.
 */
#include "cli/diagnostics.h"

#include <string>

#include "console/console_streams.h"

namespace radview {

void Diagnostics::say(std::string_view message) const {
  console_.writeError("radview: " + std::string(message) + "\n");
}

int Diagnostics::report(const Failure& failure) const {
  // A failure without a message prints no line here, but its status still counts.
  if (!failure.message.empty()) say(failure.message);
  if (failure.status == kExitUsage) {
    console_.writeError(std::string(wordsOf(Message::TryHelp, language_)) + "\n");
  }
  return failure.status;
}

}  // namespace radview
