#include "services/termination.h"

#include <chrono>
#include <new>

#include "services/clock.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "services/terminal.h"
#include "services/text_file.h"
#include "services/text_screen.h"

namespace radview {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
// The module name field is always eight characters wide.
constexpr std::string_view kModuleField = "RADVIEW ";
constexpr std::string_view kBreakText = "*Break*";
constexpr std::string_view kKeyWaitText = "Hit any key to return to system";
// Long enough for keys still arriving from a typed-ahead burst to be caught by the discard.
constexpr std::chrono::milliseconds kPauseBeforeKeyWait{200};

// Runs one step of an end; whatever it throws is dropped, so that the steps after it (and
// above all the giving back of the terminal) still run.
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

void runTerminationSequence(const EndPieces& pieces, Ending::Kind kind) noexcept {
  attempt([&] { pieces.file.close(); });
  if (kind != Ending::Kind::Normal && bothConsole(pieces.terminal)) {
    attempt([&] {
      writeConsole(pieces.terminal, pieces.textScreen, kLineBreak);
      writeConsole(pieces.terminal, pieces.textScreen, kKeyWaitText);
      pieces.clock.sleepFor(kPauseBeforeKeyWait);
      pieces.keyboard.discardWaitingKeys();
      pieces.keyboard.waitForAnyKey();
    });
    attempt([&] { writeConsole(pieces.terminal, pieces.textScreen, kLineBreak); });
  }
  attempt([&] {
    if (pieces.screen.inGraphicsMode()) pieces.screen.leaveGraphicsMode();
  });
  attempt([&] { pieces.textScreen.flush(); });
  pieces.terminal.restore();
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

void writeConsole(Terminal& terminal, TextScreen& textScreen, std::string_view text) {
  const bool sameTerminal = terminal.outputIsConsole();
  // The console's cursor must stand at the text cursor before the first character.
  if (sameTerminal) textScreen.flush();
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view character = text.substr(i, 1);
    terminal.writeStandardOutput(character);
    if (sameTerminal) textScreen.recordConsoleOutput(character);
  }
}

void finishProgram(const EndPieces& pieces, const Ending& ending) noexcept {
  // The window shows the picture as the end found it while the report stands on the terminal
  // and during the key wait.
  attempt([&] { pieces.screen.present(); });
  switch (ending.kind) {
    case Ending::Kind::Normal:
      break;
    case Ending::Kind::Break:
      attempt([&] { pieces.keyboard.discardWaitingKeys(); });
      attempt([&] { writeConsole(pieces.terminal, pieces.textScreen, kBreakText); });
      break;
    case Ending::Kind::Fatal:
      attempt([&] {
        writeConsole(pieces.terminal, pieces.textScreen, fatalReport(ending.code, ending.site));
      });
      break;
  }
  runTerminationSequence(pieces, ending.kind);
}

Ending endingOfCurrentException() noexcept {
  try {
    throw;
  } catch (const ProgramEnd& end) {
    return end.kind == EndKind::Break ? Ending::userBreak() : Ending::normal();
  } catch (const RuntimeError& error) {
    return Ending::fatal(error);
  } catch (const std::bad_alloc&) {
    // Memory ran out: for this program that is text that no longer fits.
    return Ending::fatal(RuntimeError(static_cast<std::int16_t>(ErrorCode::OutOfStringSpace),
                                      callSiteOf(SourceLocation::current())));
  } catch (...) {
    return Ending::fatal(
        RuntimeError(kUnexpectedFailureCode, callSiteOf(SourceLocation::current())));
  }
}

int runToEnd(const EndPieces& pieces, const std::function<void()>& body) noexcept {
  Ending ending = Ending::normal();
  try {
    body();
  } catch (...) {
    ending = endingOfCurrentException();
  }
  finishProgram(pieces, ending);
  return 0;
}

}  // namespace radview
