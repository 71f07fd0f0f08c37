/*
 * Holds the screen's lines to a slow but plain statement of the drawing rule. predictedLine tries
 * every step of the whole line and keeps what is on the screen, so clipping and shortcuts in the
 * tested code must come to the same pixels. Further tests cover float ends, which round half to
 * even and are refused with code 6 outside 16 bits, and the last point a line leaves behind. Those
 * on floats mostly compare two screens, one given floats and one the whole numbers expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "tests/raster/screen/pixels.h"

namespace radview::testing {
namespace {

// The pixels a line sets, straight from the rule: walked from the end with the smaller x
// (p1 when the x are equal), the minor coordinate floor(j·m/M + 3/4) at step j, every step of
// the whole line tried and only those on the screen kept.
PixelSet predictedLine(int x1, int y1, int x2, int y2) {
  // Both coordinates are swapped, so the ends stay the same two points. Equal x are left alone,
  // which keeps p1 as the start.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Wide integers are needed for the products below: at the extremes dx and dy reach 65535, and 4
  // * 65535 * 65535 is about 17 thousand million.
  const long long dx = x2 - x1;
  const long long dy = y2 - y1;
  const long long ady = std::llabs(dy);
  const int ySign = dy < 0 ? -1 : 1;
  const long long major = std::max(dx, ady);
  const long long minor = std::min(dx, ady);
  PixelSet pixels;
  for (long long j = 0; j <= major; ++j) {
    // The rule's fraction over the common divisor 4M; nothing in it is negative, so the division
    // rounds down as floor does. For (0,0) to (10,1), step 2 gives (8 + 30) / 40 = 0 and step 3
    // gives (12 + 30) / 40 = 1. A single point has no length to divide by and is handled apart.
    const long long t = major == 0 ? 0 : (4 * j * minor + 3 * major) / (4 * major);
    const long long x = dx >= ady ? x1 + j : x1 + t;
    // The sign is applied after the rounding, so a rising line is the mirror image of a falling
    // one. Rounding the signed value down instead would move its steps.
    const long long y = dx >= ady ? y1 + ySign * t : y1 + ySign * j;
    // Pixels are dropped one by one and the line is never shortened first, since starting from a
    // cut end could shift where the steps fall.
    if (onScreen(static_cast<int>(x), static_cast<int>(y))) {
      pixels.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  return pixels;
}

// The name labels the case in failures and in what pictureShows is given.
struct LineCase {
  IntPoint p1, p2;
  const char* name;
};

// Used by the two tests that follow. The extreme lines span 65535 pixels, a difference that no
// longer fits the 16 bits of the coordinates, and the last group must set nothing at all.
const LineCase kLines[] = {
    // Axis-parallel, single pixels, diagonals.
    {{120, 240}, {520, 240}, "horizontal"},
    {{320, 440}, {320, 40}, "vertical_upwards"},
    {{5, 5}, {5, 5}, "point"},
    {{0, 0}, {639, 479}, "corner_to_corner"},
    {{100, 100}, {200, 200}, "diagonal"},
    {{100, 300}, {200, 200}, "diagonal_rising"},
    // Shallow and steep in all four directions.
    {{0, 0}, {10, 1}, "shallow"},
    {{10, 1}, {0, 0}, "shallow_reversed"},
    {{300, 200}, {317, 193}, "shallow_rising"},
    {{300, 200}, {283, 207}, "shallow_leftwards"},
    {{50, 50}, {53, 90}, "steep_down"},
    {{50, 90}, {53, 50}, "steep_up"},
    {{53, 90}, {50, 50}, "steep_up_leftwards"},
    {{320, 240}, {319, 100}, "steep_one_column"},
    {{7, 3}, {8, 4}, "two_pixels"},
    {{7, 3}, {9, 4}, "half_step"},
    // Cut at the screen's edges.
    {{-50, 100}, {50, 120}, "enters_from_the_left"},
    {{600, 470}, {700, 500}, "leaves_bottom_right"},
    {{320, -100}, {330, 600}, "crosses_top_and_bottom"},
    {{-100, -100}, {800, 700}, "crosses_the_whole_screen"},
    {{-1000, 240}, {2000, 239}, "long_and_shallow"},
    {{639, 0}, {-1, 480}, "anti_diagonal_just_past_the_corners"},
    {{630, 0}, {650, 400}, "steep_leaving_right"},
    {{-10, 0}, {10, 400}, "steep_entering_from_the_left"},
    {{630, 479}, {650, 79}, "steep_rising_leaving_right"},
    {{0, 300}, {700, 290}, "shallow_leaving_right"},
    {{100, 5}, {600, -5}, "shallow_leaving_top"},
    {{-32768, -32768}, {32767, 32767}, "extreme_diagonal"},
    {{-32768, 32767}, {32767, -32768}, "extreme_anti_diagonal"},
    {{-32768, 200}, {32767, 300}, "extreme_shallow"},
    {{100, -32768}, {101, 32767}, "extreme_steep"},
    {{-32768, 479}, {639, 479}, "along_the_bottom_edge"},
    // Wholly off the screen.
    {{-10, -10}, {-1, -5}, "off_above_left"},
    {{640, 0}, {700, 479}, "off_right"},
    {{0, 480}, {639, 32767}, "off_below"},
    {{-32768, -32768}, {-32768, 32767}, "off_left_edge"},
};

TEST(ScreenLineTest, SetsExactlyThePixelsTheRulePredicts) {
  for (const auto& line : kLines) {
    GraphicsScreen s;
    s.screen.setColor(7);
    s.screen.drawLine(line.p1, line.p2);
    EXPECT_TRUE(pictureShows(s.screen.picture(),
                             predictedLine(line.p1.x, line.p1.y, line.p2.x, line.p2.y), 7,
                             std::string("line_") + line.name));
  }
}

// Holds because the walk starts at the smaller x whichever end is named first. With equal x there
// is no choice of start by x, but then the minor distance is 0 and the column never changes.
TEST(ScreenLineTest, BothDirectionsSetTheSamePixels) {
  for (const auto& line : kLines) {
    GraphicsScreen forwards, backwards;
    forwards.screen.drawLine(line.p1, line.p2);
    backwards.screen.drawLine(line.p2, line.p1);
    EXPECT_TRUE(forwards.screen.picture() == backwards.screen.picture()) << line.name;
  }
}

TEST(ScreenLineTest, TheExamplesOfTheDrawingRule) {
  GraphicsScreen s;
  s.screen.drawLine(IntPoint{0, 0}, IntPoint{10, 1});
  // The step comes after the third pixel, not in the middle, as the 3/4 in the rule makes it
  // early.
  PixelSet expected{{0, 0}, {1, 0}, {2, 0}};
  for (int x = 3; x <= 10; ++x) expected.insert({x, 1});
  EXPECT_TRUE(pictureShows(s.screen.picture(), expected, 15, "line_example_0_0_10_1"));

  GraphicsScreen axes;
  axes.screen.drawLine(IntPoint{120, 240}, IntPoint{520, 240});
  // Both ends are included: 520 - 120 + 1 = 401.
  EXPECT_EQ(inkOf(axes.screen.picture()).size(), 401u);
  // Without this the pixels of the horizontal line would be counted with the vertical one.
  axes.screen.clear();
  axes.screen.drawLine(IntPoint{320, 40}, IntPoint{320, 440});
  const PixelSet vertical = inkOf(axes.screen.picture());
  EXPECT_EQ(vertical.size(), 401u);
  EXPECT_TRUE(vertical.count({320, 40}) && vertical.count({320, 440}));
}

TEST(ScreenLineTest, ReplacesWhatWasThereInTheCurrentColour) {
  GraphicsScreen s;
  s.screen.setColor(2);
  s.screen.drawLine(IntPoint{0, 10}, IntPoint{100, 10});
  s.screen.setColor(7);
  s.screen.drawLine(IntPoint{50, 0}, IntPoint{50, 20});
  EXPECT_EQ(s.screen.picture().at(49, 10), 2);
  // The crossing takes the later line's colour, and is not mixed with the 2 that was there.
  EXPECT_EQ(s.screen.picture().at(50, 10), 7);
  EXPECT_EQ(s.screen.picture().at(50, 0), 7);
}

TEST(ScreenLineTest, FloatEndsRoundHalfToEven) {
  struct Row {
    float x1, y1, x2, y2;
    IntPoint a, b;  // the whole-pixel line drawn instead
  };
  const Row rows[] = {
      {120.5f, 240.5f, 121.5f, 239.5f, {120, 240}, {122, 240}},
      {-0.5f, 0.5f, 1.5f, 2.5f, {0, 0}, {2, 2}},
      {10.49f, 10.51f, 20.5000019f, 9.4999990f, {10, 11}, {21, 9}},
      {-3.5f, 4.5f, 3.5f, -4.5f, {-4, 4}, {4, -4}},
      {300.0f, 200.0f, 300.0f, 200.0f, {300, 200}, {300, 200}},
      {-32768.5f, 100.0f, 32767.4f, 101.0f, {-32768, 100}, {32767, 101}},
  };
  for (const auto& row : rows) {
    GraphicsScreen floats, whole;
    floats.screen.drawLine(FloatPoint{row.x1, row.y1}, FloatPoint{row.x2, row.y2});
    whole.screen.drawLine(row.a, row.b);
    EXPECT_TRUE(floats.screen.picture() == whole.screen.picture()) << row.x1 << "," << row.y1;
    EXPECT_EQ(floats.screen.lastPoint(), row.b);
  }

  // Looks at the pixels themselves, as the comparisons above only show that two screens agree.
  GraphicsScreen s;
  s.screen.drawLine(FloatPoint{120.5f, 240.5f}, FloatPoint{121.5f, 239.5f});
  const PixelSet ink = inkOf(s.screen.picture());
  EXPECT_TRUE(ink.count({120, 240}) && ink.count({122, 240})) << ink.size();
}

TEST(ScreenLineTest, ChainedFloatLinesRoundEveryEndAsItsOwn) {
  // The walks start each line where the last one ended; the ends must round the same whether
  // or not they were the last line's end.
  struct Row {
    float x1, y1, x2, y2;
    IntPoint a, b;
  };
  const Row rows[] = {
      {10.5f, 20.5f, 30.5f, 40.5f, {10, 20}, {30, 40}},
      {30.5f, 40.5f, 50.5f, 60.5f, {30, 40}, {50, 60}},  // from the last end
      {50.5f, 61.5f, 70.4f, 80.6f, {50, 62}, {70, 81}},  // the same x, another y
      {71.4f, 80.6f, 90.0f, 90.0f, {71, 81}, {90, 90}},  // another x, the same y
      {-0.0f, 0.0f, 5.5f, 6.5f, {0, 0}, {6, 6}},         //
      {5.5f, 6.5f, 5.5f, 6.5f, {6, 6}, {6, 6}},          // a point
      {5.5f, 6.5f, 100.5f, 101.5f, {6, 6}, {100, 102}},  //
  };
  // Both screens are kept across the rows, unlike in the test before, so that each line meets the
  // state the one before it left. Their pictures grow together and stay comparable.
  GraphicsScreen floats, whole;
  for (const auto& row : rows) {
    floats.screen.drawLine(FloatPoint{row.x1, row.y1}, FloatPoint{row.x2, row.y2});
    whole.screen.drawLine(row.a, row.b);
    EXPECT_TRUE(floats.screen.picture() == whole.screen.picture()) << row.x1 << "," << row.y1;
  }
  // A refused line changes nothing: the next one from the same start is drawn as before.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Starts where the last row ended, and fails on its second end only, after the first has been
  // found good.
  EXPECT_TRUE(refusedWith(6, [&] {
    floats.screen.drawLine(FloatPoint{100.5f, 101.5f}, FloatPoint{nan, 0});
  }));
  floats.screen.drawLine(FloatPoint{100.5f, 101.5f}, FloatPoint{200.5f, 3.5f});
  // The expected ends are 100.5 to 100, 101.5 to 102, 200.5 to 200 and 3.5 to 4.
  whole.screen.drawLine(IntPoint{100, 102}, IntPoint{200, 4});
  EXPECT_TRUE(floats.screen.picture() == whole.screen.picture());
}

// The limit applies to the rounded value: 32767.5 would become 32768 and is refused. Not a number
// and the infinities give the same code.
TEST(ScreenLineTest, FloatCoordinatesOutsideSixteenBitsOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float rows[] = {32767.5f, -32769.0f, 1e9f, -1e9f, nan, inf, -inf};
  for (const float bad : rows) {
    GraphicsScreen s;
    s.screen.setColor(7);
    // Sets up ink and a last point, so that a refused line that did part of its work would be
    // noticed.
    s.screen.drawLine(IntPoint{1, 2}, IntPoint{3, 4});
    const Picture before = s.screen.picture();
    EXPECT_TRUE(refusedWith(6, [&] {
      s.screen.drawLine(FloatPoint{10, 10}, FloatPoint{bad, 10});
    })) << bad;
    // The bad value now sits in the other coordinate and the other end, so both ends are seen to
    // be checked.
    EXPECT_TRUE(refusedWith(6, [&] {
      s.screen.drawLine(FloatPoint{10, bad}, FloatPoint{10, 10});
    })) << bad;
    EXPECT_TRUE(s.screen.picture() == before) << bad;
    EXPECT_EQ(s.screen.lastPoint(), (IntPoint{3, 4}));
    EXPECT_EQ(s.screen.currentColor(), 7);
  }
}

// The short lines of a fine grid's picture are drawn by a shortcut; every one of them, from
// places in the middle, at the edges and at the corners (where some are cut), must still set
// exactly the pixels of the rule, and no other.
TEST(ScreenLineTest, EveryShortLineSetsThePixelsOfTheRule) {
  // Each start is tried with all 19 by 19 offsets from -9 to 9, or 3249 lines in all. The starts
  // other than the first lie within nine pixels of an edge, so some of their lines are cut.
  const IntPoint starts[] = {{320, 240}, {0, 0},   {639, 479}, {639, 0},  {0, 479},
                             {3, 200},   {636, 5}, {100, 2},   {200, 477}};
  GraphicsScreen s;
  // Set just once: clear must leave the current colour as it is, or the check for 9 below fails.
  s.screen.setColor(9);
  for (const IntPoint start : starts) {
    for (int dy = -9; dy <= 9; ++dy) {
      for (int dx = -9; dx <= 9; ++dx) {
        s.screen.clear();
        // The sums are int, and braces do not allow narrowing them to 16 bits without the cast.
        const IntPoint end{static_cast<std::int16_t>(start.x + dx),
                           static_cast<std::int16_t>(start.y + dy)};
        s.screen.drawLine(start, end);
        const PixelSet expected = predictedLine(start.x, start.y, end.x, end.y);
        const std::uint8_t* pixels = s.screen.picture().data();
        const auto ink = std::count_if(pixels, pixels + Picture::kWidth * Picture::kHeight,
                                       [](std::uint8_t colour) { return colour != 0; });
        // Equal counts, together with every expected pixel being set, prove that the two sets are
        // the same; no set of the drawn pixels has to be built for each line.
        ASSERT_EQ(static_cast<std::size_t>(ink), expected.size())
            << start.x << "," << start.y << " to " << end.x << "," << end.y;
        for (const auto& [x, y] : expected) {
          ASSERT_EQ(s.screen.picture().at(x, y), 9) << start.x << "," << start.y << " to " << end.x
                                                    << "," << end.y << " at " << x << "," << y;
        }
      }
    }
  }
}

// Rounding half to even, checked against the library's rounding in its default mode over every
// quarter from -40000 to 40000 and the floats next to each half near the centre.
TEST(ScreenLineTest, FloatEndsRoundAsTheDefaultRoundingDoes) {
  GraphicsScreen s;
  // The assertions leave only this lambda when they fail, so the loops below go on to the next
  // value.
  auto check = [&](float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Decides by the rounded value, as the screen must: 32767.25 is drawn, 32767.5 is refused, and
    // -32768.5 is drawn as -32768.
    if (rounded < -32768 || rounded > 32767) {
      // Either coordinate alone is refused.
      ASSERT_TRUE(refusedWith(6, [&] {
        s.screen.drawLine(FloatPoint{0, 0}, FloatPoint{value, -5000});
      })) << value;
      ASSERT_TRUE(refusedWith(6, [&] {
        s.screen.drawLine(FloatPoint{0, 0}, FloatPoint{-5000, value});
      })) << value;
      return;
    }
    const auto whole = static_cast<std::int16_t>(rounded);
    // The value is put into y at one end and x at the other, and the second line swaps them. The
    // last point shows only the second end, so both lines are needed to see either coordinate
    // rounded.
    s.screen.drawLine(FloatPoint{value, -5000}, FloatPoint{-5000, value});
    ASSERT_EQ(s.screen.lastPoint(), (IntPoint{-5000, whole})) << value;
    s.screen.drawLine(FloatPoint{-5000, value}, FloatPoint{value, -5000});
    ASSERT_EQ(s.screen.lastPoint(), (IntPoint{whole, -5000})) << value;
  };
  // Quarters of this size are exact in a float, so every tested half really is a half.
  for (int quarter = -160000; quarter <= 160000; ++quarter) check(quarter / 4.0f);
  // Covers -200 to 200. The neighbours of a half catch rounding done by adding 0.5: the float just
  // below 0.5 would then reach 1, though it must give 0.
  for (int half = -400; half <= 400; ++half) {
    const float exact = half / 2.0f;
    check(std::nextafter(exact, -1e9f));
    check(std::nextafter(exact, 1e9f));
  }
}

// The last point begins at the middle of the screen and clear puts it back there. It is the end as
// given, not as cut: -20 stays -20 though it is off the screen. Float ends are stored rounded, so
// 3.5 and 4.5 both become 4.
TEST(ScreenLineTest, TheLastPointIsTheSecondEnd) {
  GraphicsScreen s;
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{320, 240}));
  s.screen.drawLine(IntPoint{700, 5}, IntPoint{-20, 9});
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{-20, 9}));
  s.screen.drawLine(FloatPoint{1.5f, 2.5f}, FloatPoint{3.5f, 4.5f});
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{4, 4}));
  s.screen.clear();
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{320, 240}));
}

}  // namespace
}  // namespace radview::testing
