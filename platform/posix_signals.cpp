#include "platform/signals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/posix_terminal.h"
#include "platform/temporary_file_removal.h"

namespace radview {

namespace {

// The catchable signals whose default action ends the process, but for the faults and SIGINT.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGQUIT, SIGTRAP,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
    SIGSYS,
};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<PosixTerminal*> gTerminal{nullptr};
static_assert(std::atomic<PosixTerminal*>::is_always_lock_free, "read from signal handlers");

// The handling found before, for each signal taken over.
struct Slot {
  bool taken = false;
  struct sigaction before {};
};
std::array<Slot, NSIG> gSlots{};
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;
struct sigaction gStopAction {};

int gFileSizeScopes = 0;
struct sigaction gFileSizeBefore {};

void giveBackTerminal() noexcept {
  if (PosixTerminal* terminal = gTerminal.load()) terminal->restore();
}

void unblockAndRaise(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

// The signal again, at its default action: the end (or the stop) it stands for.
void raiseAtDefault(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  unblockAndRaise(signal);
}

extern "C" void onEndingSignal(int signal) {
  const int savedErrno = errno;
  giveBackTerminal();
  removeFileKeptForEnd();
  raiseAtDefault(signal);
  errno = savedErrno;
}

extern "C" void onFaultSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  giveBackTerminal();
  removeFileKeptForEnd();
  if (gSlots[static_cast<std::size_t>(signal)].taken) {
    sigaction(signal, &gSlots[static_cast<std::size_t>(signal)].before, nullptr);
  }
  // A fault of the program's own code happens again when the handler returns, and then meets
  // the earlier handling with its true context. A signal that was sent (kill, abort) does not
  // come back by itself.
  if (info == nullptr || info->si_code <= 0) unblockAndRaise(signal);
  errno = savedErrno;
}

extern "C" void onStopSignal(int signal) {
  const int savedErrno = errno;
  // In the background the terminal belongs to the shell, and nothing of it is to be restored.
  if (PosixTerminal* terminal = gTerminal.load();
      terminal != nullptr && !terminal->inBackground()) {
    terminal->restore();
  }
  raiseAtDefault(signal);  // the process stops here until it is continued
  sigaction(signal, &gStopAction, nullptr);
  // Also when the stop did not happen (an orphaned process group is not stopped).
  if (PosixTerminal* terminal = gTerminal.load()) terminal->resume();
  errno = savedErrno;
}

extern "C" void onContinueSignal(int) {
  const int savedErrno = errno;
  // Also after a stop that no handler saw (SIGSTOP), when the shell has set the terminal to
  // its own mode meanwhile.
  if (PosixTerminal* terminal = gTerminal.load()) terminal->resume();
  errno = savedErrno;
}

[[noreturn]] void onTerminate() {
  giveBackTerminal();
  removeFileKeptForEnd();
  std::abort();
}

bool handledByDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Sets `action` for `signal`, keeping the handling found; with `fromDefaultOnly`, only when
// that was the default.
void take(int signal, const struct sigaction& action, bool fromDefaultOnly) {
  struct sigaction before {};
  if (sigaction(signal, nullptr, &before) != 0) return;
  if (fromDefaultOnly && !handledByDefault(before)) return;
  if (sigaction(signal, &action, nullptr) != 0) return;
  Slot& slot = gSlots[static_cast<std::size_t>(signal)];
  slot.taken = true;
  slot.before = before;
}

struct sigaction handlerAction(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // Nothing else runs while a handler restores the terminal or takes it again.
  sigfillset(&action.sa_mask);
  return action;
}

}  // namespace

void installSignalHandlers(InterruptSignal interrupt) {
  if (gInstalled) return;
  gInstalled = true;

  const struct sigaction ending = handlerAction(onEndingSignal, 0);
  for (int signal : kEndingSignals) take(signal, ending, true);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) take(signal, ending, true);

  if (interrupt == InterruptSignal::Ends) {
    take(SIGINT, ending, true);
  } else {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    take(SIGINT, ignore, false);
  }

  struct sigaction fault {};
  fault.sa_sigaction = onFaultSignal;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  for (int signal : kFaultSignals) take(signal, fault, false);

  gStopAction = handlerAction(onStopSignal, SA_RESTART);
  take(SIGTSTP, gStopAction, true);
  take(SIGCONT, handlerAction(onContinueSignal, SA_RESTART), true);

  gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeSignalHandlers() {
  if (!gInstalled) return;
  for (std::size_t signal = 1; signal < gSlots.size(); ++signal) {
    Slot& slot = gSlots[signal];
    if (!slot.taken) continue;
    sigaction(static_cast<int>(signal), &slot.before, nullptr);
    slot.taken = false;
  }
  std::set_terminate(gPreviousTerminate);
  gInstalled = false;
}

void setSignalTerminal(RealTerminal* terminal) noexcept {
  gTerminal.store(terminal);
}

int endByInterrupt() {
  ::raise(SIGINT);
  return 128 + SIGINT;
}

FileSizeLimitAsFailure::FileSizeLimitAsFailure() {
  if (gFileSizeScopes++ > 0) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &gFileSizeBefore);
}

FileSizeLimitAsFailure::~FileSizeLimitAsFailure() {
  if (--gFileSizeScopes == 0) sigaction(SIGXFSZ, &gFileSizeBefore, nullptr);
}

}  // namespace radview
