// The three ways the program ends. Each one unwinds to main as a C++ exception, so that
// destructors give back what the program took, and main runs the termination sequence.
#pragma once

namespace radview {

enum class EndKind {
  Normal,  // nothing written, no key wait
  Break,   // Ctrl-C or Ctrl-Break while an answer is typed
  Fatal,   // a RuntimeError reached main
};

// Thrown by endProgram() and breakProgram(), and caught only in main.
struct ProgramEnd {
  EndKind kind;
};

[[noreturn]] void endProgram();
[[noreturn]] void breakProgram();

}  // namespace radview
