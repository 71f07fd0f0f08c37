// Angles brought round the circle: the ends of each range, and the values that round onto them.
#include "viewer/angles.h"

#include <gtest/gtest.h>

namespace radview {
namespace {

TEST(Angles, EachRangeHoldsOneEndAndNotTheOther) {
  const struct {
    double degrees;
    double inCircle;
    double signedValue;
  } rows[] = {
      {0, 0, 0},
      {360, 0, 0},
      {-360, 0, 0},
      {725, 5, 5},
      {-10, 350, -10},
      {180, 180, 180},
      {-180, 180, 180},
      {190, 190, -170},
      {-190, 170, 170},
      {1e20, 280, -80},  // fmod is exact, however large the angle
      // A tiny negative angle plus 360 rounds to 360 itself, which is 0.
      {-1e-20, 0, -1e-20},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(degreesInCircle(row.degrees), row.inCircle) << row.degrees;
    EXPECT_EQ(signedDegrees(row.degrees), row.signedValue) << row.degrees;
  }
}

TEST(Angles, AnAzimuthThatRoundsTo360AsAFloatIsZero) {
  EXPECT_EQ(azimuthInCircle(359.99999999), 0.0f);
  EXPECT_EQ(azimuthInCircle(-1e-9), 0.0f);
  EXPECT_EQ(azimuthInCircle(359.5), 359.5f);
  EXPECT_EQ(azimuthInCircle(-0.5), 359.5f);
}

}  // namespace
}  // namespace radview
