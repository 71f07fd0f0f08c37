// Pattern grids made in memory for the tests of the figures and the cuts: a theta axis, a phi
// axis and a gain for every direction, laid out as a listing's table (theta fastest).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "viewer/pattern_grid.h"

namespace radview::testing {

struct Axis {
  double first = 0;
  double step = 5;
  int count = 1;
  double at(int i) const { return first + i * step; }
};

using GainOf = std::function<double(double theta, double phi)>;

inline std::vector<GridRecord> recordsOf(Axis theta, Axis phi, const GainOf& gain) {
  std::vector<GridRecord> records;
  for (int j = 0; j < phi.count; ++j) {
    for (int i = 0; i < theta.count; ++i) {
      const double t = theta.at(i), p = phi.at(j);
      records.push_back(
          {static_cast<float>(t), static_cast<float>(p), static_cast<float>(gain(t, p))});
    }
  }
  return records;
}

inline PatternGrid gridOf(Axis theta, Axis phi, const GainOf& gain) {
  return PatternGrid(recordsOf(theta, phi, gain), theta.count);
}

inline double radiansOf(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// The angle in degrees between the directions (theta1, phi1) and (theta2, phi2).
inline double angleBetween(double theta1, double phi1, double theta2, double phi2) {
  const double t1 = radiansOf(theta1), p1 = radiansOf(phi1);
  const double t2 = radiansOf(theta2), p2 = radiansOf(phi2);
  const double dot = std::sin(t1) * std::cos(p1) * std::sin(t2) * std::cos(p2) +
                     std::sin(t1) * std::sin(p1) * std::sin(t2) * std::sin(p2) +
                     std::cos(t1) * std::cos(t2);
  return std::acos(std::clamp(dot, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// A beam whose gain falls `slope` dB per degree away from the direction (theta0, phi0): along
// every great circle through that direction the gain is linear in the angle, so its -3 dB
// points lie 3 / slope degrees either side, between grid points or on them.
inline GainOf coneBeam(double theta0, double phi0, double slope, double peak = 0) {
  return [=](double theta, double phi) {
    return peak - slope * angleBetween(theta, phi, theta0, phi0);
  };
}

// The five full-circle and part grids of the cases.
inline constexpr Axis kTheta0To180{0, 5, 37};
inline constexpr Axis kTheta0To90{0, 5, 19};
inline constexpr Axis kThetaMinus180To0{-180, 5, 37};
inline constexpr Axis kThetaMinus90To90{-90, 5, 37};
inline constexpr Axis kPhi0To355{0, 5, 72};
inline constexpr Axis kPhi0To360{0, 5, 73};
inline constexpr Axis kPhiMinus180To175{-180, 5, 72};
inline constexpr Axis kPhi0To175{0, 5, 36};

}  // namespace radview::testing
