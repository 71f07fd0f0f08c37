#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "console/escape_sequences.h"
#include "platform/posix_write_all.h"

namespace radview {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
constexpr unsigned char kDefaultErase = 127;

// Returns whether two descriptors of terminals lead to the same one: the same device, or both
// the controlling terminal (the screen is opened as /dev/tty, a device of its own that stands
// for the controlling terminal).
bool sameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  if (::fstat(a, &first) != 0 || ::fstat(b, &second) != 0) return false;
  if (first.st_rdev == second.st_rdev) return true;
  const pid_t session = ::getsid(0);
  return session >= 0 && ::tcgetsid(a) == session && ::tcgetsid(b) == session;
}

int retryPoll(pollfd* fds, nfds_t count, int timeoutMs) {
  int result;
  do {
    result = ::poll(fds, count, timeoutMs);
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

struct PosixTerminal::State {
  int input = 0;
  int output = 1;
  int screen = -1;  // our own descriptor of the controlling terminal, or -1
  bool inputConsole = false;
  bool outputConsole = false;
  int columns = kDefaultColumns;
  int rows = kDefaultRows;
  unsigned char erase = kDefaultErase;

  bool raw = false;
  termios saved{};
  termios rawSettings{};
  std::atomic<bool> resumed{false};

  // Written by restore() first; the size is published after the bytes, so that a signal
  // handler never sees a half-copied sequence.
  std::array<char, kScreenCleanupBytes> cleanup{};
  std::atomic<std::size_t> cleanupSize{0};
  static_assert(std::atomic<std::size_t>::is_always_lock_free, "read from signal handlers");

  // Redirected standard input, read ahead in blocks once poll() says bytes are there.
  std::array<unsigned char, 4096> buffer{};
  std::size_t bufferStart = 0;
  std::size_t bufferEnd = 0;
  bool exhausted = false;

  bool buffered() const { return bufferStart < bufferEnd; }

  // Reads the size from the first descriptor that is a terminal.
  void readSize() {
    winsize size{};
    if (querySize(size)) {
      columns = size.ws_col;
      rows = size.ws_row;
    }
  }

  // Returns the size of the first descriptor that is a terminal.
  bool querySize(winsize& size) const {
    for (int fd : {screen, output, input}) {
      if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return true;
      }
    }
    return false;
  }

  void readErase() {
    termios settings{};
    for (int fd : {input, screen}) {
      if (fd >= 0 && ::isatty(fd) && ::tcgetattr(fd, &settings) == 0) {
        cc_t value = settings.c_cc[VERASE];
        // _POSIX_VDISABLE (0 on Linux) means the terminal has no erase character.
        if (value != 0) erase = value;
        return;
      }
    }
  }

  void enterRawMode() {
    if (!inputConsole || ::tcgetattr(input, &saved) != 0) return;
    termios settings = saved;
    // Every key arrives as its byte: no echo, no line editing, Ctrl-C, Ctrl-Z and Ctrl-\ as
    // keys rather than signals, Ctrl-S/Ctrl-Q and Ctrl-V/Ctrl-O as keys, Enter as CR, 8-bit
    // bytes intact. Output processing stays as it was, so reports keep their line breaks.
    settings.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    settings.c_iflag &=
        static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | PARMRK));
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    // TCSANOW rather than TCSAFLUSH: keys typed while the program starts are kept.
    if (::tcsetattr(input, TCSANOW, &settings) == 0) {
      raw = true;
      rawSettings = settings;
    }
  }

  // The controlling terminal, as far as the program holds it; -1 when there is none.
  int controllingTerminal() const {
    if (screen >= 0) return screen;
    if (inputConsole) return input;
    return outputConsole ? output : -1;
  }

  int readRedirected() {
    if (buffered()) return buffer[bufferStart++];
    if (exhausted) return kExhausted;
    pollfd ready{input, POLLIN, 0};
    if (retryPoll(&ready, 1, 0) <= 0) return kNone;
    ssize_t count;
    do {
      count = ::read(input, buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return kNone;
      exhausted = true;  // an unreadable input ends like an empty one
      return kExhausted;
    }
    if (count == 0) {
      exhausted = true;
      return kExhausted;
    }
    bufferStart = 0;
    bufferEnd = static_cast<std::size_t>(count);
    return buffer[bufferStart++];
  }

  int readConsole() {
    // Raw mode makes a read return at once; should the settings not have taken, the poll keeps
    // a read of a line-buffered terminal from waiting for a whole line.
    if (!raw) {
      pollfd ready{input, POLLIN, 0};
      if (retryPoll(&ready, 1, 0) <= 0) return kNone;
    }
    unsigned char byte;
    ssize_t count;
    do {
      count = ::read(input, &byte, 1);
    } while (count < 0 && errno == EINTR);
    // With VMIN and VTIME 0 a read without a waiting byte returns 0 at once.
    return count == 1 ? byte : kNone;
  }
};

PosixTerminal::PosixTerminal() : PosixTerminal(Descriptors{}) {}

PosixTerminal::PosixTerminal(const Descriptors& descriptors) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.input = descriptors.input;
  s.output = descriptors.output;
  s.inputConsole = ::isatty(s.input) == 1;
  s.outputConsole = ::isatty(s.output) == 1;
  if (descriptors.screenPath != nullptr && descriptors.screenPath[0] != '\0') {
    int fd;
    do {
      fd = ::open(descriptors.screenPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && ::isatty(fd) != 1) {
      ::close(fd);
      fd = -1;
    }
    s.screen = fd;
  }
  s.readSize();
  s.readErase();
  s.enterRawMode();
}

PosixTerminal::~PosixTerminal() {
  restore();
  if (state_->screen >= 0) ::close(state_->screen);
}

bool PosixTerminal::inputIsConsole() const {
  return state_->inputConsole;
}
bool PosixTerminal::outputIsConsole() const {
  return state_->outputConsole;
}
bool PosixTerminal::hasScreen() const {
  return state_->screen >= 0;
}
int PosixTerminal::columns() const {
  return state_->columns;
}
int PosixTerminal::rows() const {
  return state_->rows;
}
unsigned char PosixTerminal::eraseCharacter() const {
  return state_->erase;
}
bool PosixTerminal::inRawMode() const {
  return state_->raw;
}

void PosixTerminal::writeScreen(std::string_view bytes) {
  if (state_->screen >= 0) writeAll(state_->screen, bytes);
}

Terminal::WindowSize PosixTerminal::windowSize() const {
  const State& s = *state_;
  winsize size{};
  if (!s.querySize(size)) return {s.rows, s.columns, 0, 0};
  return {size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
}

bool PosixTerminal::answersOnInput() const {
  const State& s = *state_;
  if (!s.inputConsole || !s.outputConsole || s.screen < 0 || !s.raw) return false;
  return sameTerminal(s.input, s.screen) && sameTerminal(s.output, s.screen);
}

void PosixTerminal::setScreenCleanup(std::string_view bytes) {
  State& s = *state_;
  // A signal's end that came between the stores would write no cleanup, or half of the new
  // one: signals wait until it is in place.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  s.cleanupSize.store(0);
  if (bytes.size() <= s.cleanup.size()) {
    std::copy(bytes.begin(), bytes.end(), s.cleanup.begin());
    s.cleanupSize.store(bytes.size());
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void PosixTerminal::writeStandardOutput(std::string_view bytes) {
  // A reader that has gone makes this a failed write, not an end by SIGPIPE: the signal is
  // blocked meanwhile, and the one the write raised is consumed before it is unblocked.
  sigset_t pipe, before;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &before);
  sigset_t pending;
  sigemptyset(&pending);
  const bool pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  writeAll(state_->output, bytes);
  sigemptyset(&pending);
  if (!pendingBefore && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
    const timespec now{0, 0};
    while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

int PosixTerminal::readByte() {
  return state_->inputConsole ? state_->readConsole() : state_->readRedirected();
}

void PosixTerminal::waitForInput(std::chrono::milliseconds timeout) {
  State& s = *state_;
  if (!s.inputConsole && (s.buffered() || s.exhausted)) return;
  pollfd ready{s.input, POLLIN, 0};
  auto ms = timeout.count();
  // Not retried after a signal: after a stop the caller is to look at once (takeResumed).
  ::poll(&ready, 1, ms < 0 ? 0 : static_cast<int>(ms > 60'000 ? 60'000 : ms));
}

InputHandle PosixTerminal::inputHandle() const {
  const State& s = *state_;
  if (!s.inputConsole && (s.buffered() || s.exhausted)) return kNoInputHandle;
  return s.input;
}

void PosixTerminal::restore() noexcept {
  // Only tcsetattr and write: this also runs from signal handlers.
  State& s = *state_;
  const std::size_t cleanup = s.cleanupSize.exchange(0);
  if (cleanup > 0 && s.screen >= 0) writeAll(s.screen, std::string_view(s.cleanup.data(), cleanup));
  if (s.raw) ::tcsetattr(s.input, TCSANOW, &s.saved);
  if (s.screen >= 0) writeAll(s.screen, escape::kGiveBack);
}

bool PosixTerminal::inBackground() const noexcept {
  const int terminal = state_->controllingTerminal();
  if (terminal < 0) return false;
  // -1: a terminal that is not the process's controlling one, which has no foreground for it.
  const pid_t foreground = ::tcgetpgrp(terminal);
  return foreground >= 0 && foreground != ::getpgrp();
}

void PosixTerminal::resume() noexcept {
  State& s = *state_;
  if (inBackground()) return;
  if (s.raw) ::tcsetattr(s.input, TCSANOW, &s.rawSettings);
  s.resumed.store(true);
}

bool PosixTerminal::takeResumed() {
  return state_->resumed.exchange(false);
}

void PosixTerminal::suspend() {
  const int terminal = state_->controllingTerminal();
  if (terminal >= 0 && ::tcgetpgrp(terminal) == ::getpgrp()) ::raise(SIGTSTP);
}

}  // namespace radview
