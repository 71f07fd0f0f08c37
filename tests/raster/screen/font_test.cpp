/*
 * Checks the shapes of the font's 16-row glyphs, one byte to a row, through the first and last row
 * with ink and through single bits. Together the tests hold characters distinct, apart from their
 * neighbours and on a common baseline.
 */
#include "raster/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace radview {
namespace {

// Rows count from the top, and any set bit is ink. A blank glyph gives -1, here and in lastInkRow.
int firstInkRow(const Glyph& glyph) {
  for (int row = 0; row < 16; ++row) {
    if (glyph[row]) return row;
  }
  return -1;
}

int lastInkRow(const Glyph& glyph) {
  for (int row = 15; row >= 0; --row) {
    if (glyph[row]) return row;
  }
  return -1;
}

TEST(FontTest, EveryPrintableCharacterButTheBlankHasItsOwnInk) {
  std::set<Glyph> seen;
  for (int c = 33; c <= 126; ++c) {
    const Glyph& glyph = glyphOf(static_cast<unsigned char>(c));
    EXPECT_NE(firstInkRow(glyph), -1) << char(c);
    // The insertion fails when an equal glyph is already in the set, which is how two look-alikes
    // are found.
    EXPECT_TRUE(seen.insert(glyph).second) << char(c) << " looks like another character";
  }
  EXPECT_EQ(lastInkRow(glyphOf(' ')), -1);
}

TEST(FontTest, BytesOutsidePrintableAsciiAreBlank) {
  for (const int c : {0, 1, 9, 10, 13, 27, 31, 127, 128, 200, 255}) {
    EXPECT_EQ(lastInkRow(glyphOf(static_cast<unsigned char>(c))), -1) << c;
  }
}

TEST(FontTest, NeighbouringCellsNeverTouch) {
  for (int c = 32; c <= 126; ++c) {
    if (c == '_') continue;  // underscores join on purpose
    for (const std::uint8_t bits : glyphOf(static_cast<unsigned char>(c))) {
      // Bit 0 is the rightmost column; kept empty, it leaves a gap before the next cell.
      EXPECT_EQ(bits & 1, 0) << char(c) << " has ink in the rightmost column";
    }
  }
}

TEST(FontTest, CapitalsAndDigitsStandTenRowsHighOnTheBaseline) {
  // Q is not in this list. The small letters at the end reach as high as capitals: rows 2 to 11,
  // ten in all.
  const std::string tall = "ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789bdhkl";
  for (const char c : tall) {
    const Glyph& glyph = glyphOf(static_cast<unsigned char>(c));
    EXPECT_EQ(firstInkRow(glyph), 2) << c;
    EXPECT_EQ(lastInkRow(glyph), 11) << c;
  }
}

TEST(FontTest, LowercaseHasAnXHeightAndDescendersWhereExpected) {
  const std::string descenders = "gjpqy";
  for (char c = 'a'; c <= 'z'; ++c) {
    const Glyph& glyph = glyphOf(static_cast<unsigned char>(c));
    const bool descends = descenders.find(c) != std::string::npos;
    EXPECT_EQ(lastInkRow(glyph), descends ? 14 : 11) << c;
    const std::string withAscender = "bdfhijklt";
    // Letters with an ascender or a dot start higher, so only the others must begin at row 5.
    if (withAscender.find(c) == std::string::npos) {
      EXPECT_EQ(firstInkRow(glyph), 5) << c;
    }
  }
}

}  // namespace
}  // namespace radview
