// Signals and uncaught exceptions: whatever ends the process, the terminal is restored first
// and the temporary file being written is removed; a stop restores the terminal until the
// program is continued, and takes it again then.
//
// On Windows (win_signals.cpp) the console's control handler takes the place of the signals:
// Ctrl-Break, the console's closing, the user's logging off and the system's shutting down end
// the program as the first group below does, and Ctrl-C as SIGINT does (while the console is in
// raw mode Ctrl-C is a key, as on a terminal). An end by them exits with STATUS_CONTROL_C_EXIT,
// as Windows' own handling does. A crash (an unhandled exception of the system's), an abort
// and std::terminate give the console back and remove the temporary file first. There is no
// stop and continue, and no file-size limit.
#pragma once

#include "platform/real_terminal.h"

namespace radview {

// Whether SIGINT ends the program. The dialogue reads Ctrl-C as a key (byte 3 in raw mode); with
// standard input redirected the terminal stays in its own mode, and Ctrl-C must not end the
// program there either (Ctrl-\ still does, through SIGQUIT). The command line ends on it as a
// Unix command does.
enum class InterruptSignal { Ignored, Ends };

// Installs the handlers for the whole run:
// - every signal whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
//   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXFSZ, SIGXCPU, the real-time ones, ...): restore
//   the terminal, remove the temporary file, then end by the same signal at its default action,
//   so that the shell sees 128 + n. A command whose reader has gone (`radview --list | head -1`)
//   thus ends quietly by SIGPIPE, as Unix filters do; the terminal's own writes to standard
//   output never raise it (PosixTerminal). While an output file is written, SIGXFSZ is ignored
//   (FileSizeLimitAsFailure).
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: the same, then let the earlier handling (the
//   default, or a sanitizer's) take the fault.
// - SIGINT: as the first group, or ignored, as `interrupt` says.
// - SIGTSTP: restore the terminal, then stop. SIGCONT: take the terminal again when the
//   program is in its foreground (PosixTerminal::resume), for the keyboard to draw again.
// - std::set_terminate: restore the terminal, remove the temporary file, then abort.
// A signal that the program was started ignoring (nohup's SIGHUP, a background job's SIGINT)
// stays ignored, and one that something in the process handles already (a profiler's SIGPROF)
// keeps that handler. A second call while they are installed changes nothing.
void installSignalHandlers(InterruptSignal interrupt);

// Puts back the handling found before installSignalHandlers.
void removeSignalHandlers();

// Sets the terminal that ends and stops restore and a continue takes again; null for none.
void setSignalTerminal(RealTerminal* terminal) noexcept;

// Ends the process as Ctrl-C on a cooked terminal does: by SIGINT, through the handlers when
// they are installed. Returns only when SIGINT stays ignored, with the exit status to end with
// then, 128 + SIGINT.
int endByInterrupt();

// Keeps the handlers installed for a scope.
class SignalHandlers {
 public:
  explicit SignalHandlers(InterruptSignal interrupt) { installSignalHandlers(interrupt); }
  // With the terminal to restore from the start.
  SignalHandlers(RealTerminal& terminal, InterruptSignal interrupt) : SignalHandlers(interrupt) {
    setSignalTerminal(&terminal);
  }
  ~SignalHandlers() {
    setSignalTerminal(nullptr);
    removeSignalHandlers();
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;
};

// Makes `terminal` the signals' terminal for a scope.
class SignalTerminal {
 public:
  explicit SignalTerminal(RealTerminal& terminal) { setSignalTerminal(&terminal); }
  ~SignalTerminal() { setSignalTerminal(nullptr); }
  SignalTerminal(const SignalTerminal&) = delete;
  SignalTerminal& operator=(const SignalTerminal&) = delete;
};

// For a scope, a write past the file-size limit (ulimit -f) fails with EFBIG, for the writer to
// report, instead of ending the process by SIGXFSZ. Scopes may nest.
class FileSizeLimitAsFailure {
 public:
  FileSizeLimitAsFailure();
  ~FileSizeLimitAsFailure();
  FileSizeLimitAsFailure(const FileSizeLimitAsFailure&) = delete;
  FileSizeLimitAsFailure& operator=(const FileSizeLimitAsFailure&) = delete;
};

}  // namespace radview
