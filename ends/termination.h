// The end of the program: the report a fatal or break end writes, and the termination sequence
// that every end runs. In the dialogue whatever ends the program unwinds to main, which hands
// it to runToEnd; the command line's view returns its end to runUntilEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/program_end.h"
#include "runtime/runtime_error.h"

namespace radview {

class Clock;
class Keyboard;
class Screen;
class Terminal;
class TextFile;
class TextScreen;

// Everything the program took and an end restores or closes.
struct EndPieces {
  Terminal& terminal;
  TextScreen& textScreen;
  Screen& screen;
  Keyboard& keyboard;
  TextFile& file;
  Clock& clock;
};

// How the program ends; decided once, when it starts to end.
struct Ending {
  EndKind kind = EndKind::Normal;
  std::int16_t code = 0;  // fatal only
  CallSite site{};        // fatal only

  static Ending normal() { return {EndKind::Normal}; }
  static Ending userBreak() { return {EndKind::Break}; }
  static Ending fatal(const RuntimeError& error) {
    return {EndKind::Fatal, error.code(), error.site()};
  }
};

// The code reported for a failure that is not a RuntimeError (an unknown exception). No message
// has it, so the report says "Unprintable error".
inline constexpr std::int16_t kUnexpectedFailureCode = 255;

// Returns CR LF, the message, " in module RADVIEW  at address SSSS:OOOO", CR LF.
std::string fatalReport(std::int16_t code, CallSite site);

// Writes the end's report ("*Break*" or the fatal report), runs the termination sequence and
// restores the terminal. Never throws: a step that fails does not stop the later ones.
void finishProgram(const EndPieces& pieces, const Ending& ending) noexcept;
// The same for an end that came before the pieces could be built: writes the report and
// restores the terminal, with no key wait.
void finishProgram(Terminal& terminal, const Ending& ending) noexcept;

// Returns the end that the exception being handled stands for; call it inside a catch block.
// A ProgramEnd carries its own kind; a RuntimeError is fatal with its code, std::bad_alloc fatal
// with 14 "Out of string space", anything else fatal with kUnexpectedFailureCode.
Ending endingOfCurrentException() noexcept;

// Runs `body`, then ends the program by whatever ended it (endingOfCurrentException), or as a
// normal end when it returns. Returns the exit code, always 0.
int runToEnd(const EndPieces& pieces, const std::function<void()>& body) noexcept;
// The same for a body that returns how it ended (Normal or Interrupt); returns the end, for a
// caller whose exit code depends on it.
Ending runUntilEnd(const EndPieces& pieces, const std::function<EndKind()>& body) noexcept;

}  // namespace radview
