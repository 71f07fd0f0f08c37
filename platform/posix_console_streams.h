// Standard output and standard error of the process.
#pragma once

#include "services/console_streams.h"

namespace radview {

ConsoleStreams& realConsoleStreams();

}  // namespace radview
