/*
 * Drives a SequenceScreen with console output, text mixed with escape sequences, and checks the
 * cells and the cursor that come out of it. Bytes go in through write(), which calls back into the
 * CellScreen it was given; here that is a grid in memory, read back row by row as UTF-8. The first
 * test takes its bytes from a TextScreen and compares the two after each step, while the others
 * send short sequences to small grids. State carries over between writes, so each step of a test
 * builds on the cells, cursor and region left by the one before.
 */
#include "platform/sequence_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/escape_sequences.h"
#include "console/text_screen.h"
#include "tests/support/fake_terminal.h"

namespace radview {
namespace {

using testing::FakeTerminal;

// Cells as a console keeps them, one UTF-16 unit (or a surrogate pair) each.
class FakeCells final : public CellScreen {
 public:
  FakeCells(int width, int height)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), u" ") {}

  void put(int row, int column, std::u16string_view text) override {
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::u16string unit(1, text[i]);
      // A high surrogate takes the unit after it into the same cell, so a pair moves the column on
      // by one, not two.
      if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) unit += text[++i];
      // On a 10-wide grid, "ab" put at column 10 stores the a and fails on the b at column 11,
      // which would otherwise land in the next row's first cell. The assertion leaves put() only;
      // the test itself runs on.
      ASSERT_LE(column, width_) << "a put beyond the row";
      at(row, column++) = unit;
    }
  }
  void erase(int row, int first, int last) override {
    for (int column = first; column <= last; ++column) at(row, column) = u" ";
  }
  void scrollUp(int top, int bottom) override {
    // Goes from the top down, so each row is read before it is overwritten. Both bounds are
    // inclusive, and with top equal to bottom the row is just blanked.
    for (int row = top; row < bottom; ++row) {
      for (int column = 1; column <= width_; ++column) at(row, column) = at(row + 1, column);
    }
    erase(bottom, 1, width_);
  }
  void placeCursor(int row, int column) override {
    cursorRow = row;
    cursorColumn = column;
  }
  void showCursor(bool visible) override { cursorVisible = visible; }
  void shapeCursor(int shape) override { cursorShape = shape; }

  // The row's text in UTF-8 without trailing blanks.
  std::string rowText(int row) const {
    std::u16string text;
    for (int column = 1; column <= width_; ++column) text += cells_[index(row, column)];
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text goes
    // and the result is "".
    text.erase(text.find_last_not_of(u' ') + 1);
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        // The emoji U+1F600 is stored as D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      }
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }

  // Row and column count from 1, so 0 here means that no placeCursor() call has come yet; -1
  // likewise stands for no shapeCursor() call.
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = true;
  int cursorShape = -1;

 private:
  std::size_t index(int row, int column) const {
    // Rows and columns are 1-based, the vector 0-based: at width 80, row 2 column 1 is element 80.
    return static_cast<std::size_t>((row - 1) * width_ + (column - 1));
  }
  std::u16string& at(int row, int column) { return cells_[index(row, column)]; }

  int width_, height_;
  std::vector<std::u16string> cells_;
};

// The text screen's own mirror, carried out on cells: the console shows what the model holds,
// through typing with wrapping, scrolling below the text area with the function-key line kept,
// the cursor hidden, moved and shaped.
TEST(SequenceScreen, ShowsWhatTheTextScreenHolds) {
  FakeTerminal terminal;
  TextScreen screen(terminal);
  FakeCells cells(80, 25);
  SequenceScreen sequences(cells, 80, 25);
  auto expectShown = [&](const char* when) {
    screen.flush();
    sequences.write(terminal.screenOutput);
    // Emptied so that the next call passes on only what is new; sequences keeps its own state and
    // must not be fed the same bytes twice.
    terminal.screenOutput.clear();
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(cells.rowText(row), screen.rowText(row)) << when << ", row " << row;
    }
    EXPECT_EQ(cells.cursorRow, screen.cursorRow()) << when;
    // The model's column may stand past the row while a wrap is pending; the console's cursor
    // stays on column 80.
    EXPECT_EQ(cells.cursorColumn, std::min(screen.cursorColumn(), 80)) << when;
    EXPECT_EQ(cells.cursorVisible, screen.cursorVisible()) << when;
  };

  screen.write("Archivo de entrada:");
  expectShown("the first question");
  screen.setFunctionKeyLine(true);
  screen.write(std::string(100, 'x'));
  expectShown("an answer longer than the row");
  // Thirty lines on 25 rows force scrolling whatever row the typing had reached.
  for (int line = 0; line < 30; ++line) {
    screen.lineEnd();
    screen.write("line " + std::to_string(line));
  }
  expectShown("scrolled below the text area");
  screen.setCursorVisible(false);
  screen.setCursor(10, 80);
  screen.write("y");
  expectShown("the last column, with the cursor hidden");
  screen.setCursorVisible(true);
  screen.setCursorShape(TextScreen::CursorShape::Block);
  screen.clear();
  screen.write("Diagrama (1)-Horizontal (2)-Vertical:?");
  expectShown("cleared");
  // Checked on its own, since expectShown compares the cursor's place and visibility but not its
  // shape.
  EXPECT_EQ(cells.cursorShape, 2);
}

TEST(SequenceScreen, TheLastColumnWaitsForTheNextCharacterToWrap) {
  FakeCells cells(10, 3);
  SequenceScreen sequences(cells, 10, 3);
  sequences.write(std::string(10, 'a'));
  EXPECT_EQ(cells.cursorRow, 1);
  EXPECT_EQ(cells.cursorColumn, 10);
  sequences.write("\r");
  EXPECT_EQ(cells.cursorColumn, 1) << "CR from the pending column stays on the row";
  // The ten b's overwrite the a's and leave the wrap pending again; only the c carries it out,
  // landing on row 2 column 1.
  sequences.write(std::string(10, 'b') + "c");
  EXPECT_EQ(cells.rowText(1), std::string(10, 'b'));
  EXPECT_EQ(cells.rowText(2), "c");
  // A save and restore keeps the pending wrap.
  sequences.write("\x1b[3;10Hd\0337\x1b[1;1H\0338e");
  // The d fills row 3 column 10 and leaves a wrap pending, which ESC 7 saves and ESC 8 brings
  // back. The e then wraps off the bottom row: everything moves up one, and e starts row 3. The
  // escapes are octal before 7 and 8 because a hex escape would swallow the digit.
  EXPECT_EQ(cells.rowText(2), "         d") << "the screen scrolled once from the bottom row";
  EXPECT_EQ(cells.rowText(3), "e");
}

TEST(SequenceScreen, LineFeedsScrollTheRegionOnlyAndStartTheLineAtItsLeft) {
  FakeCells cells(10, 4);
  SequenceScreen sequences(cells, 10, 4);
  sequences.write("\x1b[4;1Hkeys\x1b[1;3r");
  EXPECT_EQ(cells.cursorRow, 1) << "setting the region homes the cursor";
  // The third line feed comes on row 3, the region's bottom, and pushes "one" out. No CR is sent,
  // so each line feed must also return to column 1.
  sequences.write("one\ntwo\nthree\nfour");
  EXPECT_EQ(cells.rowText(1), "two");
  EXPECT_EQ(cells.rowText(2), "three");
  EXPECT_EQ(cells.rowText(3), "four");
  EXPECT_EQ(cells.rowText(4), "keys");
  // Without parameters the region is the whole screen again, so a line feed on row 4 moves "keys"
  // up to row 3.
  sequences.write("\x1b[r\x1b[4;1H\n");
  EXPECT_EQ(cells.rowText(3), "keys") << "the whole screen scrolls again";
}

TEST(SequenceScreen, ErasesAsAskedAndDropsWhatNoConsoleCells) {
  FakeCells cells(10, 3);
  SequenceScreen sequences(cells, 10, 3);
  sequences.write("abcdefghij\r\nklmnopqrst\r\nuvwxyz");
  sequences.write("\x1b[1;4H\x1b[K");
  EXPECT_EQ(cells.rowText(1), "abc");
  // Erases from the row's start through the cursor's own cell: k, l, m and n go, and the o in
  // column 5 stays.
  sequences.write("\x1b[2;4H\x1b[1K");
  EXPECT_EQ(cells.rowText(2), "    opqrst");
  // A kitty picture, a sixel picture, a title and a mouse mode leave nothing on the cells.
  sequences.write("\x1b_Ga=T,f=100;AAAA\x1b\\\x1bPq#0;2;0;0;0~\x1b\\\x1b]2;title\x07");
  sequences.write(escape::kMouseReportsOn);
  // The cursor still stands at row 2 column 4, so any byte leaking out of these sequences would
  // show up in this row.
  EXPECT_EQ(cells.rowText(2), "    opqrst");
  EXPECT_EQ(cells.rowText(3), "uvwxyz");
  sequences.write(escape::kClearScreen);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(cells.rowText(row), "") << row;
  EXPECT_EQ(cells.cursorRow, 1);
  EXPECT_EQ(cells.cursorColumn, 1);
}

TEST(SequenceScreen, CharactersBeyondAsciiTakeOneCellEachAcrossWrites) {
  FakeCells cells(10, 2);
  SequenceScreen sequences(cells, 10, 2);
  const std::string text = "ñ─Ω😀x";
  // Cut inside the two-byte ñ and inside the four-byte emoji.
  sequences.write(text.substr(0, 1));
  // The text is 12 bytes long: 2, 3, 2, 4 and 1. This piece ends the ñ and carries the next two
  // characters whole; the emoji starts at byte 7 and is cut at 9.
  sequences.write(text.substr(1, 6));
  sequences.write(text.substr(7, 2));
  sequences.write(text.substr(9));
  EXPECT_EQ(cells.rowText(1), text);
  EXPECT_EQ(cells.cursorColumn, 6);
}

TEST(SequenceScreen, TheGiveBackShowsTheCursorInTheUsersShape) {
  FakeCells cells(10, 3);
  SequenceScreen sequences(cells, 10, 3);
  sequences.write("\x1b[?25l\x1b[4 q\x1b[1;2r\x1b[3;5H");
  EXPECT_FALSE(cells.cursorVisible);
  EXPECT_EQ(cells.cursorShape, 4);
  sequences.write(escape::kGiveBack);
  EXPECT_TRUE(cells.cursorVisible);
  EXPECT_EQ(cells.cursorShape, 0);
  // Setting a region homes the cursor, so finding it still at row 3 column 5 shows that its place
  // was put back afterwards.
  EXPECT_EQ(cells.cursorRow, 3) << "the region set between the save and the restore";
  EXPECT_EQ(cells.cursorColumn, 5);
}

}  // namespace
}  // namespace radview
