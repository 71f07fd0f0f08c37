// The terminal of the system the program is built for, as the entry points take it.
#pragma once

#ifdef _WIN32
#include "platform/win_terminal.h"
#else
#include "platform/posix_terminal.h"
#endif

namespace radview {

#ifdef _WIN32
using RealTerminal = WinTerminal;
#else
using RealTerminal = PosixTerminal;
#endif

}  // namespace radview
