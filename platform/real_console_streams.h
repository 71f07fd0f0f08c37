// Standard output and standard error of the process: posix_console_streams.cpp,
// win_console_streams.cpp.
#pragma once

#include "console/console_streams.h"

namespace radview {

ConsoleStreams& realConsoleStreams();

}  // namespace radview
