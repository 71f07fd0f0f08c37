/*
 * Wraps angles into one turn; std::fmod keeps its argument's sign, so adding or subtracting a
 * single turn is enough.
 */
#include "viewer/angles.h"

#include <cmath>

namespace radview {

double degreesInCircle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 rounds to 360 itself.
  if (a >= 360) a -= 360;
  return a;
}

float azimuthInCircle(double degrees) {
  const auto azimuth = static_cast<float>(degreesInCircle(degrees));
  // 359.99999999 is below 360 as a double but becomes 360 as a float.
  return azimuth >= 360.0f ? 0.0f : azimuth;
}

double signedDegrees(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace radview
