/*
 * Gives the terminal back before a signal or std::terminate ends the process, then lets the end
 * take its usual course. Installing saves each earlier action in a table, which the fault handler
 * and the removal both read. The handlers reach the terminal through one atomic pointer, so it
 * must stay alive until removeSignalHandlers has cleared it.
 */
#include "platform/signals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "console/terminal.h"

namespace radview {

namespace {

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kFaultSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the process.
constexpr std::array kIgnoredSignals{SIGINT, SIGPIPE};

std::atomic<Terminal*> gTerminal{nullptr};
static_assert(std::atomic<Terminal*>::is_always_lock_free, "read from signal handlers");

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
std::array<SavedAction, kEndingSignals.size() + kFaultSignals.size() + kIgnoredSignals.size()>
    gSaved{};
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;

void giveBackTerminal() noexcept {
  if (Terminal* terminal = gTerminal.load()) terminal->restore();
}

const struct sigaction* savedActionOf(int signal) {
  for (const auto& saved : gSaved) {
    if (saved.signal == signal) return &saved.action;
  }
  return nullptr;
}

// A signal is blocked while its own handler runs, so without the unblocking the raised one would
// stay pending until the handler returned.
void unblockAndRaise(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

extern "C" void onEndingSignal(int signal) {
  int savedErrno = errno;
  giveBackTerminal();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  // The default action must be back before the raise, or this handler would be entered again.
  // Ending by the same signal lets the parent process see the true cause.
  sigaction(signal, &standard, nullptr);
  unblockAndRaise(signal);
  errno = savedErrno;
}

extern "C" void onFaultSignal(int signal, siginfo_t* info, void*) {
  int savedErrno = errno;
  giveBackTerminal();
  if (const struct sigaction* previous = savedActionOf(signal)) {
    sigaction(signal, previous, nullptr);
  }
  // A fault of the program's own code happens again when the handler returns, and then meets
  // the earlier handling with its true context. A signal that was sent (kill, abort) does not
  // come back by itself.
  if (info == nullptr || info->si_code <= 0) unblockAndRaise(signal);
  errno = savedErrno;
}

[[noreturn]] void onTerminate() {
  // While the handlers are installed, abort's SIGABRT enters onFaultSignal, which calls restore a
  // second time.
  giveBackTerminal();
  std::abort();
}

void install(std::size_t& slot, int signal, const struct sigaction& action) {
  gSaved[slot].signal = signal;
  sigaction(signal, &action, &gSaved[slot].action);
  ++slot;
}

}  // namespace

void installSignalHandlers(Terminal& terminal) {
  gTerminal.store(&terminal);
  // A later call only changes the terminal. Installing again would save these handlers as the
  // earlier ones.
  if (gInstalled) return;
  gInstalled = true;
  std::size_t slot = 0;

  struct sigaction ending {};
  ending.sa_handler = onEndingSignal;
  sigemptyset(&ending.sa_mask);
  // Blocking the whole group keeps a second ending signal from interrupting the restore begun by
  // the first.
  for (int signal : kEndingSignals) sigaddset(&ending.sa_mask, signal);
  for (int signal : kEndingSignals) {
    install(slot, signal, ending);
    // A signal that whoever started the program ignores (nohup) stays ignored.
    const struct sigaction& before = gSaved[slot - 1].action;
    // sa_handler is meaningful only without SA_SIGINFO, hence the flag test first. install has
    // already advanced the slot, so the saved action is at slot - 1.
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) {
      sigaction(signal, &before, nullptr);
    }
  }

  struct sigaction fault {};
  fault.sa_sigaction = onFaultSignal;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  for (int signal : kFaultSignals) install(slot, signal, fault);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : kIgnoredSignals) install(slot, signal, ignore);

  gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeSignalHandlers() {
  if (gInstalled) {
    // The pointer is cleared only after the old actions are back, so a signal arriving during the
    // loop still finds the terminal.
    for (const auto& saved : gSaved) sigaction(saved.signal, &saved.action, nullptr);
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
  }
  gTerminal.store(nullptr);
}

}  // namespace radview
