/*
 * Tests PosixTerminal on real descriptors: a pseudo-terminal, whose slave side it works on while
 * the test types and reads on the master side, and pipes or a file where input or output is
 * redirected. Terminal settings are taken before construction, since building the terminal can
 * switch it to raw mode, and compared once it has been given back. Reading the screen output uses
 * it up, so a check sees just what has arrived since the one before.
 */
#include "platform/posix_terminal.h"

#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/terminal/pty.h"
#include "tests/support/pipe.h"

namespace radview {
namespace {

using testing::expectSameSettings;
using testing::Pipe;
using testing::Pty;
using namespace std::chrono_literals;

// ESC 7 saves the cursor, ESC [ r resets the scrolling margins, which also moves the cursor home,
// and ESC 8 puts it back; without that pair the cursor would jump. The rest sets the default
// cursor shape and shows the cursor. An octal escape takes at most three digits, so \0337 is ESC
// followed by the character 7.
constexpr std::string_view kGiveBack = "\0337\033[r\0338\033[0 q\033[?25h";

// Input and output share the slave descriptor, and the screen is named by its path. The Pty owns
// and closes that descriptor, so declare it before the terminal, which is then destroyed first.
PosixTerminal::Descriptors onPty(const Pty& pty) {
  return {pty.slave, pty.slave, pty.slavePath.c_str()};
}

TEST(PosixTerminal, RawModeOnTheConsoleAndGivenBackExactly) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  // A cooked terminal to begin with, as a shell leaves it.
  ASSERT_TRUE(before.c_lflag & ICANON);
  ASSERT_TRUE(before.c_lflag & ECHO);
  {
    // The inner block ends the terminal's life, so the comparison after it runs once the
    // destructor has done its work.
    PosixTerminal terminal(onPty(pty));
    EXPECT_TRUE(terminal.inRawMode());
    termios raw = pty.settings();
    // Each cleared flag frees some keys: ISIG Ctrl-C and Ctrl-Z, IEXTEN Ctrl-V, IXON Ctrl-S, and
    // ICRNL keeps Enter a CR instead of a newline.
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_FALSE(raw.c_lflag & ISIG);
    EXPECT_FALSE(raw.c_lflag & IEXTEN);
    EXPECT_FALSE(raw.c_iflag & IXON);
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    // With both at zero, a non-canonical read returns at once, even when nothing has been typed.
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    // Output processing is left alone.
    EXPECT_EQ(raw.c_oflag, before.c_oflag);

    terminal.restore();
    expectSameSettings(before, pty.settings());
    // Twice is the same as once: the settings stay, the give-back bytes are just repeated.
    terminal.restore();
    expectSameSettings(before, pty.settings());
    // Read while the terminal still lives, so the destructor adds nothing here: two restores, two
    // copies.
    EXPECT_EQ(pty.screenOutput(), std::string(kGiveBack) + std::string(kGiveBack));
  }
  // The destructor gives the terminal back too.
  expectSameSettings(before, pty.settings());
}

TEST(PosixTerminal, DestructorAloneGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  { PosixTerminal terminal(onPty(pty)); }
  // The Pty holds its own slave descriptor open, so the settings can still be read after the
  // terminal is gone.
  expectSameSettings(before, pty.settings());
  // Exact equality also shows that construction writes nothing to the screen.
  EXPECT_EQ(pty.screenOutput(), kGiveBack);
}

TEST(PosixTerminal, KeysArriveAsBytesWithoutWaiting) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(onPty(pty));
  EXPECT_TRUE(terminal.inputIsConsole());
  EXPECT_TRUE(terminal.outputIsConsole());
  EXPECT_TRUE(terminal.hasScreen());

  // Nothing has been typed yet, so a read that waited would hang here.
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);
  // Enter stays CR, Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-V and DEL are plain bytes, and
  // nothing is echoed.
  const std::string typed = "a\r\x03\x1a\x1c\x13\x16\x7f\xe9";
  pty.type(typed);
  terminal.waitForInput(1000ms);
  std::string read;
  // The bytes may arrive in pieces, so an empty read waits briefly and tries again. The limit
  // keeps a lost byte from looping forever: nine good reads leave 91 waits of 10 ms, about a
  // second.
  for (int attempt = 0; attempt < 100 && read.size() < typed.size(); ++attempt) {
    int byte = terminal.readByte();
    if (byte == Terminal::kNone) {
      terminal.waitForInput(10ms);
      continue;
    }
    // kNone was dealt with above, so a negative value here is the end of input, which the cast
    // below would turn into an ordinary byte. The last byte typed, 0xE9, must come as 233 and not
    // as a negative char.
    ASSERT_GE(byte, 0);
    read.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(read, typed);
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);
  EXPECT_EQ(pty.screenOutput(), "");
}

TEST(PosixTerminal, WaitForInputReturnsAfterTheTimeoutWhenNothingComes) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(onPty(pty));
  terminal.waitForInput(1ms);
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);
}

// A signal handled meanwhile ends the wait, so that the keyboard looks at once after a stop
// and a continue, rather than after the rest of the wait.
TEST(PosixTerminal, ASignalEndsTheWaitForInput) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(onPty(pty));
  struct sigaction handler {};
  struct sigaction before {};
  // An empty handler, not SIG_IGN, because an ignored signal does not interrupt a system call.
  handler.sa_handler = [](int) {};
  sigemptyset(&handler.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &handler, &before), 0);
  // The signal is aimed at this thread; one sent to the whole process could be handled on the
  // signalling thread and leave the wait undisturbed.
  const pthread_t waiter = ::pthread_self();
  std::thread signaller([waiter] {
    // Gives the main thread time to enter the wait, so that the signal arrives during it.
    std::this_thread::sleep_for(100ms);
    ::pthread_kill(waiter, SIGUSR1);
  });
  const auto start = std::chrono::steady_clock::now();
  terminal.waitForInput(30s);
  const auto waited = std::chrono::steady_clock::now() - start;
  // Joined before the old handler is put back, since a signal arriving later would meet the
  // default action of SIGUSR1, which ends the process.
  signaller.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  // The signal comes after about 0.1 s and the full wait is 30 s, so this limit allows for a slow
  // machine and still catches a wait that was not cut short.
  EXPECT_LT(waited, 15s);
}

TEST(PosixTerminal, EraseCharacterIsTheTerminalsOwn) {
  struct Case {
    cc_t verase;
    unsigned char expected;
  };
  const Case cases[] = {
      {127, 127},  // the usual Unix Backspace
      {8, 8},      // Ctrl-H terminals
      {0, 127},    // erase disabled: the usual one
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    termios settings = pty.settings();
    settings.c_cc[VERASE] = c.verase;
    ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &settings), 0);
    PosixTerminal terminal(onPty(pty));
    // The cast prints the value as a number; cc_t is a character type.
    EXPECT_EQ(terminal.eraseCharacter(), c.expected) << "VERASE " << int(c.verase);
  }
}

TEST(PosixTerminal, SizeFromTheTerminalOrTheDefault) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  winsize size{};
  // Both values differ from the default of 80 by 25, so falling back to it cannot pass for reading
  // the size.
  size.ws_col = 132;
  size.ws_row = 43;
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &size), 0);
  PosixTerminal sized(onPty(pty));
  EXPECT_EQ(sized.columns(), 132);
  EXPECT_EQ(sized.rows(), 43);

  Pipe in, out;
  PosixTerminal none({in.read, out.write, ""});
  EXPECT_FALSE(none.hasScreen());
  EXPECT_EQ(none.columns(), 80);
  EXPECT_EQ(none.rows(), 25);
}

TEST(PosixTerminal, NoScreenWhenTheScreenPathIsNoTerminal) {
  Pipe in, out;
  // /dev/null opens like any file but is no terminal. The calls below have nothing to show; they
  // need only return.
  PosixTerminal terminal({in.read, out.write, "/dev/null"});
  EXPECT_FALSE(terminal.hasScreen());
  terminal.writeScreen("ignored");
  terminal.restore();
}

TEST(PosixTerminal, ScreenMirrorWorksWithRedirectedInputAndOutput) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.settings();
  Pipe in, out;
  PosixTerminal terminal({in.read, out.write, pty.slavePath.c_str()});
  EXPECT_FALSE(terminal.inputIsConsole());
  EXPECT_FALSE(terminal.outputIsConsole());
  EXPECT_TRUE(terminal.hasScreen());
  // The terminal is not made raw when keys do not come from it.
  EXPECT_FALSE(terminal.inRawMode());
  expectSameSettings(before, pty.settings());
  // Output processing is still on in this cooked terminal, but the text has no newline for it to
  // expand, so the bytes arrive unchanged.
  terminal.writeScreen("\033[2JArchivo");
  EXPECT_EQ(pty.screenOutput(), "\033[2JArchivo");
}

TEST(PosixTerminal, RedirectedInputFromAPipeNeverWaitsAndEnds) {
  Pipe in, out;
  PosixTerminal terminal({in.read, out.write, ""});
  // The write end is still open, so an empty pipe means nothing yet, not the end.
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);
  ASSERT_EQ(::write(in.write, "ab\n", 3), 3);
  EXPECT_EQ(terminal.readByte(), 'a');
  EXPECT_EQ(terminal.readByte(), 'b');
  EXPECT_EQ(terminal.readByte(), '\n');
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);
  ASSERT_EQ(::write(in.write, "\x7f", 1), 1);
  // The byte already in the pipe outlives the close: it is delivered first, and only then does the
  // end show, and keeps showing.
  in.closeWrite();
  EXPECT_EQ(terminal.readByte(), 0x7f);
  EXPECT_EQ(terminal.readByte(), Terminal::kExhausted);
  EXPECT_EQ(terminal.readByte(), Terminal::kExhausted);
  // An ended input does not make anyone wait.
  terminal.waitForInput(60'000ms);
}

TEST(PosixTerminal, TheInputDescriptorIsGivenOnlyWhileAPollOfItTellsTheTruth) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal console(onPty(pty));
  EXPECT_EQ(console.inputHandle(), pty.slave);

  Pipe in, out;
  PosixTerminal redirected({in.read, out.write, ""});
  EXPECT_EQ(redirected.inputHandle(), in.read);
  ASSERT_EQ(::write(in.write, "ab", 2), 2);
  // Reading a also takes b out of the pipe. A poll of the pipe would now sleep although a byte is
  // ready, so the handle is withheld until b has been read.
  EXPECT_EQ(redirected.readByte(), 'a');
  EXPECT_EQ(redirected.inputHandle(), -1) << "b is read ahead, and the pipe is empty";
  EXPECT_EQ(redirected.readByte(), 'b');
  EXPECT_EQ(redirected.inputHandle(), in.read);
  in.closeWrite();
  EXPECT_EQ(redirected.readByte(), Terminal::kExhausted);
  // A pipe whose writer has gone polls as ready every time, so a caller still polling it would
  // spin.
  EXPECT_EQ(redirected.inputHandle(), -1) << "ended";
}

TEST(PosixTerminal, RedirectedInputFromAFileLongerThanOneBlock) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string content;
  for (int i = 0; i < 10'000; ++i) content.push_back(static_cast<char>('0' + i % 10));
  ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), file), content.size());
  // The terminal reads the descriptor beneath the stream, so the bytes must leave the stdio buffer
  // and the file offset must return to the start.
  std::fflush(file);
  std::rewind(file);
  Pipe out;
  PosixTerminal terminal({fileno(file), out.write, ""});
  EXPECT_FALSE(terminal.inputIsConsole());
  std::string read;
  // Any negative value ends the loop, kNone included; the check for kExhausted afterwards tells
  // the two apart.
  for (int byte = terminal.readByte(); byte >= 0; byte = terminal.readByte()) {
    read.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(read, content);
  EXPECT_EQ(terminal.readByte(), Terminal::kExhausted);
  std::fclose(file);
}

TEST(PosixTerminal, WritesArriveWholeThroughAFullTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(onPty(pty));
  // Drains anything already on the screen, so that the reader collects only the big text.
  pty.screenOutput(1ms);
  // Far more than a pseudo-terminal holds, so that writes are partial until the user's side
  // has read.
  std::string big;
  for (int i = 0; i < 200'000; ++i) big.push_back(static_cast<char>('A' + i % 26));
  std::string seen;
  // The reader has to run alongside the write, which cannot finish until the master side is
  // emptied. It stops after 500 ms of silence, so that must outlast any pause between chunks,
  // including the one before the first.
  std::thread reader([&] { seen = pty.screenOutput(500ms); });
  terminal.writeScreen(big);
  reader.join();
  EXPECT_EQ(seen.size(), big.size());
  // Compared as a bool so that a failure does not print two texts of 200,000 characters.
  EXPECT_TRUE(seen == big);
}

TEST(PosixTerminal, StandardOutputGoesToItsOwnDescriptor) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  Pipe in, out;
  PosixTerminal terminal({in.read, out.write, pty.slavePath.c_str()});
  terminal.writeStandardOutput("\r\nFile not found");
  char got[64] = {};
  // Two bytes for CR LF and 14 for the text make 16.
  ASSERT_EQ(::read(out.read, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "\r\nFile not found");
  EXPECT_EQ(pty.screenOutput(), "");
}

// A picture left on the screen is taken off before anything else is given back, once; the
// bytes are the ones set last, and bytes too long to keep set nothing.
TEST(PosixTerminal, ScreenCleanupComesFirstAndOnce) {
  const std::string longest(Terminal::kScreenCleanupBytes, 'x');
  // The column firstRestore holds what must precede the first give-back. Setting replaces what was
  // set before, even when the new bytes are too long: the last row loses its earlier sequence as
  // well.
  const struct {
    const char* name;
    std::vector<std::string> set;
    std::string firstRestore;
  } cases[] = {
      {"nothing set", {}, ""},
      {"set", {"\033[H\033[2J"}, "\033[H\033[2J"},
      {"set again", {"first", "second"}, "second"},
      {"set, then emptied", {"\033[2J", ""}, ""},
      {"as long as it may be", {longest}, longest},
      {"one byte too long", {"\033[2J", longest + "y"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    PosixTerminal terminal(onPty(pty));
    for (const std::string& bytes : c.set) terminal.setScreenCleanup(bytes);
    terminal.restore();
    terminal.restore();
    // Two restores but one cleanup: "set again" gives "second" and then the give-back bytes twice.
    EXPECT_EQ(pty.screenOutput(), c.firstRestore + std::string(kGiveBack) + std::string(kGiveBack));
  }
}

// The pixel fields of the window size, read when asked, so that a resize counts.
TEST(PosixTerminal, WindowSizeInPixelsAsTheSystemHasItNow) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 40;
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &size), 0);
  PosixTerminal terminal(onPty(pty));
  Terminal::WindowSize got = terminal.windowSize();
  EXPECT_EQ(got.rows, 40);
  EXPECT_EQ(got.columns, 100);
  EXPECT_EQ(got.pixelWidth, 0);
  EXPECT_EQ(got.pixelHeight, 0);

  size.ws_xpixel = 1000;
  size.ws_ypixel = 800;
  // Changed from 100 after the terminal was built, so a size remembered from construction would
  // fail.
  size.ws_col = 125;
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &size), 0);
  got = terminal.windowSize();
  EXPECT_EQ(got.columns, 125);
  EXPECT_EQ(got.pixelWidth, 1000);
  EXPECT_EQ(got.pixelHeight, 800);

  Pipe in, out;
  PosixTerminal none({in.read, out.write, ""});
  got = none.windowSize();
  EXPECT_EQ(got.rows, 25);
  EXPECT_EQ(got.columns, 80);
  EXPECT_EQ(got.pixelWidth, 0);
}

// Queries may go to the screen only when its answers come back on standard input, unechoed,
// and standard output is the same terminal.
TEST(PosixTerminal, AnswersOnInputOnlyWhenAllThreeAreOneRawTerminal) {
  Pty pty, other;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(other.ok());
  Pipe in, out;
  // Each row after the first changes just one of the three descriptors, so a failure points to the
  // one that was not checked.
  const struct {
    const char* name;
    PosixTerminal::Descriptors descriptors;
    bool answers;
  } cases[] = {
      {"one terminal", onPty(pty), true},
      {"output redirected", {pty.slave, out.write, pty.slavePath.c_str()}, false},
      {"output another terminal", {pty.slave, other.slave, pty.slavePath.c_str()}, false},
      {"input redirected", {in.read, pty.slave, pty.slavePath.c_str()}, false},
      {"the screen another terminal", {pty.slave, pty.slave, other.slavePath.c_str()}, false},
      {"no screen", {pty.slave, pty.slave, ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroyed at the end of each round, so the shared pseudo-terminal is given back before the
    // next row uses it.
    PosixTerminal terminal(c.descriptors);
    EXPECT_EQ(terminal.answersOnInput(), c.answers);
  }
}

}  // namespace
}  // namespace radview
