#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/signals.h"
#include "platform/temporary_file_removal.h"

namespace radview {

namespace {

// The status that Windows' own handling of Ctrl-C and Ctrl-Break ends a program with.
constexpr DWORD kControlCExit = 0xC000013AUL;

std::atomic<RealTerminal*> gTerminal{nullptr};
std::atomic<bool> gInterruptEnds{true};
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
void (*gPreviousAbort)(int) = SIG_DFL;

void giveBack() noexcept {
  if (RealTerminal* terminal = gTerminal.load()) terminal->restore();
  removeFileKeptForEnd();
}

// Runs on a thread of its own, which the system starts for each event.
BOOL WINAPI onControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      if (!gInterruptEnds.load()) return TRUE;
      [[fallthrough]];
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      giveBack();
      ExitProcess(kControlCExit);
    default:
      return FALSE;
  }
}

// A crash of the program's own code: the console and the file first, then the earlier handling
// (the system's report, a debugger's).
LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
  giveBack();
  return gPreviousFilter != nullptr ? gPreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort() ends the process once this returns.
extern "C" void onAbort(int) {
  giveBack();
}

[[noreturn]] void onTerminate() {
  giveBack();
  std::abort();
}

}  // namespace

void installSignalHandlers(InterruptSignal interrupt) {
  if (gInstalled) return;
  gInstalled = true;
  gInterruptEnds.store(interrupt == InterruptSignal::Ends);
  SetConsoleCtrlHandler(onControl, TRUE);
  gPreviousFilter = SetUnhandledExceptionFilter(onCrash);
  gPreviousAbort = std::signal(SIGABRT, onAbort);
  gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeSignalHandlers() {
  if (!gInstalled) return;
  SetConsoleCtrlHandler(onControl, FALSE);
  SetUnhandledExceptionFilter(gPreviousFilter);
  std::signal(SIGABRT, gPreviousAbort == SIG_ERR ? SIG_DFL : gPreviousAbort);
  std::set_terminate(gPreviousTerminate);
  gInstalled = false;
}

void setSignalTerminal(RealTerminal* terminal) noexcept {
  gTerminal.store(terminal);
}

int endByInterrupt() {
  giveBack();
  ExitProcess(kControlCExit);
}

FileSizeLimitAsFailure::FileSizeLimitAsFailure() = default;
FileSizeLimitAsFailure::~FileSizeLimitAsFailure() = default;

}  // namespace radview
