#include "ends/termination.h"

#include <chrono>
#include <new>
#include <string_view>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"

namespace radview {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
// The module name padded to eight characters.
constexpr std::string_view kModuleField = "RADVIEW ";
constexpr std::string_view kBreakText = "*Break*";
constexpr std::string_view kKeyWaitText = "Hit any key to return to system";
// Long enough for the rest of a burst of typed-ahead keys to arrive and be discarded.
constexpr std::chrono::milliseconds kPauseBeforeKeyWait{200};

// Runs one step of an end and drops whatever it throws, so that the later steps (above all
// restoring the terminal) still run.
template <class Step>
void attempt(Step&& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

bool bothConsole(const Terminal& terminal) {
  return terminal.inputIsConsole() && terminal.outputIsConsole();
}

// Writes to standard output one character at a time, bypassing the screen's text printing.
// When standard output is the terminal, the text model (if there is one) records the characters
// too, so that the model and the terminal agree on the cells and the cursor.
void writeConsole(Terminal& terminal, TextScreen* textScreen, std::string_view text) {
  if (!terminal.outputIsConsole()) textScreen = nullptr;
  // The text goes out at the terminal's cursor, which must first be at the model's.
  if (textScreen != nullptr) textScreen->flush();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view character = text.substr(i, 1);
    terminal.writeStandardOutput(character);
    if (textScreen != nullptr) textScreen->recordConsoleOutput(character);
  }
}

void runTerminationSequence(const EndPieces& pieces, EndKind kind) noexcept {
  attempt([&] { pieces.file.close(); });
  const bool reported = kind == EndKind::Break || kind == EndKind::Fatal;
  if (reported && bothConsole(pieces.terminal)) {
    attempt([&] {
      writeConsole(pieces.terminal, &pieces.textScreen, kLineBreak);
      writeConsole(pieces.terminal, &pieces.textScreen, kKeyWaitText);
      pieces.clock.sleepFor(kPauseBeforeKeyWait);
      pieces.keyboard.discardWaitingKeys();
      pieces.keyboard.waitForAnyKey();
    });
    attempt([&] { writeConsole(pieces.terminal, &pieces.textScreen, kLineBreak); });
  }
  attempt([&] {
    if (pieces.screen.inGraphicsMode()) pieces.screen.leaveGraphicsMode();
  });
  attempt([&] { pieces.textScreen.flush(); });
  pieces.terminal.restore();
}

// Runs an end, with all the pieces or, when `pieces` is null, with the terminal alone.
void finish(Terminal& terminal, const EndPieces* pieces, const Ending& ending) noexcept {
  TextScreen* const textScreen = pieces != nullptr ? &pieces->textScreen : nullptr;
  // The window keeps showing the picture as the end found it while the report is on the
  // terminal and during the key wait.
  if (pieces != nullptr) attempt([&] { pieces->screen.present(); });
  switch (ending.kind) {
    case EndKind::Normal:
    case EndKind::Interrupt:
      break;
    case EndKind::Break:
      if (pieces != nullptr) attempt([&] { pieces->keyboard.discardWaitingKeys(); });
      attempt([&] { writeConsole(terminal, textScreen, kBreakText); });
      break;
    case EndKind::Fatal:
      attempt([&] { writeConsole(terminal, textScreen, fatalReport(ending.code, ending.site)); });
      break;
  }
  if (pieces != nullptr) {
    runTerminationSequence(*pieces, ending.kind);
  } else {
    terminal.restore();
  }
}

}  // namespace

std::string fatalReport(std::int16_t code, CallSite site) {
  std::string report(kLineBreak);
  report += errorMessage(code);
  report += " in ";
  report += "module ";
  report += kModuleField;
  report += " at address ";
  report += formatCallSite(site);
  report += kLineBreak;
  return report;
}

void finishProgram(const EndPieces& pieces, const Ending& ending) noexcept {
  finish(pieces.terminal, &pieces, ending);
}

void finishProgram(Terminal& terminal, const Ending& ending) noexcept {
  finish(terminal, nullptr, ending);
}

Ending endingOfCurrentException() noexcept {
  try {
    throw;
  } catch (const ProgramEnd& end) {
    return {end.kind};
  } catch (const RuntimeError& error) {
    return Ending::fatal(error);
  } catch (const std::bad_alloc&) {
    // For this program, running out of memory means text that no longer fits.
    return Ending::fatal(RuntimeError(static_cast<std::int16_t>(ErrorCode::OutOfStringSpace),
                                      callSiteOf(SourceLocation::current())));
  } catch (...) {
    return Ending::fatal(
        RuntimeError(kUnexpectedFailureCode, callSiteOf(SourceLocation::current())));
  }
}

Ending runUntilEnd(const EndPieces& pieces, const std::function<EndKind()>& body) noexcept {
  Ending ending = Ending::normal();
  try {
    ending.kind = body();
  } catch (...) {
    ending = endingOfCurrentException();
  }
  finishProgram(pieces, ending);
  return ending;
}

int runToEnd(const EndPieces& pieces, const std::function<void()>& body) noexcept {
  runUntilEnd(pieces, [&] {
    body();
    return EndKind::Normal;
  });
  return 0;
}

}  // namespace radview
