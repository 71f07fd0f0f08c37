// The three ways the program ends. Each unwinds to main (as a C++ exception, so that
// destructors give back what was taken), where the termination sequence runs.
#pragma once

namespace radview {

enum class EndKind { Normal, Break };

// Thrown by endProgram() and by the user break; caught only in main. A RuntimeError that
// reaches main is the third, fatal, end.
struct ProgramEnd {
  EndKind kind;
};

// The normal end: nothing written, no key wait.
[[noreturn]] void endProgram();
// The break end (Ctrl-C or Ctrl-Break during an answer).
[[noreturn]] void breakProgram();

}  // namespace radview
