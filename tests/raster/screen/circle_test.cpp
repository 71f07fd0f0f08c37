/*
 * Holds the screen's circles to an independent walk of the midpoint rule, pixel for pixel, and to
 * plain geometry. predictedCircle gives the set of pixels expected on the screen, and pictureShows
 * compares it with the picture drawn. Refused radii are checked to leave picture, colour and last
 * point untouched. Each case draws on a new GraphicsScreen, so no ink carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/raster/screen/pixels.h"

namespace radview::testing {
namespace {

// The midpoint circle of radius r as a set: the whole circle, then only what lies on the
// screen.
PixelSet predictedCircle(int cx, int cy, int r) {
  // A set, because the eight mirror images coincide on the axes and on the diagonal.
  PixelSet pixels;
  auto add = [&](int x, int y) {
    if (onScreen(x, y)) pixels.insert({x, y});
  };
  // Walks one eighth of the circle from its top, in whole numbers. For r = 3, d starts at -2 and
  // the points are (0,3), (1,3) and (2,2).
  int x = 0, y = r, d = 1 - r;
  while (true) {
    for (const int sx : {-1, 1}) {
      for (const int sy : {-1, 1}) {
        add(cx + sx * x, cy + sy * y);
        add(cx + sx * y, cy + sy * x);
      }
    }
    // Tested after the points are added, so that radius 0 sets its centre and the diagonal point
    // is not lost.
    if (x >= y) break;
    if (d >= 0) {
      // Uses y before it is lowered, just as the line for x uses x before it is raised; changing
      // either order shifts the later steps.
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
  return pixels;
}

TEST(ScreenCircleTest, SetsTheMidpointPixelsOfTheRoundedRadius) {
  struct Row {
    IntPoint centre;
    float radius;
    // Halves go to the even neighbour: 0.5 becomes 0 and 1.5 becomes 2.
    int r;  // what it rounds to
    const char* name;
  };
  const Row rows[] = {
      // The plot frame's reference circles.
      {{320, 240}, 200.0f, 200, "r200"},
      {{320, 240}, 168.28f, 168, "r168"},
      {{320, 240}, 141.59f, 142, "r142"},
      {{320, 240}, 100.24f, 100, "r100"},
      {{320, 240}, 50.24f, 50, "r50"},
      // Small and rounded radii.
      {{320, 240}, 0.0f, 0, "r0"},
      {{320, 240}, 0.4f, 0, "r0_4"},
      {{320, 240}, 0.5f, 0, "r0_5_to_even"},
      {{320, 240}, 1.5f, 2, "r1_5_to_even"},
      {{320, 240}, 1.0f, 1, "r1"},
      {{100, 100}, 3.0f, 3, "r3"},
      // Partly and wholly off the screen.
      {{10, 10}, 50.0f, 50, "around_10_10"},
      {{639, 479}, 30.0f, 30, "around_the_corner"},
      {{320, 240}, 400.0f, 400, "larger_than_the_screen"},
      {{-100, 240}, 99.0f, 99, "beside_the_screen"},
      {{320, 240}, 32767.4f, 32767, "largest_radius"},
      {{-32768, 32767}, 32767.0f, 32767, "far_away"},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    s.screen.setColor(2);
    s.screen.drawCircle(row.centre, row.radius);
    EXPECT_TRUE(pictureShows(s.screen.picture(), predictedCircle(row.centre.x, row.centre.y, row.r),
                             2, std::string("circle_") + row.name));
    // The last point moves to the centre even when no pixel of the circle is on the screen.
    EXPECT_EQ(s.screen.lastPoint(), row.centre) << row.name;
  }
}

TEST(ScreenCircleTest, RadiusTwoHundredTouchesTheFourAxisPointsAndStaysRound) {
  GraphicsScreen s;
  s.screen.drawCircle(IntPoint{320, 240}, 200.0f);
  const PixelSet ink = inkOf(s.screen.picture());
  for (const Pixel& axis : {Pixel{320, 40}, Pixel{320, 440}, Pixel{120, 240}, Pixel{520, 240}}) {
    EXPECT_TRUE(ink.count(axis)) << axis.first << "," << axis.second;
  }
  for (const auto& [x, y] : ink) {
    // The tolerance of 0.75 leaves room for rounding to whole pixels but not for a pixel one step
    // off the ring.
    EXPECT_NEAR(std::hypot(x - 320, y - 240), 200.0, 0.75) << x << "," << y;
  }
}

TEST(ScreenCircleTest, ARadiusBelowOneHalfSetsTheCentreAlone) {
  GraphicsScreen s;
  s.screen.drawCircle(IntPoint{5, 6}, 0.4f);
  // The 15 is the colour a screen draws in when none has been set.
  EXPECT_TRUE(pictureShows(s.screen.picture(), {{5, 6}}, 15, "circle_centre_alone"));
}

// Code 5 is for negative radii and 6 for those that do not fit. The sign is judged before
// rounding, as -0.1 would round to an acceptable 0, and the size after it: 32767.5 becomes 32768
// and is refused, while 32767.4 is drawn.
TEST(ScreenCircleTest, RefusesNegativeAndOversizedRadii) {
  struct Row {
    float radius;
    std::int16_t code;
  };
  const Row rows[] = {
      {-0.1f, 5},
      {-1.0f, 5},
      {-std::numeric_limits<float>::infinity(), 5},
      {40000.0f, 6},
      {32767.5f, 6},
      {1e30f, 6},
      {std::numeric_limits<float>::infinity(), 6},
      {std::numeric_limits<float>::quiet_NaN(), 6},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    s.screen.setColor(7);
    // Gives the screen a picture, colour and last point that a refused call could visibly disturb.
    s.screen.drawCircle(IntPoint{10, 10}, 3.0f);
    const Picture before = s.screen.picture();
    EXPECT_TRUE(refusedWith(row.code, [&] {
      s.screen.drawCircle(IntPoint{300, 200}, row.radius);
    })) << row.radius;
    EXPECT_TRUE(s.screen.picture() == before) << row.radius;
    EXPECT_EQ(s.screen.lastPoint(), (IntPoint{10, 10}));
    EXPECT_EQ(s.screen.currentColor(), 7);
  }
}

// Negative zero does not compare less than zero, so it must not be refused by its sign bit.
TEST(ScreenCircleTest, ANegativeZeroRadiusIsAZeroRadius) {
  GraphicsScreen s;
  s.screen.drawCircle(IntPoint{7, 8}, -0.0f);
  EXPECT_TRUE(pictureShows(s.screen.picture(), {{7, 8}}, 15, "circle_negative_zero"));
}

}  // namespace
}  // namespace radview::testing
