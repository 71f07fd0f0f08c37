// The radiation-pattern table of a real NEC2 listing, read here in the plainest way (the lines
// after the heading whose first item is a number, up to the blank line after them), and the
// figures of merit worked out from its numbers by sampling the interpolated gain, independently
// of the program's walks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/pattern_grid.h"

namespace radview::testing {

struct ListedRecord {
  double theta = 0, phi = 0;
  double gains[3] = {};  // the first two gain columns and the total
};

struct ListedTable {
  std::vector<ListedRecord> records;
  int thetaCount = 0;
  std::string columnNames[3];  // as the header names them
};

inline ListedTable readListedTable(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  ListedTable table;
  std::string line;
  while (std::getline(in, line) && line.find("RADIATION PATTERNS") == std::string::npos) {
  }
  bool inData = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream items(line);
    if (line.find("THETA") != std::string::npos && line.find("PHI") != std::string::npos) {
      std::string word;
      items >> word >> word;  // THETA PHI
      for (std::string& name : table.columnNames) items >> name;
      continue;
    }
    ListedRecord r;
    if (items >> r.theta >> r.phi >> r.gains[0] >> r.gains[1] >> r.gains[2]) {
      table.records.push_back(r);
      inData = true;
    } else if (inData && line.find_first_not_of(' ') == std::string::npos) {
      break;
    }
  }
  while (table.thetaCount < static_cast<int>(table.records.size()) &&
         table.records[static_cast<std::size_t>(table.thetaCount)].phi == table.records[0].phi) {
    ++table.thetaCount;
  }
  return table;
}

inline PatternGrid gridOfColumn(const ListedTable& table, int column) {
  std::vector<GridRecord> records;
  for (const ListedRecord& r : table.records) {
    records.push_back({static_cast<float>(r.theta), static_cast<float>(r.phi),
                       static_cast<float>(r.gains[column])});
  }
  return PatternGrid(records, table.thetaCount);
}

// The figures, from the records alone.
struct ExpectedFigures {
  std::size_t peak = 0;
  std::optional<double> frontToBack, azimuth, elevation;
};

inline bool near(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d) < 0.005;
}

// (angle, gain) along a cut, one per angle, sorted; open or round the whole circle.
struct Profile {
  std::vector<std::pair<double, double>> points;
  bool closed = false;

  // The gain interpolated at an angle, when the profile reaches it.
  std::optional<double> at(double angle) const {
    const std::size_t n = points.size();
    const auto above = std::upper_bound(points.begin(), points.end(), angle,
                                        [](double a, const auto& p) { return a < p.first; });
    if (above != points.begin() && above != points.end()) {
      const auto [a0, g0] = *(above - 1);
      const auto [a1, g1] = *above;
      return g0 + (g1 - g0) * (angle - a0) / (a1 - a0);
    }
    if (above == points.end() && n > 0 && angle == points.back().first) {
      return points.back().second;
    }
    if (closed && n > 1) {
      const auto [a0, g0] = points.back();
      const auto [a1, g1] = points.front();
      double a = angle;
      if (a < a0) a += 360;
      if (a >= a0 && a <= a1 + 360) return g0 + (g1 - g0) * (a - a0) / (a1 + 360 - a0);
    }
    return std::nullopt;
  }
};

inline Profile profileOf(std::vector<std::pair<double, double>> points, double step, double low) {
  // Brought into [low, low + 360); of points on one angle the larger gain stays.
  for (auto& p : points) {
    p.first = std::fmod(p.first - low, 360.0);
    if (p.first < 0) p.first += 360;
    p.first += low;
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Profile profile;
  for (const auto& p : points) {
    if (!profile.points.empty() && p.first - profile.points.back().first < 0.005) {
      profile.points.back().second = std::max(profile.points.back().second, p.second);
    } else {
      profile.points.push_back(p);
    }
  }
  if (profile.points.size() > 1 &&
      profile.points.back().first - profile.points.front().first > 360 - 0.005) {
    profile.points.front().second =
        std::max(profile.points.front().second, profile.points.back().second);
    profile.points.pop_back();
  }
  profile.closed = profile.points.size() > 1 &&
                   profile.points.front().first + 360 - profile.points.back().first <= step + 0.01;
  return profile;
}

// Steps of a thousandth of a degree out from the peak, each way, to where the gain is 3 dB
// down; none when the profile ends first or the walk comes round.
inline std::optional<double> sampledWidth(const Profile& profile, double from, double peak) {
  constexpr double kStep = 0.001;
  double edges[2] = {};
  for (int side = 0; side < 2; ++side) {
    const double direction = side == 0 ? 1 : -1;
    bool found = false;
    for (double d = kStep; d < 360; d += kStep) {
      double angle = from + direction * d;
      const double low = profile.points.front().first;
      while (angle < low) angle += 360;
      while (angle >= low + 360) angle -= 360;
      const std::optional<double> g = profile.at(angle);
      if (!g) return std::nullopt;
      if (*g <= peak - 3 + 1e-9) {
        edges[side] = d;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return edges[0] + edges[1];
}

inline ExpectedFigures expectedFigures(const ListedTable& table, int column) {
  const std::vector<ListedRecord>& records = table.records;
  ExpectedFigures expected;
  const auto gain = [&](std::size_t i) {
    const double g = records[i].gains[column];
    return g <= -999.99 ? -1e300 : g;  // no signal below every gain
  };
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (gain(i) > gain(expected.peak)) expected.peak = i;
  }
  const ListedRecord& top = records[expected.peak];
  const double peak = top.gains[column];
  if (peak > -999.99) {
    std::optional<double> back;
    for (const ListedRecord& r : records) {
      if (!back && near(r.theta, top.theta) && near(r.phi, top.phi + 180)) back = r.gains[column];
    }
    for (const ListedRecord& r : records) {
      if (!back && near(r.theta, -top.theta) && near(r.phi, top.phi)) back = r.gains[column];
    }
    if (back) expected.frontToBack = peak - *back;
  }
  const double phiStep =
      std::fabs(records[static_cast<std::size_t>(table.thetaCount)].phi - records[0].phi);
  const double thetaStep = std::fabs(records[1].theta - records[0].theta);

  std::vector<std::pair<double, double>> azimuth, elevation;
  for (const ListedRecord& r : records) {
    const double g = r.gains[column];
    const bool farSide = std::sin(r.theta * 3.141592653589793 / 180) < -1e-9;
    if (near(r.theta, top.theta) || near(r.theta, -top.theta)) {
      azimuth.push_back({r.phi + (farSide ? 180 : 0), g});
    }
    if (near(r.phi, top.phi)) elevation.push_back({r.theta, g});
    if (near(r.phi, top.phi + 180)) elevation.push_back({-r.theta, g});
  }
  const bool peakFarSide = std::sin(top.theta * 3.141592653589793 / 180) < -1e-9;
  expected.azimuth = sampledWidth(profileOf(azimuth, phiStep, 0),
                                  std::fmod(top.phi + (peakFarSide ? 180 : 0) + 360, 360), peak);
  double peakPsi = std::fmod(top.theta + 360, 360);
  if (peakPsi > 180) peakPsi -= 360;
  expected.elevation = sampledWidth(profileOf(elevation, thetaStep, -180 + 1e-9), peakPsi, peak);
  return expected;
}

}  // namespace radview::testing
