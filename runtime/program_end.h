// The ways the program ends. In the dialogue each one unwinds to main as a C++ exception, so
// that destructors release what the program took and main runs the termination sequence; the
// command line's view returns how it ended instead.
#pragma once

namespace radview {

enum class EndKind {
  Normal,  // nothing written, no key wait
  Break,   // Ctrl-C or Ctrl-Break while an answer is typed
  Fatal,   // a RuntimeError reached main
  // Ctrl-C read as a key where it stands for the interrupt signal (the command line's view):
  // nothing written, no key wait; main then ends the process by SIGINT.
  Interrupt,
};

// Thrown by endProgram() and breakProgram(), and caught only in main.
struct ProgramEnd {
  EndKind kind;
};

[[noreturn]] void endProgram();
[[noreturn]] void breakProgram();

}  // namespace radview
