#include "platform/signals.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/posix_terminal.h"
#include "tests/platform/terminal/pty.h"

namespace radview {
namespace {

using testing::expectSameSettings;
using testing::Pty;

constexpr std::string_view kGiveBack = "\0337\033[r\0338\033[0 q\033[?25h";

// Runs `body` in a child process that has the pseudo-terminal in raw mode (with `cleanup` set
// as its screen cleanup) and the handlers installed; returns the child's wait status once
// `body` is under way and `parent` has done its part. The child never returns into the test
// framework.
int inChild(const Pty& pty, const std::function<void()>& body,
            const std::function<void(pid_t)>& parent = {}, std::string_view cleanup = {}) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    PosixTerminal terminal({pty.slave, pty.slave, pty.slavePath.c_str()});
    installSignalHandlers(terminal);
    terminal.setScreenCleanup(cleanup);
    char mode = terminal.inRawMode() ? 'r' : 'c';
    if (::write(ready[1], &mode, 1) != 1) ::_exit(90);
    body();
    ::_exit(0);
  }
  ::close(ready[1]);
  char mode = 0;
  pollfd started{ready[0], POLLIN, 0};
  if (::poll(&started, 1, 5000) == 1 && ::read(ready[0], &mode, 1) == 1) {
    EXPECT_EQ(mode, 'r') << "the child's terminal was not in raw mode";
    if (parent) parent(pid);
  } else {
    ADD_FAILURE() << "the child did not start";
    ::kill(pid, SIGKILL);
  }
  ::close(ready[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

void waitForever() {
  for (;;) ::pause();
}

TEST(SignalHandlers, EndingSignalsGiveTheTerminalBackAndEndTheProcessBySignal) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    Pty pty;
    ASSERT_TRUE(pty.ok());
    termios before = pty.settings();
    int status = inChild(pty, waitForever, [&](pid_t child) {
      // Raw while the program runs.
      EXPECT_FALSE(pty.settings().c_lflag & ICANON);
      ::kill(child, signal);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    expectSameSettings(before, pty.settings());
    EXPECT_EQ(pty.screenOutput(), kGiveBack);
  }
}

// A picture on the screen is taken off before the rest is given back, by the bytes set for it:
// at an ending signal and at a fault.
TEST(SignalHandlers, SignalsTakeThePictureOffFirst) {
  constexpr std::string_view kCleanup = "\033\\\033_Ga=d,d=I,i=7,q=2\033\\\033[H\033[2J";
  const struct {
    const char* name;
    std::function<void()> body;
    bool sendTerm;
  } cases[] = {
      {"SIGTERM", waitForever, true},
      {"SIGSEGV", [] { ::raise(SIGSEGV); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    termios before = pty.settings();
    int status = inChild(
        pty, c.body,
        [&](pid_t child) {
          if (c.sendTerm) ::kill(child, SIGTERM);
        },
        kCleanup);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expectSameSettings(before, pty.settings());
    const std::string output = pty.screenOutput();
    // A sanitizer may write its report after the give-back; what comes first is fixed.
    EXPECT_EQ(output.substr(0, kCleanup.size() + kGiveBack.size()),
              std::string(kCleanup) + std::string(kGiveBack));
  }
}

TEST(SignalHandlers, InterruptAndBrokenPipeDoNotEndTheProgram) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int status = inChild(pty, [] {
    ::raise(SIGINT);
    int fds[2];
    if (::pipe(fds) != 0) ::_exit(91);
    ::close(fds[0]);
    PosixTerminal redirected({fds[1], fds[1], ""});
    redirected.writeStandardOutput("nobody reads this");
    ::_exit(42);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

// Started under nohup, a hang-up stays ignored.
TEST(SignalHandlers, AnEndingSignalIgnoredAtTheStartStaysIgnored) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGHUP, &ignore, &before);
  int status = inChild(pty, [] {
    ::raise(SIGHUP);
    ::_exit(43);
  });
  ::sigaction(SIGHUP, &before, nullptr);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 43);
}

TEST(SignalHandlers, UncaughtExceptionGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  int status = inChild(pty, [] { std::terminate(); });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  expectSameSettings(before, pty.settings());
}

TEST(SignalHandlers, FaultSignalGivesTheTerminalBackAndStillEndsTheProcess) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  int status = inChild(pty, [] { ::raise(SIGSEGV); });
  // A sanitizer build reports the fault and exits with its own code instead of the signal.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  expectSameSettings(before, pty.settings());
}

}  // namespace
}  // namespace radview
