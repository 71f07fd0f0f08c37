#include "ends/termination.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_terminal.h"

namespace radview {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::FakeDisplay;
using testing::FakeFileSystem;
using testing::FakeTerminal;

constexpr CallSite kSite{0x1A2B, 0x00FF};
const std::string kKeyWait = "\r\nHit any key to return to system\r\n";

// The fake terminal, with keys that arrive while the program sleeps on it: each wait for input
// lets the next batch of `arrivals` be typed, as a user types while the program waits.
class LiveTerminal final : public Terminal {
 public:
  FakeTerminal fake;
  std::deque<std::string> arrivals;

  bool inputIsConsole() const override { return fake.inputIsConsole(); }
  bool outputIsConsole() const override { return fake.outputIsConsole(); }
  bool hasScreen() const override { return fake.hasScreen(); }
  int columns() const override { return fake.columns(); }
  int rows() const override { return fake.rows(); }
  void writeScreen(std::string_view bytes) override { fake.writeScreen(bytes); }
  void writeStandardOutput(std::string_view bytes) override { fake.writeStandardOutput(bytes); }
  int readByte() override { return fake.readByte(); }
  void waitForInput(std::chrono::milliseconds timeout) override {
    fake.waitForInput(timeout);
    if (!arrivals.empty()) {
      fake.type(arrivals.front());
      arrivals.pop_front();
    }
  }
  unsigned char eraseCharacter() const override { return fake.eraseCharacter(); }
  void restore() noexcept override { fake.restore(); }
};

// The fake window, with keys that arrive while the program sleeps on it.
class LiveDisplay final : public Display {
 public:
  FakeDisplay fake;
  std::deque<KeyPress> arrivals;

  bool open() override { return fake.open(); }
  bool isOpen() const override { return fake.isOpen(); }
  void present(const Picture& picture) override { fake.present(picture); }
  void close() override { fake.close(); }
  std::optional<WindowEvent> pollEvent() override { return fake.pollEvent(); }
  void waitForEvent(std::chrono::milliseconds timeout) override {
    fake.waitForEvent(timeout);
    if (!arrivals.empty()) {
      fake.pressKey(arrivals.front());
      arrivals.pop_front();
    }
  }
};

// A clock whose sleep lets the user type: keys typed during the pause before the key wait.
class TypingClock final : public Clock {
 public:
  explicit TypingClock(LiveTerminal& terminal) : terminal_(terminal) {}
  std::string typedWhileAsleep;
  FakeClock clock;

  TimePoint now() override { return clock.now(); }
  void sleepFor(std::chrono::milliseconds duration) override {
    clock.sleepFor(duration);
    terminal_.fake.type(typedWhileAsleep);
    typedWhileAsleep.clear();
  }

 private:
  LiveTerminal& terminal_;
};

// One listing that every name opens; it tells whether it was closed.
FakeFileSystem oneListing() {
  FakeFileSystem files("NEC\r\n");
  files.anyNameOpensListing = true;
  return files;
}

class Ends : public ::testing::Test {
 protected:
  LiveTerminal terminal;
  LiveDisplay display;
  TypingClock clock{terminal};
  TextScreen textScreen{terminal};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  FakeFileSystem files = oneListing();
  TextFile file{files};
  EndPieces pieces{terminal, textScreen, screen, keyboard, file, clock};

  FakeTerminal& fake() { return terminal.fake; }

  void console(bool input, bool output) {
    fake().inputConsole = input;
    fake().outputConsole = output;
  }

  // The three answers of a run, as the dialogue leaves them, with the cursor on row 4.
  void afterTheQuestions() {
    textScreen.clear();
    textScreen.write("Archivo de entrada:nothere");
    textScreen.lineEnd();
    textScreen.write("Cantidad de valores de Theta computados:? 19");
    textScreen.lineEnd();
    textScreen.write("Diagrama (1)-Horizontal (2)-Vertical:? 2");
    textScreen.lineEnd();
  }
};

TEST(FatalReport, ExactBytes) {
  struct Case {
    std::int16_t code;
    CallSite site;
    std::string expected;
  };
  const Case cases[] = {
      // Two blanks between the module name field and "at".
      {53, kSite, "\r\nFile not found in module RADVIEW  at address 1A2B:00FF\r\n"},
      {64, kSite, "\r\nBad file name in module RADVIEW  at address 1A2B:00FF\r\n"},
      {62, {0, 0}, "\r\nInput past end of file in module RADVIEW  at address 0000:0000\r\n"},
      // Letters in upper case, always four digits on each side.
      {6, {0xABCD, 0xEF01}, "\r\nOverflow in module RADVIEW  at address ABCD:EF01\r\n"},
      {5,
       {0xFFFF, 0x000A},
       "\r\nIllegal function call in module RADVIEW  at address FFFF:000A\r\n"},
      // A code without a message.
      {kUnexpectedFailureCode, kSite,
       "\r\nUnprintable error in module RADVIEW  at address 1A2B:00FF\r\n"},
      {0, kSite, "\r\nUnprintable error in module RADVIEW  at address 1A2B:00FF\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fatalReport(c.code, c.site), c.expected) << "code " << c.code;
  }
}

TEST_F(Ends, FatalReportInATerminalThenTheKeyWait) {
  console(true, true);
  afterTheQuestions();
  fake().type("ab");               // typed before the report: thrown away
  clock.typedWhileAsleep = "cd";   // typed during the pause: thrown away too
  terminal.arrivals = {"e", "f"};  // "e" ends the wait; "f" never has to come
  finishProgram(pieces, Ending::fatal(RuntimeError(53, kSite)));

  EXPECT_EQ(fake().standardOutput,
            "\r\nFile not found in module RADVIEW  at address 1A2B:00FF\r\n" + kKeyWait);
  EXPECT_EQ(clock.clock.slept, 200ms);
  EXPECT_EQ(terminal.arrivals, std::deque<std::string>{"f"});
  EXPECT_TRUE(fake().input.empty());
  EXPECT_EQ(fake().restoreCount, 1);

  // The text model saw the report as the terminal did: an empty row below the last answer,
  // the report, an empty row, the key wait, and the cursor on the row after it.
  EXPECT_EQ(textScreen.rowText(3), "Diagrama (1)-Horizontal (2)-Vertical:? 2");
  EXPECT_EQ(textScreen.rowText(4), "");
  EXPECT_EQ(textScreen.rowText(5), "File not found in module RADVIEW  at address 1A2B:00FF");
  EXPECT_EQ(textScreen.rowText(6), "");
  EXPECT_EQ(textScreen.rowText(7), "Hit any key to return to system");
  EXPECT_EQ(textScreen.cursorRow(), 8);
  EXPECT_EQ(textScreen.cursorColumn(), 1);
}

TEST_F(Ends, NoKeyWaitUnlessInputAndOutputAreBothTheConsole) {
  struct Case {
    bool input, output;
  };
  const Case cases[] = {{false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "input console " << c.input << ", output console " << c.output);
    fake().standardOutput.clear();
    fake().restoreCount = 0;
    fake().input.clear();
    clock.clock.slept = 0ms;
    console(c.input, c.output);
    fake().type("k");
    finishProgram(pieces, Ending::fatal(RuntimeError(64, kSite)));
    // The report goes out all the same; the program ends at once.
    EXPECT_EQ(fake().standardOutput,
              "\r\nBad file name in module RADVIEW  at address 1A2B:00FF\r\n");
    EXPECT_EQ(clock.clock.slept, 0ms);
    EXPECT_EQ(fake().input.size(), 1u) << "a key was read";
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

TEST_F(Ends, ReportToARedirectedOutputLeavesTheTextModelAlone) {
  console(true, false);
  afterTheQuestions();
  finishProgram(pieces, Ending::fatal(RuntimeError(53, kSite)));
  EXPECT_EQ(textScreen.rowText(5), "");
  EXPECT_EQ(textScreen.cursorRow(), 4);
}

TEST_F(Ends, BreakRightAfterTheTypedText) {
  console(true, true);
  textScreen.clear();
  textScreen.write("Archivo de entrada:AB");
  fake().type("zz");  // keys still waiting when Ctrl-C was read
  terminal.arrivals = {"", " "};
  finishProgram(pieces, Ending::userBreak());

  EXPECT_EQ(fake().standardOutput, "*Break*" + kKeyWait);
  EXPECT_EQ(textScreen.rowText(1), "Archivo de entrada:AB*Break*");
  EXPECT_EQ(textScreen.rowText(2), "Hit any key to return to system");
  EXPECT_EQ(textScreen.rowText(3), "");
  EXPECT_EQ(textScreen.cursorRow(), 3);
  EXPECT_TRUE(terminal.arrivals.empty());
  EXPECT_EQ(fake().restoreCount, 1);
}

TEST_F(Ends, BreakWithRedirectedOutputWritesOnlyTheMark) {
  console(true, false);
  textScreen.write("Archivo de entrada:AB");
  fake().type("zz");
  finishProgram(pieces, Ending::userBreak());
  EXPECT_EQ(fake().standardOutput, "*Break*");
  EXPECT_EQ(clock.clock.slept, 0ms);
  // Waiting keys are thrown away before the mark, wait or no wait.
  EXPECT_TRUE(fake().input.empty());
  EXPECT_EQ(fake().restoreCount, 1);
}

// The normal end, and the command line's Ctrl-C before its end by SIGINT.
TEST_F(Ends, NormalAndInterruptEndsWriteNothingAndKeepTheDialogue) {
  for (const Ending& ending : {Ending::normal(), Ending{EndKind::Interrupt}}) {
    SCOPED_TRACE(static_cast<int>(ending.kind));
    console(true, true);
    fake().restoreCount = 0;
    fake().input.clear();
    files.closes = 0;
    afterTheQuestions();
    file.open("DIPOLE.OUT");
    ASSERT_TRUE(file.isOpen());
    fake().type("k");
    finishProgram(pieces, ending);
    EXPECT_EQ(fake().standardOutput, "");
    EXPECT_EQ(clock.clock.slept, 0ms);
    EXPECT_EQ(fake().input.size(), 1u);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(files.closes, 1);
    EXPECT_EQ(textScreen.rowText(1), "Archivo de entrada:nothere");
    EXPECT_EQ(textScreen.cursorRow(), 4);
    EXPECT_EQ(display.fake.closeCount, 0);
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

TEST_F(Ends, EveryEndClosesTheFileLeavesGraphicsAndGivesTheTerminalBack) {
  const Ending endings[] = {Ending::normal(), Ending::userBreak(),
                            Ending::fatal(RuntimeError(6, kSite)), Ending{EndKind::Interrupt}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(static_cast<int>(ending.kind));
    console(true, true);
    fake().restoreCount = 0;
    display.fake.closeCount = 0;
    afterTheQuestions();
    file.open("DIPOLE.OUT");
    screen.clear();
    screen.setMode();
    ASSERT_TRUE(screen.inGraphicsMode());
    ASSERT_TRUE(display.isOpen());
    display.fake.pressKey(plainKey('p'));  // typed before the end: thrown away
    display.arrivals = {plainKey('q')};    // the key of the key wait, typed in the window
    finishProgram(pieces, ending);

    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(screen.inGraphicsMode());
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(display.fake.closeCount, 1);
    // Only the break and fatal ends wait for a key.
    EXPECT_EQ(display.arrivals.empty(),
              ending.kind == EndKind::Break || ending.kind == EndKind::Fatal);
    // Back to the start-up text mode, blank.
    for (int row = 1; row <= textScreen.height(); ++row) {
      EXPECT_EQ(textScreen.rowText(row), "") << "row " << row;
    }
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

TEST_F(Ends, TheWindowShowsThePictureAsTheEndFoundIt) {
  // No key wait, so nothing else presents the picture before the window closes.
  console(true, false);
  screen.clear();
  screen.setMode();
  screen.drawLine(IntPoint{10, 10}, IntPoint{20, 10});
  const Picture drawn = screen.picture();
  finishProgram(pieces, Ending::fatal(RuntimeError(5, kSite)));
  ASSERT_TRUE(display.fake.shown.has_value());
  EXPECT_TRUE(*display.fake.shown == drawn);
  EXPECT_EQ(display.fake.shown->at(15, 10), 15);
  EXPECT_FALSE(display.isOpen());
}

TEST_F(Ends, AFailingStepDoesNotKeepTheTerminalFromComingBack) {
  console(false, false);
  files.closeFailure = ErrorCode::DeviceIoError;
  file.open("DIPOLE.OUT");
  finishProgram(pieces, Ending::fatal(RuntimeError(53, kSite)));
  EXPECT_EQ(files.closes, 1);
  // One report only: the failure of the close is not reported over the first.
  EXPECT_EQ(fake().standardOutput,
            "\r\nFile not found in module RADVIEW  at address 1A2B:00FF\r\n");
  EXPECT_EQ(fake().restoreCount, 1);
}

TEST_F(Ends, AnEndBeforeThePiecesAreBuiltHasTheTerminalAlone) {
  struct Case {
    Ending ending;
    std::string written;
  };
  const Case cases[] = {
      {Ending::fatal(RuntimeError(14, kSite)),
       "\r\nOut of string space in module RADVIEW  at address 1A2B:00FF\r\n"},
      {Ending::userBreak(), "*Break*"},
      {Ending::normal(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    console(true, true);
    fake().standardOutput.clear();
    fake().restoreCount = 0;
    fake().input.clear();
    fake().type("k");
    finishProgram(terminal, c.ending);
    EXPECT_EQ(fake().standardOutput, c.written);
    // No keyboard to wait with: the key stays unread.
    EXPECT_EQ(clock.clock.slept, 0ms);
    EXPECT_EQ(fake().input.size(), 1u);
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

TEST_F(Ends, RunToEndTurnsWhateverEndedTheBodyIntoItsEnd) {
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string report;  // written to standard output; "" for none
  };
  const std::string mark = "@";  // the call site differs per line; compared without it
  const Case cases[] = {
      {"returns", [] {}, ""},
      {"endProgram", [] { endProgram(); }, ""},
      {"breakProgram", [] { breakProgram(); }, "*Break*"},
      {"RuntimeError", [] { throw RuntimeError(53, kSite); },
       "\r\nFile not found in module RADVIEW  at address 1A2B:00FF\r\n"},
      {"raiseError", [] { raiseError(ErrorCode::BadFileName); },
       "\r\nBad file name in module RADVIEW  at address @\r\n"},
      {"bad_alloc", [] { throw std::bad_alloc(); },
       "\r\nOut of string space in module RADVIEW  at address @\r\n"},
      {"std::exception", [] { throw std::runtime_error("lost"); },
       "\r\nUnprintable error in module RADVIEW  at address @\r\n"},
      {"anything", [] { throw 7; }, "\r\nUnprintable error in module RADVIEW  at address @\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console(false, false);
    fake().standardOutput.clear();
    fake().restoreCount = 0;
    EXPECT_EQ(runToEnd(pieces, c.body), 0);
    std::string written = fake().standardOutput;
    auto at = c.report.find(mark);
    if (at != std::string::npos) {
      // Nine characters: four upper-case hexadecimal digits, a colon, four more.
      ASSERT_EQ(written.size(), c.report.size() + 8);
      std::string address = written.substr(at, 9);
      EXPECT_EQ(address[4], ':');
      for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(address[i])) ||
                    (address[i] >= 'A' && address[i] <= 'F'))
            << address;
      }
      written.replace(at, 9, mark);
    }
    EXPECT_EQ(written, c.report);
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

// A body that returns how it ended (the command line's view) ends so, writing nothing; what it
// raises still decides.
TEST_F(Ends, RunUntilEndTakesTheEndTheBodyReturns) {
  const struct {
    const char* what;
    std::function<EndKind()> body;
    EndKind kind;
  } cases[] = {
      {"normal", [] { return EndKind::Normal; }, EndKind::Normal},
      {"interrupt", [] { return EndKind::Interrupt; }, EndKind::Interrupt},
      {"raised", []() -> EndKind { throw RuntimeError(53, kSite); }, EndKind::Fatal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console(false, false);
    fake().standardOutput.clear();
    fake().restoreCount = 0;
    EXPECT_EQ(runUntilEnd(pieces, c.body).kind, c.kind);
    EXPECT_EQ(fake().standardOutput.empty(), c.kind != EndKind::Fatal);
    EXPECT_EQ(fake().restoreCount, 1);
  }
}

}  // namespace
}  // namespace radview
