#include "app/command_line_main.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "app/real_console.h"
#include "cli/chart_view.h"
#include "cli/command_line.h"
#include "cli/compared_run.h"
#include "cli/compared_view.h"
#include "cli/diagnostics.h"
#include "cli/first_antenna.h"
#include "cli/outcome.h"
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
#include "platform/user_language.h"
#include "runtime/printable_text.h"

#ifndef RADVIEW_VERSION
#define RADVIEW_VERSION "unknown"
#endif

namespace radview {

namespace {

// Erases the status line when the view ends, before anything else is written to the terminal.
class StatusLineShown {
 public:
  explicit StatusLineShown(StatusLine& status) : status_(status) {}
  ~StatusLineShown() { status_.clear(); }
  StatusLineShown(const StatusLineShown&) = delete;
  StatusLineShown& operator=(const StatusLineShown&) = delete;

 private:
  StatusLine& status_;
};

// Returns where the picture goes: --window or --terminal, else RADVIEW_GRAPHICS, else the window
// first and the terminal when no window opens. With --terminal, RADVIEW_GRAPHICS may still
// choose the protocol.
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

Result<> showPicture(CommandLineRun& run, GraphicsRequest request, OutputFiles& files) {
  // Warn while the terminal still belongs to the shell.
  for (const ListedTable& table : run.tables()) run.warnAboutGroups(table);
  // The terminal is taken only now, so that every earlier failure leaves it untouched.
  TakenTerminal taken;
  PictureRefusal refusal = PictureRefusal::None;
  std::unique_ptr<PictureDisplay> display = openPictureDisplay(request, taken.input(), refusal);
  if (!display) {
    taken.input().restore();
    return failure(std::string(describeRefusal(refusal, run.language())));
  }
  Screens screens(taken, *display, Screens::Text::ModelOnly);
  screens.keyboard().setRedirectedInput(Keyboard::RedirectedInput::Ignored);
  StatusLine status(taken.input(), display->mode() == GraphicsMode::Window
                                       ? StatusLine::Placement::CursorLine
                                       : StatusLine::Placement::BottomRow);
  const Ending ending = runUntilEnd(screens.endPieces(run.file()), [&] {
    const StatusLineShown shown(status);
    if (run.commandLine().chart) {
      return runChartView(run, screens.screen(), screens.keyboard(), status, files);
    }
    return runCommandLineView(run, screens.screen(), screens.keyboard(), status, files);
  });
  // The terminal is restored by now. Ctrl-C ends the process by SIGINT, as it would on a cooked
  // terminal; endByInterrupt returns only when SIGINT is ignored.
  if (ending.kind == EndKind::Interrupt) return failure({}, endByInterrupt());
  // The fatal report is already on the terminal.
  if (ending.kind == EndKind::Fatal) return failure({});
  return {};
}

Result<> showComparison(ComparedListings& listings, GraphicsRequest request, OutputFiles& files) {
  TakenTerminal taken;
  PictureRefusal refusal = PictureRefusal::None;
  std::unique_ptr<PictureDisplay> display = openPictureDisplay(request, taken.input(), refusal);
  if (!display) {
    taken.input().restore();
    return failure(std::string(describeRefusal(refusal, listings.commandLine().language)));
  }
  Screens screens(taken, *display, Screens::Text::ModelOnly);
  screens.keyboard().setRedirectedInput(Keyboard::RedirectedInput::Ignored);
  StatusLine status(taken.input(), display->mode() == GraphicsMode::Window
                                       ? StatusLine::Placement::CursorLine
                                       : StatusLine::Placement::BottomRow);
  // A table that cannot be read after Page Up or Page Down ends the view; it is reported once
  // the terminal is given back.
  std::optional<Failure> unread;
  const Ending ending = runUntilEnd(screens.endPieces(listings.run(0).file()), [&] {
    const StatusLineShown shown(status);
    Result<EndKind> ended =
        runComparedView(listings, screens.screen(), screens.keyboard(), status, files);
    if (ended) return *ended;
    unread = ended.error();
    return EndKind::Normal;
  });
  if (ending.kind == EndKind::Interrupt) return failure({}, endByInterrupt());
  if (ending.kind == EndKind::Fatal) return failure({});
  if (unread) return unexpected(*unread);
  return {};
}

int runCommandLine(int argc, char** argv, ConsoleStreams& console, Language& language) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parseCommandLine(arguments, language);
  const Diagnostics diagnostics(console, language);
  if (const std::optional<Result<>> answered =
          answerWithoutListing(parsed, console, RADVIEW_VERSION, language)) {
    return diagnostics.statusOf(*answered);
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  // --window and --terminal override the variable, so an unknown value is an error only
  // without them.
  const std::optional<GraphicsRequest> environment = graphicsRequestFromEnvironment();
  const bool shows = !line.list && !line.summary && !line.output && !line.csv;
  if (!environment && shows && line.display == DisplayChoice::Automatic) {
    return diagnostics.report(
        {std::string(wordsOf(Message::GraphicsVariable, language)), kExitUsage});
  }
  if (line.comparing() && (line.list || line.summary)) {
    return listEachListing(line, realFileSystem(), console, diagnostics);
  }
  if (drawsComparison(line)) {
    ComparedListings listings(line, realFileSystem(), console);
    if (const Result<> prepared = listings.prepare(); !prepared) {
      return diagnostics.statusOf(prepared);
    }
    if (line.output) {
      return diagnostics.statusOf(writeComparedOutput(listings, realOutputFiles()));
    }
    return diagnostics.statusOf(showComparison(
        listings, requestOf(line.display, environment.value_or(GraphicsRequest::Automatic)),
        realOutputFiles()));
  }
  // The antenna alone is the first listing's, whatever the patterns named.
  const CommandLine single = line.structureOnly ? firstListingLine(line) : line;
  TextFile file{realFileSystem()};
  CommandLineRun run(single, file, console);
  if (const Result<> prepared = run.prepare(); !prepared) return diagnostics.statusOf(prepared);
  if (const Result<> spared = outputSparesListings(line, realOutputFiles()); !spared) {
    return diagnostics.statusOf(spared);
  }
  if (!shows) return diagnostics.statusOf(run.runWithoutDisplay(realOutputFiles()));
  return diagnostics.statusOf(
      showPicture(run, requestOf(line.display, environment.value_or(GraphicsRequest::Automatic)),
                  realOutputFiles()));
}

}  // namespace

int runCommandLineMain(int argc, char** argv) {
  // For the whole run: a signal that ends it removes the temporary file of --output and, once
  // the picture is shown, restores the terminal.
  const SignalHandlers signals(InterruptSignal::Ends);
  ConsoleStreams& console = realConsoleStreams();
  Language language = languageOfCode(userLanguage());
  // Anything the run does not report itself (memory running out while a picture is encoded,
  // say) is still reported on standard error as a failure, not an abort.
  try {
    return runCommandLine(argc, argv, console, language);
  } catch (const std::bad_alloc&) {
    return Diagnostics(console, language)
        .report({std::string(wordsOf(Message::OutOfMemory, language))});
  } catch (const std::exception& failure) {
    return Diagnostics(console, language).report({printableText(failure.what())});
  }
}

}  // namespace radview
