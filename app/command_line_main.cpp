#include "app/command_line_main.h"

#include <string_view>
#include <vector>

#include "platform/posix_console_streams.h"
#include "platform/posix_file_system.h"
#include "services/text_file.h"
#include "viewer/command_line.h"
#include "viewer/command_line_mode.h"

#ifndef RADVIEW_VERSION
#define RADVIEW_VERSION "unknown"
#endif

namespace radview {

int runCommandLineMain(int argc, char** argv) {
  ConsoleStreams& console = realConsoleStreams();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (const std::optional<int> status = answerWithoutListing(parsed, console, RADVIEW_VERSION)) {
    return *status;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  TextFile file{realFileSystem()};
  CommandLineRun run(line, file, console);
  if (const std::optional<int> status = run.prepare()) return *status;
  if (line.list) return run.list();
  run.report("pictures are not drawn yet");
  return kExitFailure;
}

}  // namespace radview
