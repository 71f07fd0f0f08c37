#include "app/command_line_main.h"

#include <memory>
#include <string_view>
#include <vector>

#include "platform/posix_console_streams.h"
#include "platform/posix_file_system.h"
#include "platform/posix_output_files.h"
#include "platform/posix_terminal.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/window_display.h"
#include "services/console_streams.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "services/status_line.h"
#include "services/termination.h"
#include "services/text_file.h"
#include "services/text_screen.h"
#include "viewer/command_line.h"
#include "viewer/command_line_mode.h"
#include "viewer/command_line_view.h"

#ifndef RADVIEW_VERSION
#define RADVIEW_VERSION "unknown"
#endif

namespace radview {

namespace {

// Erases the status line when the view ends, before an end writes anything on the terminal.
class StatusLineShown {
 public:
  explicit StatusLineShown(StatusLine& status) : status_(status) {}
  ~StatusLineShown() { status_.clear(); }
  StatusLineShown(const StatusLineShown&) = delete;
  StatusLineShown& operator=(const StatusLineShown&) = delete;

 private:
  StatusLine& status_;
};

int showInWindow(CommandLineRun& run, ConsoleStreams& console) {
  // The terminal is taken only now, so that every failure before it left the terminal as it
  // was.
  PosixTerminal terminal;
  SignalHandlers signals(terminal);
  std::unique_ptr<Display> display = makeWindowDisplay();
  if (!display->open()) {
    terminal.restore();
    console.writeError(
        "radview: no window system and the terminal shows no pictures "
        "(kitty graphics or sixel)\n");
    return kExitFailure;
  }
  Clock& clock = systemClock();
  // The text screen is a model only: the command line leaves the user's terminal as it is, but
  // for its status line.
  TextScreen textScreen;
  Screen screen(textScreen, *display);
  Keyboard keyboard(textScreen, terminal, *display, screen, clock);
  StatusLine status(terminal);
  const EndPieces pieces{terminal, textScreen, screen, keyboard, run.file(), clock};
  const Ending ending = runUntilEnd(pieces, [&] {
    const StatusLineShown shown(status);
    runCommandLineView(run, screen, keyboard, status);
  });
  return ending.kind == EndKind::Fatal ? kExitFailure : kExitSuccess;
}

}  // namespace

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
  if (line.summary) return run.summary();
  if (line.output) return run.writeOutput(realOutputFiles());
  return showInWindow(run, console);
}

}  // namespace radview
