// How a command-line run ends: its exit statuses, and a failure as the value a step returns.
#pragma once

#include <string>

#include "runtime/expected.h"

namespace radview {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What went wrong, as written to standard error after "radview: " (empty when it has already
// been reported), and the exit status.
struct Failure {
  std::string message;
  int status = kExitFailure;
};

// A step's value, or the failure that ends the run.
template <class T = void>
using Result = Expected<T, Failure>;

inline Unexpected<Failure> failure(std::string message, int status = kExitFailure) {
  return unexpected(Failure{std::move(message), status});
}

}  // namespace radview
