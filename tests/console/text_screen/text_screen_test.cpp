/*
 * Checks a text screen held as a grid of character cells with a cursor, first alone and then
 * against the terminal it is copied to. The model tests write text and read rows and cursor back,
 * with no terminal or with a fake one that only supplies a size. The mirror tests move the bytes
 * the screen sent from the fake terminal into an emulated one, then compare the emulator with the
 * model. Rows and columns count from 1, the bottom row stays out of the scrolling text area, and a
 * cursor column of width + 1 means that the last column is filled and the wrap is still to come.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_terminal.h"
#include "tests/support/vt_screen.h"

namespace radview {
namespace {

using testing::FakeTerminal;
using testing::VtScreen;

// A text screen mirrored onto an emulated terminal that already shows some lines of the
// user's, as a terminal does when a program starts.
class MirroredScreen : public ::testing::Test {
 protected:
  // The emulator starts with three rows in use and its cursor still on the third, since the last
  // line is fed without a line end. The screen itself has sent nothing yet.
  explicit MirroredScreen(int width = 80, int height = 25)
      : terminal(sized(width, height)), screen(terminal), vt(width, height) {
    vt.feed("$ earlier command\r\nits output\r\n$ radview");
  }

  // Builds the terminal with its size already set, because the screen takes its dimensions from it
  // in the same initialiser list.
  static FakeTerminal sized(int width, int height) {
    FakeTerminal terminal;
    terminal.width = width;
    terminal.height = height;
    return terminal;
  }

  // What the terminal was sent since the last look.
  std::string sent() {
    std::string bytes;
    // The swap empties the fake terminal's buffer, so the emulator is fed these bytes once and the
    // next call returns only newer ones.
    bytes.swap(terminal.screenOutput);
    vt.feed(bytes);
    return bytes;
  }

  // Feeds the pending bytes to the emulator first, so a test that wants to look at them must call
  // sent() before this.
  void expectTerminalShowsModel() {
    sent();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(vt.unknown().empty()) << vt.unknown().front();
    for (int row = 1; row <= screen.height(); ++row) {
      EXPECT_EQ(vt.rowText(row), screen.rowText(row)) << "row " << row;
    }
    // The two sides express a pending wrap differently: at width 80 the model says column 81,
    // while the emulator stays on column 80 with a flag set.
    if (screen.cursorColumn() > screen.width()) {
      EXPECT_EQ(vt.cursorRow(), screen.cursorRow());
      EXPECT_EQ(vt.cursorColumn(), screen.width());
      EXPECT_TRUE(vt.wrapPending());
    } else {
      EXPECT_EQ(vt.cursorRow(), screen.cursorRow());
      EXPECT_EQ(vt.cursorColumn(), screen.cursorColumn());
      EXPECT_FALSE(vt.wrapPending());
    }
    EXPECT_EQ(vt.cursorVisible(), screen.cursorVisible());
  }

  // Declared before the screen, which is constructed from it: members are initialised in this
  // order, whatever the initialiser list says.
  FakeTerminal terminal;
  TextScreen screen;
  VtScreen vt;
};

// --- The model --------------------------------------------------------------------------

TEST(TextScreenModel, TakesTheTerminalsSizeOr80By25) {
  FakeTerminal wide;
  wide.width = 132;
  wide.height = 43;
  EXPECT_EQ(TextScreen(wide).width(), 132);
  EXPECT_EQ(TextScreen(wide).height(), 43);
  // One less than the height of 43, as the bottom row belongs to the function key line.
  EXPECT_EQ(TextScreen(wide).textAreaBottom(), 42);

  FakeTerminal none;
  // Without a terminal screen the width of 132 set below is ignored and the 80 by 25 default
  // holds.
  none.screen = false;
  none.width = 132;
  EXPECT_EQ(TextScreen(none).width(), 80);
  EXPECT_EQ(TextScreen(none).height(), 25);

  TextScreen alone;
  EXPECT_EQ(alone.width(), 80);
  EXPECT_EQ(alone.height(), 25);
}

TEST(TextScreenModel, TheLastColumnLeavesTheCursorPendingUntilTheNextCharacter) {
  TextScreen screen;
  screen.write(std::string(79, 'a'));
  EXPECT_EQ(screen.cursorColumn(), 80);
  // This is the 80th character: it fills the row, and the cursor goes to column 81 without
  // touching row 2.
  screen.write("b");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 81);
  EXPECT_EQ(screen.rowText(2), "");
  screen.write("c");
  EXPECT_EQ(screen.rowText(1), std::string(79, 'a') + "b");
  EXPECT_EQ(screen.rowText(2), "c");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 2);
}

// A wrap followed by the line end would leave the cursor on row 3; the line end has to use up the
// pending wrap instead.
TEST(TextScreenModel, ALineEndFromThePendingColumnMovesOneRowNotTwo) {
  TextScreen screen;
  screen.write(std::string(80, 'a'));
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.write("x");
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(TextScreenModel, BelowTheTextAreaOnlyTheTextAreaScrolls) {
  TextScreen screen;
  screen.setFunctionKeyLine(true);
  for (int row = 1; row <= 24; ++row) {
    screen.write("row " + std::to_string(row));
    // No line end after row 24, since it would already scroll; the scroll under test is the one
    // made below.
    if (row < 24) screen.lineEnd();
  }
  const std::string keyLine = screen.rowText(25);
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.rowText(1), "row 2");
  EXPECT_EQ(screen.rowText(23), "row 24");
  EXPECT_EQ(screen.rowText(24), "");
  EXPECT_EQ(screen.rowText(25), keyLine);

  // Text running past the last column of the last text row scrolls as well.
  screen.write(std::string(81, 'z'));
  // The first 80 characters fill row 24 and the 81st wraps, which scrolls once: "row 24" moves
  // from row 23 to 22, the full row to 23, and the last z starts row 24.
  EXPECT_EQ(screen.rowText(22), "row 24");
  EXPECT_EQ(screen.rowText(23), std::string(80, 'z'));
  EXPECT_EQ(screen.rowText(24), "z");
  EXPECT_EQ(screen.rowText(25), keyLine);
}

TEST(TextScreenModel, ClearBlanksEveryRowAndHidesTheCursor) {
  TextScreen screen;
  screen.write("text");
  screen.setFunctionKeyLine(true);
  screen.setCursorVisible(true);
  screen.clear();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "") << row;
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST(TextScreenModel, TheFunctionKeyLineHasALabelEvery8Columns) {
  struct Case {
    int width;
    std::string line;
  };
  // A label needs a whole field of 8 columns: 30 columns hold three and leave 6 over, so there is
  // no 4, and 7 columns hold none.
  const Case cases[] = {
      {80, "1       2       3       4       5       6       7       8       9       10"},
      {30, "1       2       3"},
      {7, ""},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.width = c.width;
    TextScreen screen(terminal);
    // Put away from the function key line, to show that drawing and removing that line leave the
    // cursor where it was.
    screen.setCursor(3, 5);
    screen.setFunctionKeyLine(true);
    EXPECT_EQ(screen.rowText(25), c.line) << c.width;
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 5);
    screen.setFunctionKeyLine(false);
    EXPECT_EQ(screen.rowText(25), "") << c.width;
  }
}

TEST(TextScreenModel, ConsoleOutputActsAsOnATerminal) {
  TextScreen screen;
  screen.write("AB");
  // The bell takes no cell. After "Hit" the cursor is on column 4, two backspaces bring it to
  // column 2 without erasing, and X replaces the i, which leaves it on column 3.
  screen.recordConsoleOutput("*Break*\r\n\aHit\b\bX");
  EXPECT_EQ(screen.rowText(1), "AB*Break*");
  EXPECT_EQ(screen.rowText(2), "HXt");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 3);

  // From the pending column the next character wraps; a line feed on the last text row
  // scrolls the text area.
  screen.setCursor(24, 79);
  screen.recordConsoleOutput("yz");
  EXPECT_EQ(screen.cursorColumn(), 81);
  screen.recordConsoleOutput("w");
  // Index 78 is column 79, where the y was written. The wrap of w scrolled the pair from row 24 to
  // 23, and the line feed below moves it on to 22.
  EXPECT_EQ(screen.rowText(23).substr(78), "yz");
  EXPECT_EQ(screen.rowText(24), "w");
  screen.recordConsoleOutput("\r\n");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.rowText(22).substr(78), "yz");
  EXPECT_EQ(screen.rowText(24), "");
}

// The positions used lie just outside an 80 by 25 screen: rows 0 and 26, and column 81.
TEST(TextScreenModel, CellsOutsideTheScreenAreBlankAndIgnored) {
  TextScreen screen;
  screen.put(0, 1, 'x');
  screen.put(26, 1, 'x');
  screen.put(1, 81, 'x');
  EXPECT_EQ(screen.cellAt(0, 1), ' ');
  EXPECT_EQ(screen.cellAt(1, 81), ' ');
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "");
}

// --- The mirror -------------------------------------------------------------------------

TEST_F(MirroredScreen, ClearingKeepsTheUsersLinesInTheScrollbackAndLimitsScrolling) {
  screen.clear();
  expectTerminalShowsModel();
  // The user's lines, and the row the shell left the cursor on, and no more.
  const std::vector<std::string> users = {"$ earlier command", "its output", "$ radview"};
  EXPECT_EQ(vt.scrollback(), users);
  EXPECT_EQ(vt.scrollTop(), 1);
  EXPECT_EQ(vt.scrollBottom(), 24);
  EXPECT_FALSE(vt.cursorVisible());

  // Clearing our own screen again pushes only its rows with text.
  screen.write("Archivo de entrada:x");
  screen.lineEnd();
  screen.write("Cantidad:? 19");
  // Switched on so that the clear has a filled bottom row to deal with; its labels must not turn
  // up in the scrollback.
  screen.setFunctionKeyLine(true);
  screen.clear();
  expectTerminalShowsModel();
  std::vector<std::string> expected = users;
  expected.push_back("Archivo de entrada:x");
  expected.push_back("Cantidad:? 19");
  EXPECT_EQ(vt.scrollback(), expected);
  // The screen is blank by now, so this clear has no row to push and the scrollback stays as it
  // was.
  screen.clear();
  expectTerminalShowsModel();
  EXPECT_EQ(vt.scrollback(), expected);
}

TEST_F(MirroredScreen, TheTerminalFollowsEveryKindOfChange) {
  screen.clear();
  screen.setFunctionKeyLine(true);
  screen.write("Archivo de entrada:");
  expectTerminalShowsModel();
  screen.setCursorVisible(true);
  expectTerminalShowsModel();
  for (int i = 0; i < 30; ++i) {
    screen.write("line " + std::to_string(i) + std::string(i * 7 % 90, '.'));
    screen.lineEnd();
    expectTerminalShowsModel();
  }
  screen.write(std::string(80, 'q'));  // pending at the last column
  expectTerminalShowsModel();
  screen.put(3, 10, '#');
  screen.setFunctionKeyLine(false);
  screen.setCursorVisible(false);
  expectTerminalShowsModel();
}

TEST_F(MirroredScreen, ChangesHeldByAnUpdateGoOutTogether) {
  screen.clear();
  sent();
  {
    // Output is held until this object goes out of scope, so the inner braces decide when the
    // bytes are sent.
    TextScreen::Update update(screen);
    screen.write("abc");
    screen.lineEnd();
    screen.write("def");
    EXPECT_TRUE(terminal.screenOutput.empty());
  }
  EXPECT_FALSE(terminal.screenOutput.empty());
  expectTerminalShowsModel();
}

TEST_F(MirroredScreen, OneChangedCellCostsAFewBytes) {
  screen.clear();
  screen.write("Cantidad de valores de Theta computados:? ");
  sent();
  {
    TextScreen::Update update(screen);
    // The prompt is 42 characters long, so the digit goes where the cursor already stands, and
    // column 44 is where printing it leaves the terminal's cursor.
    screen.put(1, 43, '1');
    screen.setCursor(1, 44);
  }
  const std::string bytes = sent();
  EXPECT_LE(bytes.size(), 10u) << bytes;
  expectTerminalShowsModel();
  // Nothing changed: nothing sent.
  screen.flush();
  EXPECT_EQ(sent(), "");
}

// After a stop the shell has written on the terminal and reset the cursor: everything is sent
// again, the user's lines and the shell's pushed into the scrollback as at the start.
TEST_F(MirroredScreen, AfterAStopTheWholeScreenIsSentAgain) {
  screen.showAgain();  // before the first update: nothing to send again
  EXPECT_EQ(sent(), "");
  screen.clear();
  screen.write("Archivo de entrada:dipo");
  screen.setCursorShape(TextScreen::CursorShape::Block);
  screen.setCursorVisible(true);
  expectTerminalShowsModel();
  // Stands for what happens during the stop: the scroll region and cursor shape are reset, and the
  // shell's lines go over the screen. The region and the shape checked below must therefore have
  // been sent again.
  vt.feed("\x1b[r\x1b[0 q\r\n[1]+  Stopped                 radview\r\n$ fg\r\nradview\r\n");
  screen.showAgain();
  expectTerminalShowsModel();
  EXPECT_EQ(vt.scrollTop(), 1);
  EXPECT_EQ(vt.scrollBottom(), 24);
  EXPECT_EQ(vt.cursorShape(), 2);
  screen.flush();
  EXPECT_EQ(sent(), "");
}

TEST_F(MirroredScreen, TheTwoCursorShapesAreToldApart) {
  screen.clear();
  sent();
  screen.setCursorShape(TextScreen::CursorShape::Block);
  screen.setCursorVisible(true);
  EXPECT_NE(sent().find("\x1b[2 q"), std::string::npos);
  EXPECT_EQ(vt.cursorShape(), 2);
  EXPECT_TRUE(vt.cursorVisible());
  screen.setCursorShape(TextScreen::CursorShape::Underline);
  // An exact match: with the cursor already visible, a new shape sends its own sequence and
  // nothing else.
  EXPECT_EQ(sent(), "\x1b[4 q");
  EXPECT_EQ(vt.cursorShape(), 4);
  screen.setCursorVisible(false);
  EXPECT_EQ(sent(), "\x1b[?25l");
}

// Sent raw, code 7 would ring the bell and code 27 would start an escape sequence, hence the
// checks for no bells and no unknown sequences.
TEST_F(MirroredScreen, BytesThatAreNotPrintableAsciiGoOutAsTheirPcGlyphs) {
  screen.clear();
  struct Case {
    unsigned char code;
    const char* glyph;
  };
  const Case cases[] = {
      {1, "☺"}, {7, "•"}, {27, "←"}, {127, "⌂"}, {128, "Ç"}, {155, "¢"}, {219, "█"}, {254, "■"},
  };
  int column = 1;
  for (const Case& c : cases) screen.put(1, column++, c.code);
  sent();
  EXPECT_TRUE(vt.unknown().empty());
  column = 1;
  for (const Case& c : cases) EXPECT_EQ(vt.cell(1, column++), c.glyph) << int(c.code);
  EXPECT_EQ(vt.bells(), 0);
}

TEST_F(MirroredScreen, TheBellRingsOnTheTerminal) {
  screen.clear();
  sent();
  screen.bell();
  EXPECT_EQ(sent(), "\a");
  EXPECT_EQ(vt.bells(), 1);
}

TEST_F(MirroredScreen, StandardOutputOnTheSameTerminalIsNotSentAgain) {
  struct Case {
    int answerLength;  // after a 20-character prompt
  };
  // With the 20-character prompt the cursor ends in mid-row at column 23, pending after a full 80
  // characters, or on the last column after 79. In the last two cases the console text wraps on
  // its way out.
  const Case cases[] = {{2}, {60}, {59}};
  for (const Case& c : cases) {
    screen.clear();
    screen.write("Archivo de entrada: " + std::string(c.answerLength, 'A'));
    screen.flush();
    sent();
    // What the end of the program writes to standard output reaches the terminal directly.
    const std::string console = "*Break*\r\n\r\nHit any key to return to system";
    vt.feed(console);
    // Brings the model level with what the terminal already shows. Without it, the text written
    // next would start from an outdated cursor position.
    screen.recordConsoleOutput(console);
    EXPECT_EQ(sent(), "") << c.answerLength;
    expectTerminalShowsModel();
    screen.lineEnd();
    screen.write("after");
    expectTerminalShowsModel();
  }
}

// The model goes on working without a terminal screen; only the sending stops, the bell included.
TEST(TextScreenMirror, NoTerminalScreenMeansNothingIsSent) {
  FakeTerminal terminal;
  terminal.screen = false;
  TextScreen screen(terminal);
  screen.clear();
  screen.write("hello");
  screen.bell();
  screen.setCursorVisible(true);
  EXPECT_EQ(screen.rowText(1), "hello");
  EXPECT_TRUE(terminal.screenOutput.empty());
}

class SmallMirroredScreen : public MirroredScreen {
 protected:
  // Leaves a text area of three rows, so the ten lines soon scroll. The longest has 11 characters
  // and does not wrap.
  SmallMirroredScreen() : MirroredScreen(12, 4) {}
};

TEST_F(SmallMirroredScreen, ScrollingASmallTextAreaKeepsTheTerminalInStep) {
  screen.clear();
  screen.setFunctionKeyLine(true);
  for (int i = 0; i < 10; ++i) {
    screen.write("n" + std::to_string(i) + std::string(i, '-'));
    screen.lineEnd();
    expectTerminalShowsModel();
  }
  // Twelve columns have room for one label, and it has to survive the scrolling above it.
  EXPECT_EQ(vt.rowText(4), "1");
}

class TwoRowMirroredScreen : public MirroredScreen {
 protected:
  // The text area is row 1 alone, while a terminal's scroll region needs at least two rows. Each
  // line end here scrolls the only text row away.
  TwoRowMirroredScreen() : MirroredScreen(10, 2) {}
};

TEST_F(TwoRowMirroredScreen, AOneRowTextAreaIsRepaintedInsteadOfScrolled) {
  screen.clear();
  for (int i = 0; i < 4; ++i) {
    screen.write("r" + std::to_string(i));
    screen.lineEnd();
    expectTerminalShowsModel();
  }
  screen.write("last");
  expectTerminalShowsModel();
}

}  // namespace
}  // namespace radview
