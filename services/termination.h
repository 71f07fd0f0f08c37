// The three ends of the program (normal, break, fatal) and the termination sequence they share.
// Everything that ends the program unwinds to main, which hands it to runToEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/program_end.h"
#include "services/runtime_error.h"

namespace radview {

class Clock;
class Keyboard;
class Screen;
class Terminal;
class TextFile;
class TextScreen;

// What an end works on: everything the program took and must give back.
struct EndPieces {
  Terminal& terminal;
  TextScreen& textScreen;
  Screen& screen;
  Keyboard& keyboard;
  TextFile& file;
  Clock& clock;
};

// How the program ends; set once, when it starts to end.
struct Ending {
  enum class Kind { Normal, Break, Fatal };
  Kind kind = Kind::Normal;
  std::int16_t code = 0;  // fatal only
  CallSite site{};        // fatal only

  static Ending normal() { return {Kind::Normal}; }
  static Ending userBreak() { return {Kind::Break}; }
  static Ending fatal(const RuntimeError& error) {
    return {Kind::Fatal, error.code(), error.site()};
  }
};

// The code reported for a failure that is no run-time error of the program's own (an unknown
// exception): it has no message, so the report says "Unprintable error".
inline constexpr std::int16_t kUnexpectedFailureCode = 255;

// The report of a fatal error, as written: CR LF, the message, " in module RADVIEW  at address
// SSSS:OOOO", CR LF.
std::string fatalReport(std::int16_t code, CallSite site);

// Writes to standard output one character at a time, past the screen's own printing and its
// line-fit rule. When standard output is the terminal the text model follows, so that the
// model and the terminal agree on the cells and the cursor.
void writeConsole(Terminal& terminal, TextScreen& textScreen, std::string_view text);

// Writes what the end writes, runs the termination sequence and gives the terminal back.
// Never throws: a failure on the way does not keep the later steps from running.
void finishProgram(const EndPieces& pieces, const Ending& ending) noexcept;

// The end that the exception being handled stands for (call it inside a catch block):
// ProgramEnd as it says, a RuntimeError fatal with its code, std::bad_alloc fatal with 14 "Out
// of string space", anything else fatal with kUnexpectedFailureCode.
Ending endingOfCurrentException() noexcept;

// Runs `body` and ends the program by whatever ended it: ProgramEnd (normal or break), a
// RuntimeError (fatal), std::bad_alloc (fatal, 14 "Out of string space"), anything else (fatal,
// "Unprintable error"); a body that returns is a normal end. Gives the exit code: always 0.
int runToEnd(const EndPieces& pieces, const std::function<void()>& body) noexcept;

}  // namespace radview
