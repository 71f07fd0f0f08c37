#include "app/command_line_main.h"

#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "app/real_console.h"
#include "cli/command_line.h"
#include "cli/run.h"
#include "cli/view.h"
#include "console/console_streams.h"
#include "console/keyboard.h"
#include "console/picture_display.h"
#include "console/status_line.h"
#include "ends/termination.h"
#include "listing/text_file.h"
#include "platform/picture_displays.h"
#include "platform/real_console_streams.h"
#include "platform/real_file_system.h"
#include "platform/real_output_files.h"
#include "runtime/printable_text.h"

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

// Where the picture goes: --window or --terminal, else RADVIEW_GRAPHICS, else the window first
// and the terminal when no window opens. With --terminal, RADVIEW_GRAPHICS may still name the
// protocol.
GraphicsRequest requestOf(DisplayChoice choice, GraphicsRequest environment) {
  switch (choice) {
    case DisplayChoice::Window:
      return GraphicsRequest::Window;
    case DisplayChoice::Terminal:
      return environment == GraphicsRequest::Kitty || environment == GraphicsRequest::Sixel
                 ? environment
                 : GraphicsRequest::Terminal;
    case DisplayChoice::Automatic:
      break;
  }
  return environment;
}

int showPicture(CommandLineRun& run, ConsoleStreams& console, GraphicsRequest request,
                OutputFiles& files) {
  // Said before the picture takes the terminal.
  for (const ListedTable& table : run.tables()) run.warnAboutGroups(table);
  // The terminal is taken only now, so that every failure before it left the terminal as it
  // was.
  TakenTerminal taken;
  PictureRefusal refusal = PictureRefusal::None;
  std::unique_ptr<PictureDisplay> display = openPictureDisplay(request, taken.input(), refusal);
  if (!display) {
    taken.input().restore();
    console.writeError("radview: " + std::string(describeRefusal(refusal)) + "\n");
    return kExitFailure;
  }
  Screens screens(taken, *display, Screens::Text::ModelOnly);
  screens.keyboard().setRedirectedInput(Keyboard::RedirectedInput::Ignored);
  StatusLine status(taken.input(), display->mode() == GraphicsMode::Window
                                       ? StatusLine::Placement::CursorLine
                                       : StatusLine::Placement::BottomRow);
  const Ending ending = runUntilEnd(screens.endPieces(run.file()), [&] {
    const StatusLineShown shown(status);
    runCommandLineView(run, screens.screen(), screens.keyboard(), status, files);
  });
  // The terminal is given back by now; the end is that of Ctrl-C in the terminal's own mode.
  if (ending.kind == EndKind::Interrupt) return endByInterrupt();
  return ending.kind == EndKind::Fatal ? kExitFailure : kExitSuccess;
}

int runCommandLine(int argc, char** argv, ConsoleStreams& console) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (const std::optional<int> status = answerWithoutListing(parsed, console, RADVIEW_VERSION)) {
    return *status;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  // --window and --terminal take the place of the variable: only without them is a value that
  // names nothing an error.
  const std::optional<GraphicsRequest> environment = graphicsRequestFromEnvironment();
  const bool shows = !line.list && !line.summary && !line.output;
  if (!environment && shows && line.display == DisplayChoice::Automatic) {
    console.writeError(
        "radview: RADVIEW_GRAPHICS names no way to show pictures (window, terminal, kitty or "
        "sixel)\nTry 'radview --help' for more information.\n");
    return kExitUsage;
  }
  TextFile file{realFileSystem()};
  CommandLineRun run(line, file, console);
  if (const std::optional<int> status = run.prepare()) return *status;
  if (line.list) return run.list();
  if (line.summary) return run.summary();
  if (line.output) return run.writeOutput(realOutputFiles());
  return showPicture(run, console,
                     requestOf(line.display, environment.value_or(GraphicsRequest::Automatic)),
                     realOutputFiles());
}

}  // namespace

int runCommandLineMain(int argc, char** argv) {
  // For the whole run: a signal that ends it removes the temporary file of --output, and once
  // the picture is shown gives back the terminal.
  const SignalHandlers signals(InterruptSignal::Ends);
  ConsoleStreams& console = realConsoleStreams();
  // What the run does not report itself (memory running out while a picture is encoded, say)
  // is still a failure reported on standard error, not an abort.
  try {
    return runCommandLine(argc, argv, console);
  } catch (const std::bad_alloc&) {
    console.writeError("radview: out of memory\n");
  } catch (const std::exception& failure) {
    console.writeError("radview: " + printableText(failure.what()) + "\n");
  }
  return kExitFailure;
}

}  // namespace radview
