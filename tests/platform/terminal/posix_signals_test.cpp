#include "platform/signals.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/posix_terminal.h"
#include "platform/temporary_file_removal.h"
#include "tests/platform/terminal/pty.h"

namespace radview {
namespace {

using testing::expectSameSettings;
using testing::Pty;

constexpr std::string_view kGiveBack = "\0337\033[r\0338\033[0 q\033[?25h";
constexpr auto kPatience = std::chrono::seconds(10);

// A child process that has the pseudo-terminal in raw mode (with `cleanup` set as its screen
// cleanup) and the handlers installed, and that runs `body` once the parent knows it is ready.
// The child never returns into the test framework.
struct Child {
  Child(std::function<void(PosixTerminal&)> body,
        InterruptSignal interrupt = InterruptSignal::Ignored, std::string_view cleanup = {})
      : body(std::move(body)), interrupt(interrupt), cleanup(cleanup) {}
  std::function<void(PosixTerminal&)> body;
  InterruptSignal interrupt;
  std::string_view cleanup;
};

// Reads one byte the child reports on `fd`, waiting at most kPatience; 0 when none came.
char reportFrom(int fd) {
  char byte = 0;
  pollfd ready{fd, POLLIN, 0};
  const int ms = static_cast<int>(std::chrono::milliseconds(kPatience).count());
  if (::poll(&ready, 1, ms) != 1 || ::read(fd, &byte, 1) != 1) return 0;
  return byte;
}

// The write end of the child's report pipe, inside the child.
int gReport = -1;
void report(char byte) {
  if (::write(gReport, &byte, 1) != 1) ::_exit(90);
}

// Starts the child; `parent` runs once the child is under way, with its pid and the read end
// of the pipe on which the body reports. Returns the child's wait status.
int inChild(const Pty& pty, const Child& child, const std::function<void(pid_t, int)>& parent) {
  int reports[2];
  if (::pipe(reports) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(reports[0]);
    gReport = reports[1];
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    PosixTerminal terminal({pty.slave, pty.slave, pty.slavePath.c_str()});
    const SignalHandlers handlers(terminal, child.interrupt);
    terminal.setScreenCleanup(child.cleanup);
    report(terminal.inRawMode() ? 'r' : 'c');
    child.body(terminal);
    ::_exit(0);
  }
  ::close(reports[1]);
  const char mode = reportFrom(reports[0]);
  if (mode != 0) {
    EXPECT_EQ(mode, 'r') << "the child's terminal was not in raw mode";
    parent(pid, reports[0]);
  } else {
    ADD_FAILURE() << "the child did not start";
    ::kill(pid, SIGKILL);
  }
  ::close(reports[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

int inChild(const Pty& pty, const Child& child, const std::function<void(pid_t)>& parent = {}) {
  return inChild(pty, child, [&](pid_t pid, int) {
    if (parent) parent(pid);
  });
}

void waitForever(PosixTerminal&) {
  for (;;) ::pause();
}

bool isRaw(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

std::string signalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? name : std::to_string(signal);
}

// Every signal whose default ends the process, sent from outside: the terminal as it was found,
// and the end by the same signal, for the shell's 128 + n.
TEST(SignalHandlers, EndingSignalsGiveTheTerminalBackAndEndTheProcessBySignal) {
  const struct {
    int signal;
    InterruptSignal interrupt;
  } cases[] = {
      {SIGTERM, InterruptSignal::Ignored},   {SIGHUP, InterruptSignal::Ignored},
      {SIGQUIT, InterruptSignal::Ignored},   {SIGUSR1, InterruptSignal::Ignored},
      {SIGUSR2, InterruptSignal::Ignored},   {SIGALRM, InterruptSignal::Ignored},
      {SIGVTALRM, InterruptSignal::Ignored}, {SIGXFSZ, InterruptSignal::Ignored},
      {SIGPIPE, InterruptSignal::Ignored},   {SIGXCPU, InterruptSignal::Ignored},
      {SIGPROF, InterruptSignal::Ignored},   {SIGRTMIN, InterruptSignal::Ignored},
      {SIGRTMAX, InterruptSignal::Ignored},  {SIGINT, InterruptSignal::Ends},
      {SIGTERM, InterruptSignal::Ends},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(signalName(c.signal));
    Pty pty;
    ASSERT_TRUE(pty.ok());
    termios before = pty.settings();
    int status = inChild(pty, {waitForever, c.interrupt}, [&](pid_t child) {
      EXPECT_TRUE(isRaw(pty.settings()));
      ::kill(child, c.signal);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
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
    std::function<void(PosixTerminal&)> body;
    bool sendTerm;
  } cases[] = {
      {"SIGTERM", waitForever, true},
      {"SIGSEGV", [](PosixTerminal&) { ::raise(SIGSEGV); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    termios before = pty.settings();
    int status = inChild(pty, {c.body, InterruptSignal::Ignored, kCleanup}, [&](pid_t child) {
      if (c.sendTerm) ::kill(child, SIGTERM);
    });
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expectSameSettings(before, pty.settings());
    const std::string output = pty.screenOutput();
    // A sanitizer may write its report after the give-back; what comes first is fixed.
    EXPECT_EQ(output.substr(0, kCleanup.size() + kGiveBack.size()),
              std::string(kCleanup) + std::string(kGiveBack));
  }
}

// The dialogue reads Ctrl-C as a key and takes no end from SIGINT; the command line ends by it.
TEST(SignalHandlers, InterruptEndsOnlyTheCommandLine) {
  for (InterruptSignal interrupt : {InterruptSignal::Ignored, InterruptSignal::Ends}) {
    const bool ends = interrupt == InterruptSignal::Ends;
    SCOPED_TRACE(ends ? "command line" : "dialogue");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const int status = inChild(pty, {[](PosixTerminal&) {
                                       ::raise(SIGINT);
                                       ::_exit(42);
                                     },
                                     interrupt});
    if (ends) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGINT);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 42);
    }
  }
}

// A write to a pipe whose reader has gone: the terminal's own writes to standard output fail
// quietly (the dialogue's reports), while any other write ends the process by SIGPIPE, as a
// Unix filter's does (`radview --list | head -1`).
TEST(SignalHandlers, ABrokenPipeEndsTheProcessButForTheTerminalsOwnWrites) {
  for (bool throughTerminal : {true, false}) {
    SCOPED_TRACE(throughTerminal ? "the terminal's standard output" : "a plain write");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const int status = inChild(pty, {[throughTerminal](PosixTerminal&) {
                                       int fds[2];
                                       if (::pipe(fds) != 0) ::_exit(91);
                                       ::close(fds[0]);
                                       if (throughTerminal) {
                                         PosixTerminal redirected({fds[1], fds[1], ""});
                                         redirected.writeStandardOutput("nobody reads this");
                                         redirected.writeStandardOutput("nor this");
                                       } else if (::write(fds[1], "x", 1) != 1) {
                                         ::_exit(92);
                                       }
                                       ::_exit(42);
                                     },
                                     InterruptSignal::Ends});
    if (throughTerminal) {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 42);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    }
  }
}

// Started under nohup (SIGHUP), as a background job of a shell without job control (SIGINT,
// SIGQUIT), or with any other ending signal ignored: it stays ignored.
TEST(SignalHandlers, ASignalIgnoredAtTheStartStaysIgnored) {
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, SIGTSTP}) {
    SCOPED_TRACE(signalName(signal));
    Pty pty;
    ASSERT_TRUE(pty.ok());
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, &before);
    const int status = inChild(pty, {[signal](PosixTerminal&) {
                                       ::raise(signal);
                                       ::_exit(43);
                                     },
                                     InterruptSignal::Ends});
    ::sigaction(signal, &before, nullptr);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 43);
  }
}

TEST(SignalHandlers, UncaughtExceptionGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  int status = inChild(pty, {[](PosixTerminal&) { std::terminate(); }});
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  expectSameSettings(before, pty.settings());
}

TEST(SignalHandlers, FaultSignalGivesTheTerminalBackAndStillEndsTheProcess) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  int status = inChild(pty, {[](PosixTerminal&) { ::raise(SIGSEGV); }});
  // A sanitizer build reports the fault and exits with its own code instead of the signal.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  expectSameSettings(before, pty.settings());
}

// The temporary file kept for removal is gone after every catchable end: signals of each kind,
// a fault and an uncaught exception.
TEST(SignalHandlers, EveryEndRemovesTheTemporaryFile) {
  const struct {
    const char* name;
    void (*end)();
  } cases[] = {
      {"SIGINT", [] { ::raise(SIGINT); }},   {"SIGTERM", [] { ::raise(SIGTERM); }},
      {"SIGHUP", [] { ::raise(SIGHUP); }},   {"SIGQUIT", [] { ::raise(SIGQUIT); }},
      {"SIGPIPE", [] { ::raise(SIGPIPE); }}, {"SIGUSR1", [] { ::raise(SIGUSR1); }},
      {"SIGALRM", [] { ::raise(SIGALRM); }}, {"SIGXFSZ", [] { ::raise(SIGXFSZ); }},
      {"SIGSEGV", [] { ::raise(SIGSEGV); }}, {"terminate", [] { std::terminate(); }},
  };
  std::string folder = (std::filesystem::temp_directory_path() / "radview-signals.XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string file = folder + "/.picture.png.abcdef";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const int status = inChild(pty, {[&](PosixTerminal&) {
                                       const int fd =
                                           ::open(file.c_str(), O_CREAT | O_WRONLY, 0600);
                                       if (fd < 0 || !keepForRemovalAtEnd(file.c_str()))
                                         ::_exit(91);
                                       c.end();
                                       ::_exit(42);
                                     },
                                     InterruptSignal::Ends});
    // A sanitizer build reports the fault and exits with its own code instead of the signal.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "status " << status;
    struct stat left {};
    EXPECT_NE(::stat(file.c_str(), &left), 0) << "the temporary file is still there";
    ::unlink(file.c_str());
  }
  ::rmdir(folder.c_str());
}

// The state letter of a process in /proc (R, S, T for stopped, ...); 0 when it is gone.
char stateOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  const char* close = read ? std::strrchr(line, ')') : nullptr;
  return close != nullptr && close[1] == ' ' ? close[2] : 0;
}

// Until the process is stopped (or no longer is, with `stopped` false); false after kPatience.
bool waitUntilStopped(pid_t pid, bool stopped = true) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if ((stateOf(pid) == 'T') == stopped) return true;
    ::usleep(2000);
  }
  return false;
}

// The program as a shell with job control runs it: a session of its own with the
// pseudo-terminal as its controlling terminal, and the program in a process group of its own,
// in the terminal's foreground (a process group that a stop really stops: the shell, its
// parent, is in the same session). The program has the terminal in raw mode and the handlers
// installed, with `cleanup` as its screen cleanup, and runs `body`; the shell moves the
// terminal's foreground to itself ('b', the program in the background) and back ('f') when
// told, and ends with the program's end.
class Job {
 public:
  Job(const Pty& pty, const std::function<void(PosixTerminal&)>& body,
      std::string_view cleanup = {}) {
    int reports[2], commands[2], pids[2];
    if (::pipe(reports) != 0 || ::pipe(commands) != 0 || ::pipe(pids) != 0) return;
    shell_ = ::fork();
    if (shell_ == 0) {
      ::close(reports[0]);
      ::close(commands[1]);
      ::close(pids[0]);
      gReport = reports[1];
      runShell(pty, body, cleanup, commands[0], pids[1]);
    }
    ::close(reports[1]);
    ::close(commands[0]);
    ::close(pids[1]);
    reports_ = reports[0];
    commands_ = commands[1];
    pid_t program = 0;
    pollfd ready{pids[0], POLLIN, 0};
    if (::poll(&ready, 1, 10'000) == 1 &&
        ::read(pids[0], &program, sizeof program) == sizeof program) {
      program_ = program;
    }
    ::close(pids[0]);
  }
  ~Job() {
    if (shell_ > 0 && !finished_) {
      ::kill(shell_, SIGKILL);
      if (program_ > 0) ::kill(program_, SIGKILL);
      ::waitpid(shell_, nullptr, 0);
    }
    if (reports_ >= 0) ::close(reports_);
    if (commands_ >= 0) ::close(commands_);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  pid_t program() const { return program_; }
  char nextReport() const { return reportFrom(reports_); }
  void tell(char command) const {
    ASSERT_EQ(::write(commands_, &command, 1), 1);
    ASSERT_EQ(nextReport(), command) << "the shell did not do " << command;
  }
  // The program's end as the shell saw it: its exit code, or 100 + the signal that ended it.
  int finish() {
    finished_ = true;
    ::close(commands_);
    commands_ = -1;
    int status = 0;
    ::waitpid(shell_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] static void runShell(const Pty& pty, const std::function<void(PosixTerminal&)>& body,
                                    std::string_view cleanup, int commands, int pids) {
    if (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0) ::_exit(91);
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t program = ::fork();
    if (program == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTTOU, SIG_DFL);
      for (int i = 0; i < 5000 && ::tcgetpgrp(pty.slave) != ::getpgrp(); ++i) ::usleep(1000);
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      {
        PosixTerminal terminal({pty.slave, pty.slave, pty.slavePath.c_str()});
        const SignalHandlers handlers(terminal, InterruptSignal::Ignored);
        terminal.setScreenCleanup(cleanup);
        report(terminal.inRawMode() ? 'r' : 'c');
        body(terminal);
      }
      ::_exit(0);
    }
    ::setpgid(program, program);
    ::tcsetpgrp(pty.slave, program);
    if (::write(pids, &program, sizeof program) != sizeof program) ::_exit(92);
    for (;;) {
      pollfd ready{commands, POLLIN, 0};
      if (::poll(&ready, 1, 20) == 1) {
        char command = 0;
        if (::read(commands, &command, 1) == 1) {
          ::tcsetpgrp(pty.slave, command == 'b' ? ::getpgrp() : program);
          report(command);
        }
      }
      int status = 0;
      if (::waitpid(program, &status, WNOHANG) == program) {
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
      }
    }
  }

  pid_t shell_ = -1;
  pid_t program_ = -1;
  int reports_ = -1;
  int commands_ = -1;
  bool finished_ = false;
};

// Reports 's', then waits to be told that it was continued, and reports '1' (told once, the
// terminal raw again), '2' (told twice in a row) or 'c' (told once, the terminal not raw);
// `times` over.
void reportResumes(PosixTerminal& terminal, int times, const Pty& pty) {
  report('s');
  for (int i = 0; i < times; ++i) {
    while (!terminal.takeResumed()) ::pause();
    if (terminal.takeResumed()) {
      report('2');
    } else {
      report(isRaw(pty.settings()) ? '1' : 'c');
    }
  }
}

// SIGTSTP gives the terminal back, picture and all, and stops the process; SIGCONT takes the
// terminal again, and the program learns that it was continued. A SIGSTOP, which no handler
// sees, finds the terminal set to the shell's own mode on its continue, and takes it again too.
TEST(SignalHandlers, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
  constexpr std::string_view kCleanup = "\033[H\033[2J";
  for (int stop : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(signalName(stop));
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.settings();
    Job job(
        pty, [&](PosixTerminal& terminal) { reportResumes(terminal, 1, pty); }, kCleanup);
    ASSERT_GT(job.program(), 0);
    ASSERT_EQ(job.nextReport(), 'r');
    ASSERT_EQ(job.nextReport(), 's');
    pty.screenOutput();
    ::kill(job.program(), stop);
    ASSERT_TRUE(waitUntilStopped(job.program()));
    if (stop == SIGTSTP) {
      expectSameSettings(before, pty.settings());
      EXPECT_EQ(pty.screenOutput(), std::string(kCleanup) + std::string(kGiveBack));
    } else {
      EXPECT_TRUE(isRaw(pty.settings()));
      // As the shell leaves the terminal when it takes it back.
      ::tcsetattr(pty.slave, TCSANOW, &before);
    }
    ::kill(job.program(), SIGCONT);
    EXPECT_EQ(job.nextReport(), '1') << "continued: said once, the terminal taken again";
    EXPECT_EQ(job.finish(), 0);
    expectSameSettings(before, pty.settings());
  }
}

// Continued in the background (`bg`), the program leaves the terminal to the shell: that
// continue takes nothing; the one that comes with `fg` takes it again.
TEST(SignalHandlers, InTheBackgroundTheTerminalStaysTheShells) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.settings();
  Job job(pty, [&](PosixTerminal& terminal) { reportResumes(terminal, 2, pty); });
  ASSERT_GT(job.program(), 0);
  ASSERT_EQ(job.nextReport(), 'r');
  ASSERT_EQ(job.nextReport(), 's');
  ::kill(job.program(), SIGTSTP);
  ASSERT_TRUE(waitUntilStopped(job.program()));
  job.tell('b');
  ::kill(job.program(), SIGCONT);
  ASSERT_TRUE(waitUntilStopped(job.program(), false));
  ::kill(job.program(), SIGCONT);
  // Long enough for a take that should not happen to show.
  ::usleep(300'000);
  expectSameSettings(before, pty.settings());
  job.tell('f');
  ::kill(job.program(), SIGCONT);
  EXPECT_EQ(job.nextReport(), '1') << "taken again in the foreground";
  // A stop while in the background gives nothing back, and nothing is taken there either.
  job.tell('b');
  ::tcsetattr(pty.slave, TCSANOW, &before);
  ::kill(job.program(), SIGTSTP);
  ASSERT_TRUE(waitUntilStopped(job.program()));
  job.tell('f');
  ::kill(job.program(), SIGCONT);
  EXPECT_EQ(job.nextReport(), '1');
  EXPECT_EQ(job.finish(), 0);
  expectSameSettings(before, pty.settings());
}

// Ctrl-Z read as a key stops the program only where a shell can continue it: in the
// foreground of its controlling terminal.
TEST(SignalHandlers, SuspendStopsOnlyInTheForegroundOfAControllingTerminal) {
  const auto suspends = [](PosixTerminal& terminal) {
    report('s');
    terminal.suspend();
    report(terminal.takeResumed() ? 'R' : 'N');
  };
  {
    SCOPED_TRACE("controlling terminal");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    Job job(pty, suspends);
    ASSERT_GT(job.program(), 0);
    ASSERT_EQ(job.nextReport(), 'r');
    ASSERT_EQ(job.nextReport(), 's');
    ASSERT_TRUE(waitUntilStopped(job.program()));
    EXPECT_FALSE(isRaw(pty.settings()));
    ::kill(job.program(), SIGCONT);
    EXPECT_EQ(job.nextReport(), 'R');
    EXPECT_EQ(job.finish(), 0);
  }
  {
    SCOPED_TRACE("no controlling terminal");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const int status = inChild(pty, {[&](PosixTerminal& terminal) {
                                 terminal.suspend();
                                 ::_exit(terminal.takeResumed() ? 1 : 0);
                               }});
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// Ctrl-C read as a key ends the command line as the signal does; ignored at the start, the
// signal ends nothing and the status is still the interrupt's.
TEST(SignalHandlers, EndByInterruptEndsBySigintOrGivesItsStatus) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored at the start" : "default at the start");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.settings();
    struct sigaction ignore {};
    struct sigaction saved {};
    ignore.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &saved);
    const int status =
        inChild(pty, {[](PosixTerminal&) { ::_exit(endByInterrupt()); }, InterruptSignal::Ends});
    ::sigaction(SIGINT, &saved, nullptr);
    if (ignored) {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGINT);
      expectSameSettings(before, pty.settings());
    }
  }
}

}  // namespace
}  // namespace radview
