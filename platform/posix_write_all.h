// The one loop that writes to a POSIX descriptor, for the terminal, standard output and error, and
// the files the program writes.
#pragma once

#include <string_view>

namespace radview {

// Writes all of `bytes`, retrying after signals and partial writes, and waiting while a
// non-blocking descriptor is full. False, with errno set, when the descriptor refuses them.
// Async-signal-safe.
bool writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace radview
