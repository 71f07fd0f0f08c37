/*
 * Checks how the screen paints text and numbers in graphics mode: the character cells, the choice
 * of row for a text, the cursor afterwards and the scrolling. Cases build an expected picture with
 * a painter of their own and compare it whole, so a stray pixel anywhere fails. That painter
 * neither judges whether a text fits nor scrolls, so a case hands it the right first cell and
 * applies scrolledOnce beforehand where a scroll is due. The cursor is checked separately because
 * the picture does not show it.
 */
#include <gtest/gtest.h>

#include <string>

#include "raster/font.h"
#include "tests/raster/screen/pixels.h"

namespace radview::testing {
namespace {

// Paints a character cell into an expected picture: the glyph in `colour`, the rest 0.
void paintExpectedCell(Picture& picture, int row, int column, unsigned char character,
                       std::uint8_t colour) {
  const Glyph& glyph = glyphOf(character);
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      // Bit 7 of a glyph row is its leftmost pixel: dx 0 shifts by 7, dx 7 by 0.
      const bool ink = (glyph[dy] >> (7 - dx)) & 1;
      // Rows and columns count from 1 and pixels from 0. Row 2, column 40 starts at x = 8 * 39 =
      // 312 and y = 16 * 1 = 16. Writing 0 where there is no ink makes the cell opaque.
      picture.set(8 * (column - 1) + dx, 16 * (row - 1) + dy, ink ? colour : 0);
    }
  }
}

// Paints a text into an expected picture from a given cell on, running on into the next rows.
void paintExpectedText(Picture& picture, int row, int column, const std::string& text,
                       std::uint8_t colour) {
  for (const char character : text) {
    // The wrap is decided before a character is painted, so a text ending exactly in column 80
    // does not touch the next row.
    if (column > 80) {
      ++row;
      column = 1;
    }
    paintExpectedCell(picture, row, column++, static_cast<unsigned char>(character), colour);
  }
}

// Cycles through a to z, so neighbouring characters differ and a dropped or shifted one shows in
// the picture. A length of 0 gives an empty text.
std::string lettersOfLength(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(ScreenTextTest, ACharacterFillsItsCellAndEndingTheLineMovesDown) {
  GraphicsScreen s;
  s.screen.locate(2, 40);
  s.screen.printText("W", true);
  Picture expected;
  paintExpectedCell(expected, 2, 40, 'W', 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "text_row2_column40"));
  // These bounds are written out as numbers, so they also catch a cell position that the screen
  // and the expected painter would both get wrong.
  for (const auto& [x, y] : inkOf(s.screen.picture())) {
    EXPECT_TRUE(x >= 312 && x <= 319 && y >= 16 && y <= 31) << x << "," << y;
  }
  EXPECT_EQ(s.screen.cursorRow(), 3);
  EXPECT_EQ(s.screen.cursorColumn(), 1);
}

TEST(ScreenTextTest, FitRuleKeepsATextThatFitsOnOneRow) {
  struct Row {
    int column, length;
    bool endLine;
    int firstRow, firstColumn;  // where the first character lands
    // The column may be 81, one past the grid, when a text has just filled its row.
    int cursorRow, cursorColumn;
  };
  // A text fits when column + length - 1 is at most 80. From column 10, length 71 ends at 80 and
  // stays, while 72 would end at 81 and moves to row 6. A text of 85 from column 10 also moves
  // first, then fills row 6 and puts 5 characters on row 7, leaving the cursor at (7, 6).
  const Row rows[] = {
      // Room for 4 at column 77: the text moves to the next row whole.
      {77, 5, false, 6, 1, 6, 6},
      // Exactly room at column 76: the cursor waits at column 81.
      {76, 5, false, 5, 76, 5, 81},
      {76, 5, true, 5, 76, 6, 1},
      {10, 71, false, 5, 10, 5, 81},
      {10, 72, false, 6, 1, 6, 73},
      {80, 1, false, 5, 80, 5, 81},
      {80, 2, false, 6, 1, 6, 3},
      // A full row, and ending it moves down one row, not two.
      {1, 80, false, 5, 1, 5, 81},
      {1, 80, true, 5, 1, 6, 1},
      // Longer than a row: from column 1, running on.
      {1, 85, false, 5, 1, 6, 6},
      {10, 85, false, 6, 1, 7, 6},
      {1, 160, true, 5, 1, 7, 1},
      // Nothing to print.
      {40, 0, false, 5, 40, 5, 40},
      {40, 0, true, 5, 40, 6, 1},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    s.screen.setColor(7);
    s.screen.locate(5, static_cast<std::int16_t>(row.column));
    const std::string text = lettersOfLength(row.length);
    s.screen.printText(text, row.endLine);
    Picture expected;
    paintExpectedText(expected, row.firstRow, row.firstColumn, text, 7);
    // Column, length and the end flag together give each row of the table its own name, so the
    // pictures of one failure do not overwrite those of another.
    const std::string name = "fit_column" + std::to_string(row.column) + "_length" +
                             std::to_string(row.length) + (row.endLine ? "_end" : "");
    EXPECT_TRUE(samePicture(s.screen.picture(), expected, name));
    EXPECT_EQ(s.screen.cursorRow(), row.cursorRow) << name;
    EXPECT_EQ(s.screen.cursorColumn(), row.cursorColumn) << name;
  }
}

TEST(ScreenTextTest, TheColumnAfterAFullRowGoesOnAtTheNextRow) {
  GraphicsScreen s;
  s.screen.locate(3, 1);
  s.screen.printText(lettersOfLength(80), false);
  // The cursor was waiting at (3, 81). The next character resolves that by going to (4, 1), which
  // leaves the cursor at column 2.
  s.screen.printText("Z", false);
  EXPECT_EQ(s.screen.cursorRow(), 4);
  EXPECT_EQ(s.screen.cursorColumn(), 2);
  s.screen.printText(std::string(79, 'y'), false);  // fills row 4 to column 80
  // Ending the line from the waiting column 81 goes down one row, to 5, and not two.
  s.screen.printText("", true);
  EXPECT_EQ(s.screen.cursorRow(), 5);
  EXPECT_EQ(s.screen.cursorColumn(), 1);
  Picture expected;
  paintExpectedText(expected, 3, 1, lettersOfLength(80) + "Z" + std::string(79, 'y'), 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "text_pending_column"));
}

TEST(ScreenTextTest, ANumberIsItsPrintedFormAndABlankJudgedWhole) {
  struct Row {
    int column;
    float value;
    bool endLine;
    const char* printed;  // including the trailing blank
    int firstRow, firstColumn, cursorRow, cursorColumn;
  };
  // The trailing blank takes part in the fit. " 2.15 " has six characters: from column 75 it ends
  // at 80 and stays, but from 76 it would end at 81 and moves to row 29, although the digits alone
  // would have fitted. Row 28 is used so that moving down one row does not scroll.
  const Row rows[] = {
      {22, 2.15f, false, " 2.15 ", 28, 22, 28, 28}, {75, 2.15f, false, " 2.15 ", 28, 75, 28, 81},
      {76, 2.15f, false, " 2.15 ", 29, 1, 29, 7},   {1, -0.83f, true, "-.83 ", 28, 1, 29, 1},
      {78, 360.0f, false, " 360 ", 29, 1, 29, 6},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    s.screen.locate(28, static_cast<std::int16_t>(row.column));
    s.screen.printNumber(row.value, row.endLine);
    Picture expected;
    paintExpectedText(expected, row.firstRow, row.firstColumn, row.printed, 15);
    const std::string name = "number_at_column" + std::to_string(row.column);
    EXPECT_TRUE(samePicture(s.screen.picture(), expected, name));
    EXPECT_EQ(s.screen.cursorRow(), row.cursorRow) << name;
    EXPECT_EQ(s.screen.cursorColumn(), row.cursorColumn) << name;
  }
}

TEST(ScreenTextTest, ACaptionAndANumberSideBySide) {
  GraphicsScreen s;
  s.screen.locate(28, 2);
  const std::string caption = "Relativo a (dBi):  ";
  // Guards the fixed column below: 20 characters from column 2 end at 21, so the number starts at
  // 22 and its six characters leave the cursor at 28.
  ASSERT_EQ(caption.size() + 1, 20u);
  s.screen.printText(caption + "x", false);
  s.screen.printNumber(2.15f, false);  // " 2.15 ": six characters
  Picture expected;
  paintExpectedText(expected, 28, 2, caption + "x", 15);
  paintExpectedText(expected, 28, 22, " 2.15 ", 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "caption_and_number"));
  EXPECT_EQ(s.screen.cursorRow(), 28);
  EXPECT_EQ(s.screen.cursorColumn(), 28);
}

TEST(ScreenTextTest, TextIsOpaqueAndWhatIsPaintedLastWins) {
  GraphicsScreen s;
  s.screen.setColor(2);
  s.screen.drawLine(IntPoint{0, 72}, IntPoint{639, 72});   // through row 5
  s.screen.drawLine(IntPoint{76, 50}, IntPoint{76, 100});  // through the cell of column 10
  s.screen.setColor(15);
  s.screen.locate(5, 10);
  s.screen.printText("AB", false);

  Picture expected;
  // The lines go in before the text, as on the screen, because painting a cell also writes its 0
  // pixels. The cells of "AB" cover x 72 to 87 and y 64 to 79, and both lines vanish there except
  // under ink.
  for (int x = 0; x < 640; ++x) expected.set(x, 72, 2);
  for (int y = 50; y <= 100; ++y) expected.set(76, y, 2);
  paintExpectedText(expected, 5, 10, "AB", 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "text_over_lines"));

  // A line drawn afterwards crosses the text.
  s.screen.setColor(7);
  s.screen.drawLine(IntPoint{70, 70}, IntPoint{90, 70});
  for (int x = 70; x <= 90; ++x) expected.set(x, 70, 7);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "line_over_text"));
}

TEST(ScreenTextTest, AByteOutsidePrintableAsciiShowsAsABlankCell) {
  GraphicsScreen s;
  s.screen.drawLine(IntPoint{0, 8}, IntPoint{639, 8});
  s.screen.printText(std::string("\x01\t\x7f\xff", 4), false);
  Picture expected;
  // The four cells cover x 0 to 31 and blank out the line there, so it remains from 32 on. The tab
  // takes a single cell like the others, which is why the cursor ends at column 5.
  for (int x = 32; x < 640; ++x) expected.set(x, 8, 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "text_control_characters"));
  EXPECT_EQ(s.screen.cursorColumn(), 5);
}

// Each row of the screen gets its own marks, so that any move of a row shows.
void markEveryRow(Screen& screen) {
  for (int row = 1; row <= 30; ++row) {
    // The colour runs from 1 to 15 and is never the background 0. Rows 1 and 16 share colour 2,
    // but their lines end at x 20 and 320, so they still differ.
    screen.setColor(static_cast<std::int16_t>(row % 15 + 1));
    const int top = 16 * (row - 1);
    screen.drawLine(
        IntPoint{0, static_cast<std::int16_t>(top)},
        IntPoint{static_cast<std::int16_t>(20 * row), static_cast<std::int16_t>(top + 15)});
  }
}

// Rows 2–29 moved up one row, row 29 blank, row 30 kept.
Picture scrolledOnce(const Picture& before) {
  // Starting from a copy keeps row 30, y 464 to 479, which neither loop touches.
  Picture after = before;
  for (int y = 0; y < 16 * 28; ++y) {
    for (int x = 0; x < 640; ++x) after.set(x, y, before.at(x, y + 16));
  }
  for (int y = 16 * 28; y < 16 * 29; ++y) {
    for (int x = 0; x < 640; ++x) after.set(x, y, 0);
  }
  return after;
}

TEST(ScreenTextTest, EndingALineOnTheLastRowsScrollsRowsTwoToTwentyNine) {
  for (const std::int16_t row : {29, 30}) {
    GraphicsScreen s;
    markEveryRow(s.screen);
    const Picture before = s.screen.picture();
    s.screen.locate(row, 5);
    // An empty text paints nothing, so the scroll is the only change. From row 30 the cursor goes
    // back up to 29, because row 30 lies outside the scrolled part.
    s.screen.printText("", true);
    const std::string name = "scroll_from_row" + std::to_string(row);
    EXPECT_TRUE(samePicture(s.screen.picture(), scrolledOnce(before), name));
    EXPECT_EQ(s.screen.cursorRow(), 29) << name;
    EXPECT_EQ(s.screen.cursorColumn(), 1) << name;
  }
}

TEST(ScreenTextTest, EndingALineAboveRowTwentyNineScrollsNothing) {
  GraphicsScreen s;
  markEveryRow(s.screen);
  const Picture before = s.screen.picture();
  s.screen.locate(28, 5);
  s.screen.printText("", true);
  EXPECT_TRUE(samePicture(s.screen.picture(), before, "no_scroll_from_row28"));
  EXPECT_EQ(s.screen.cursorRow(), 29);
}

TEST(ScreenTextTest, TextOnTheBottomRowStaysThereWhileTheWindowScrolls) {
  GraphicsScreen s;
  markEveryRow(s.screen);
  // Marking the rows leaves colour 30 % 15 + 1 = 1 current, while the expected text is painted in
  // 15.
  s.screen.setColor(15);
  s.screen.locate(30, 1);
  s.screen.printText("abc", false);
  // Taken after "abc" is printed, so the expected picture holds that text unmoved on row 30. The
  // cursor is now at column 4, and 78 letters would end at 81.
  const Picture before = s.screen.picture();
  s.screen.printText(lettersOfLength(78), false);  // does not fit: the line ends first
  Picture expected = scrolledOnce(before);
  paintExpectedText(expected, 29, 1, lettersOfLength(78), 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "scroll_with_bottom_row_text"));
  EXPECT_EQ(s.screen.cursorRow(), 29);
  EXPECT_EQ(s.screen.cursorColumn(), 79);
}

TEST(ScreenTextTest, ALongTextOnRowTwentyNineScrollsAsItRunsOn) {
  GraphicsScreen s;
  s.screen.locate(29, 1);
  s.screen.printText(lettersOfLength(80), false);
  // Filling row 29 does not scroll yet; the cursor waits at column 81. The scroll comes with the
  // next character, which moves the letters to row 28 and puts Q at the start of the emptied row.
  const Picture full = s.screen.picture();
  s.screen.printText("Q", false);
  Picture expected = scrolledOnce(full);
  paintExpectedCell(expected, 29, 1, 'Q', 15);
  EXPECT_TRUE(samePicture(s.screen.picture(), expected, "scroll_on_row29"));
  EXPECT_EQ(s.screen.cursorRow(), 29);
  EXPECT_EQ(s.screen.cursorColumn(), 2);
}

}  // namespace
}  // namespace radview::testing
