// Signals and uncaught exceptions: whatever ends the process, the terminal is given back first.
#pragma once

namespace radview {

class Terminal;

// Installs the handlers for the whole run, with `terminal` as the one to give back:
// - SIGTERM, SIGHUP, SIGQUIT: give back the terminal, then end by the same signal as usual.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: give back the terminal, then let the earlier
//   handling (the default, or a sanitizer's) take the fault.
// - SIGINT: ignored. Ctrl-C is a key: in raw mode the terminal sends it as byte 3; with
//   standard input redirected the terminal stays in its own mode, and Ctrl-C must not end
//   the program there either (Ctrl-\ still does, through SIGQUIT).
// - SIGPIPE: ignored, so that writing to a closed pipe is a failed write, not death.
// - std::set_terminate: give back the terminal, then abort.
void installSignalHandlers(Terminal& terminal);

// Puts back the handling found before installSignalHandlers; the terminal is no longer used.
void removeSignalHandlers();

// Keeps the handlers installed for a scope.
class SignalHandlers {
 public:
  explicit SignalHandlers(Terminal& terminal) { installSignalHandlers(terminal); }
  ~SignalHandlers() { removeSignalHandlers(); }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;
};

}  // namespace radview
