// The status line of the command line's window mode, and the text from outside that it and the
// window title show: control characters never reach the terminal.
#include "console/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/printable_text.h"
#include "tests/support/fake_terminal.h"

namespace radview {
namespace {

TEST(PrintableText, ControlsAndMalformedBytesBecomeQuestionMarks) {
  struct Row {
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"yagi5.out", "yagi5.out"},
      {"", ""},
      {"a\tb\nc\rd", "a?b?c?d"},
      {"\x1b[2J\x1b]0;owned\x07", "?[2J?]0;owned?"},
      {"del\x7f", "del?"},
      {"Antena \xc3\xb1 \xe2\x86\x92 \xf0\x9f\x93\xa1",
       "Antena \xc3\xb1 \xe2\x86\x92 \xf0\x9f\x93\xa1"},
      // C1 controls in UTF-8: U+009B is a CSI to some terminals.
      {"x\xc2\x9b"
       "31m",
       "x?31m"},
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
      {"\xff\xfe", "??"},
      {"cut \xe2\x86", "cut ??"},
      {"\xc0\xaf overlong", "?? overlong"},
      {"\xed\xa0\x80 surrogate", "??? surrogate"},
      {"\xf4\x90\x80\x80 too big", "???? too big"},
  };
  for (const Row& row : rows) EXPECT_EQ(printableText(row.in), row.out) << row.in;
}

TEST(PrintableText, CountsAndCutsByCharacters) {
  const std::string text =
      "a\xc3\xb1"
      "b\xe2\x86\x92";
  EXPECT_EQ(characterCount(text), 4u);
  EXPECT_EQ(firstCharacters(text, 2), "a\xc3\xb1");
  EXPECT_EQ(firstCharacters(text, 0), "");
  EXPECT_EQ(firstCharacters(text, 9), text);
}

TEST(StatusLine, RewritesOneLineInPlaceAndErasesItAtTheEnd) {
  testing::FakeTerminal terminal;
  terminal.width = 20;
  StatusLine line(terminal);
  line.clear();  // nothing shown yet: nothing written
  EXPECT_EQ(terminal.screenOutput, "");

  line.show("yagi.out 1/3");
  EXPECT_EQ(line.text(), "yagi.out 1/3");
  line.show("a line much longer than the terminal is wide");
  EXPECT_EQ(line.text(), "a line much longer ");  // 19 columns: never the last one
  line.show("\x1b[31mred\x1b[0m");
  EXPECT_EQ(line.text(), "?[31mred?[0m");
  line.clear();
  EXPECT_EQ(line.text(), "");
  EXPECT_EQ(terminal.screenOutput,
            "\r\x1b[Kyagi.out 1/3"
            "\r\x1b[Ka line much longer "
            "\r\x1b[K?[31mred?[0m"
            "\r\x1b[K");
}

TEST(StatusLine, BelowAPictureInTheTerminalItTakesTheBottomRow) {
  testing::FakeTerminal terminal;
  terminal.height = 40;
  StatusLine line(terminal, StatusLine::Placement::BottomRow);
  line.show("yagi5.out");
  line.clear();
  EXPECT_EQ(terminal.screenOutput, "\x1b[40;1H\x1b[Kyagi5.out\x1b[40;1H\x1b[K");
}

TEST(StatusLine, WithoutAScreenOnlyTheModelChanges) {
  testing::FakeTerminal terminal;
  terminal.screen = false;
  StatusLine line(terminal);
  line.show("shown nowhere");
  EXPECT_EQ(line.text(), "shown nowhere");
  line.clear();
  EXPECT_EQ(terminal.screenOutput, "");
}

// On the cursor's line the line is the terminal's screen cleanup while it shows, so that an end
// or a stop by a signal erases it before the shell writes there; on the bottom row the
// picture's own cleanup is left alone.
TEST(StatusLine, OnTheCursorsLineASignalsEndErasesItToo) {
  for (const auto placement :
       {StatusLine::Placement::CursorLine, StatusLine::Placement::BottomRow}) {
    const bool cursorLine = placement == StatusLine::Placement::CursorLine;
    SCOPED_TRACE(cursorLine ? "cursor line" : "bottom row");
    testing::FakeTerminal terminal;
    terminal.cleanup = "picture";
    StatusLine line(terminal, placement);
    line.show("yagi.out 1/3");
    EXPECT_EQ(terminal.cleanup, cursorLine ? "\r\x1b[K" : "picture");
    // A stop writes the cleanup and takes it; the next show sets it again.
    terminal.restore();
    line.show("yagi.out 2/3");
    EXPECT_EQ(terminal.cleanup, cursorLine ? "\r\x1b[K" : "");
    line.clear();
    EXPECT_EQ(terminal.cleanup, "");
  }
}

}  // namespace
}  // namespace radview
