// Input that a wait can watch together with the window's events, in the system's own terms: a
// file descriptor on POSIX systems, a HANDLE on Windows. The platform's terminal makes it and
// the platform's window waits on it; the code between only passes it along.
#pragma once

#include <cstdint>

namespace radview {

using InputHandle = std::intptr_t;
inline constexpr InputHandle kNoInputHandle = -1;

}  // namespace radview
