// Standard output and standard error of the process.
#pragma once

#include "console/console_streams.h"

namespace radview {

ConsoleStreams& realConsoleStreams();

}  // namespace radview
