// The polar cuts: which records a cut takes and where, the nearest row or plane when the angle
// asked for is not in the grid, the joins and the full circle, and the figures of a cut.
#include "viewer/polar_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/figures/grids.h"
#include "viewer/figures_of_merit.h"

namespace radview {
namespace {

using namespace testing;  // the grids and axes

double flat(double, double) {
  return 0;
}

struct LayoutRow {
  std::string name;
  PatternGrid grid;
  CutKind kind;
  std::optional<float> angle;
  float cutAngle;
  std::optional<float> asked;
  std::size_t points;
  float first, last;  // angles of the first and last point
  bool fullCircle;
  bool farSide;
};

TEST(PolarCut, WhichRecordsAndWhere) {
  const LayoutRow rows[] = {
      // Azimuth cuts.
      {"phi 0…355", gridOf(kTheta0To180, kPhi0To355, coneBeam(90, 350, 0.2)), CutKind::Azimuth,
       std::nullopt, 90, std::nullopt, 72, 0, 355, true, false},
      {"phi 0…360: 360 is 0", gridOf(kTheta0To180, kPhi0To360, flat), CutKind::Azimuth, 90, 90,
       std::nullopt, 72, 0, 355, true, false},
      {"phi 0…180: half a circle", gridOf(kTheta0To180, Axis{0, 5, 37}, flat), CutKind::Azimuth, 90,
       90, std::nullopt, 37, 0, 180, false, false},
      {"phi -180…175 into 0…360", gridOf(kTheta0To90, kPhiMinus180To175, flat), CutKind::Azimuth,
       30, 30, std::nullopt, 72, 0, 355, true, false},
      {"theta 47: the row of 45", gridOf(kTheta0To180, kPhi0To355, flat), CutKind::Azimuth, 47, 45,
       47, 72, 0, 355, true, false},
      {"theta 92.5: the first of 90 and 95", gridOf(kTheta0To180, kPhi0To355, flat),
       CutKind::Azimuth, 92.5f, 90, 92.5f, 72, 0, 355, true, false},
      // The classic engine's rows lie beyond the pole: drawn at phi + 180; asked for theta 90,
      // the row of -90 is the same cone.
      {"theta -180…0, theta 90", gridOf(kThetaMinus180To0, kPhi0To360, flat), CutKind::Azimuth, 90,
       -90, std::nullopt, 72, 0, 355, true, true},
      {"theta -180…0, through the peak", gridOf(kThetaMinus180To0, kPhi0To360, coneBeam(60, 30, 1)),
       CutKind::Azimuth, std::nullopt, -60, std::nullopt, 72, 0, 355, true, true},
      {"theta -90…90 over phi 0…175: two rows, one circle",
       gridOf(kThetaMinus90To90, kPhi0To175, flat), CutKind::Azimuth, 60, 60, std::nullopt, 72, 0,
       355, true, false},
      {"one theta row", gridOf(Axis{90, 5, 1}, Axis{0, 10, 36}, flat), CutKind::Azimuth,
       std::nullopt, 90, std::nullopt, 36, 0, 350, true, false},
      // Elevation cuts: phi P to the right, P + 180 to the left.
      {"theta 0…180, both half-planes", gridOf(kTheta0To180, kPhi0To355, flat), CutKind::Elevation,
       0, 0, std::nullopt, 72, -175, 180, true, false},
      {"hemisphere: the upper half", gridOf(kTheta0To90, kPhi0To355, flat), CutKind::Elevation, 40,
       40, std::nullopt, 37, -90, 90, false, false},
      {"phi 0…175, phi 270 is the mirror of 90", gridOf(kTheta0To180, kPhi0To175, flat),
       CutKind::Elevation, 270, 270, std::nullopt, 37, -175, 180, false, false},
      {"phi 2: the plane of 0", gridOf(kTheta0To180, kPhi0To355, flat), CutKind::Elevation, 2, 0, 2,
       72, -175, 180, true, false},
      {"phi 0…175, asked 182: the mirror of 0", gridOf(kTheta0To180, kPhi0To175, flat),
       CutKind::Elevation, 182, 180, 182, 37, -175, 180, false, false},
      {"theta -180…0 at phi 0", gridOf(kThetaMinus180To0, kPhi0To360, flat), CutKind::Elevation, 0,
       0, std::nullopt, 72, -175, 180, true, false},
      {"one phi group of theta -180…175", gridOf(Axis{-180, 5, 72}, Axis{30, 5, 1}, flat),
       CutKind::Elevation, std::nullopt, 30, std::nullopt, 72, -175, 180, true, false},
      {"one phi group of theta 0…90", gridOf(kTheta0To90, Axis{30, 5, 1}, flat), CutKind::Elevation,
       std::nullopt, 30, std::nullopt, 19, 0, 90, false, false},
      // Theta 0 alone on both sides of the pole: 0 and -0 are one point.
      {"one theta row at the zenith", gridOf(Axis{0, 5, 1}, Axis{0, 90, 4}, flat),
       CutKind::Elevation, 0, 0, std::nullopt, 1, 0, 0, false, false},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    const PolarCut cut = makeCut(row.grid, row.kind, row.angle);
    EXPECT_EQ(cut.kind, row.kind);
    EXPECT_EQ(cut.angle, row.cutAngle);
    EXPECT_EQ(cut.asked, row.asked);
    EXPECT_EQ(cut.tablePeak, row.grid.peak());
    ASSERT_EQ(cut.points.size(), row.points);
    EXPECT_EQ(cut.points.front().angle, row.first);
    EXPECT_EQ(cut.points.back().angle, row.last);
    EXPECT_EQ(cut.fullCircle, row.fullCircle);
    EXPECT_EQ(cut.farSide, row.farSide);
    // Each point is the gain of its record, where the record's direction lies in the plot.
    for (std::size_t i = 0; i < cut.points.size(); ++i) {
      const CutPoint& p = cut.points[i];
      if (i > 0) {
        EXPECT_GT(p.angle, cut.points[i - 1].angle);
      }
      const GridRecord& r = row.grid.records()[static_cast<std::size_t>(p.record)];
      EXPECT_EQ(p.gain, r.gain);
      const double theta = radiansOf(r.theta), phi = radiansOf(r.phi);
      const double a = radiansOf(p.angle);
      if (row.kind == CutKind::Azimuth) {
        // Seen from above: the direction's x and y, whatever its height.
        EXPECT_NEAR(std::sin(theta) * std::cos(phi), std::fabs(std::sin(theta)) * std::cos(a),
                    1e-6);
        EXPECT_NEAR(std::sin(theta) * std::sin(phi), std::fabs(std::sin(theta)) * std::sin(a),
                    1e-6);
      } else {
        // In the plane: height cos(theta), and sideways towards phi P.
        const double plane = radiansOf(cut.angle);
        EXPECT_NEAR(std::cos(theta), std::cos(a), 1e-6);
        EXPECT_NEAR(std::sin(theta) * std::cos(phi - plane), std::sin(a), 1e-6);
      }
    }
    // Joined where the neighbours lie one grid step apart: each of these cuts is one arc, or
    // the whole circle.
    ASSERT_EQ(cut.joinsNext.size(), cut.points.size());
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < cut.points.size(); ++i) {
      const CutPoint& next = cut.points[(i + 1) % cut.points.size()];
      const double gap = std::fmod(next.angle - cut.points[i].angle + 360.0, 360.0);
      EXPECT_EQ(cut.joinsNext[i], cut.points.size() > 1 && gap <= cut.step + 0.01) << i;
      breaks += cut.joinsNext[i] ? 0 : 1;
    }
    EXPECT_EQ(breaks, row.fullCircle ? 0u : 1u);
  }
}

TEST(PolarCut, PointsOnOneAngleAreOne) {
  // Phi 0 and 360 in one azimuth cut, the larger gain kept; among equals the first record.
  std::vector<GridRecord> records = {
      {90, 0, -1}, {90, 90, 0}, {90, 180, 0}, {90, 270, 0}, {90, 360, 2}};
  PolarCut cut = makeCut(PatternGrid(records, 1), CutKind::Azimuth);
  ASSERT_EQ(cut.points.size(), 4u);
  EXPECT_EQ(cut.points[0], (CutPoint{0, 2, 4}));
  EXPECT_EQ(cut.maximum, 0u);
  records.back().gain = -1;
  cut = makeCut(PatternGrid(records, 1), CutKind::Azimuth);
  EXPECT_EQ(cut.points[0], (CutPoint{0, -1, 0}));
  EXPECT_EQ(cut.maximum, 1u);  // the first of the equal gains in table order
  // Across the seam, 359.995 and 0 are one point too, at the first one's angle, so that the
  // points stay in order and the circle closes.
  records.back() = {90, 359.995f, 2};
  cut = makeCut(PatternGrid(records, 1), CutKind::Azimuth);
  ASSERT_EQ(cut.points.size(), 4u);
  EXPECT_EQ(cut.points[0], (CutPoint{0, 2, 4}));
  EXPECT_TRUE(cut.fullCircle);

  // The zenith of both half-planes, and the nadir of theta -180 and 180.
  std::vector<GridRecord> plane;
  for (float phi : {0.0f, 180.0f}) {
    for (float theta : {-180.0f, -90.0f, 0.0f, 90.0f, 180.0f}) {
      plane.push_back({theta, phi, phi == 0 && theta == 180 ? 3.0f : 0.0f});
    }
  }
  cut = makeCut(PatternGrid(plane, 5), CutKind::Elevation, 0);
  ASSERT_EQ(cut.points.size(), 4u);
  EXPECT_EQ(cut.points[0].angle, -90);
  EXPECT_EQ(cut.points[3], (CutPoint{180, 3, 4}));
  EXPECT_TRUE(cut.fullCircle);
}

TEST(PolarCut, JoinsOnlyNeighboursOneStepApart) {
  // Theta 10…170 on both sides: no point at the zenith or the nadir, so the two half-planes
  // are not joined over the poles (20° apart on a 10° grid).
  const PolarCut gaps =
      makeCut(gridOf({10, 10, 17}, {0, 180, 2}, coneBeam(20, 0, 0.1)), CutKind::Elevation);
  ASSERT_EQ(gaps.points.size(), 34u);
  EXPECT_FALSE(gaps.fullCircle);
  std::size_t breaks = 0;
  for (bool joined : gaps.joinsNext) breaks += joined ? 0 : 1;
  EXPECT_EQ(breaks, 2u);
  EXPECT_FALSE(gaps.joinsNext[16]);  // -10 to 10
  EXPECT_FALSE(gaps.joinsNext[33]);  // 170 round to -170
  // So the beam at theta 20 falls 3 dB only on the far side of 10: none.
  EXPECT_FALSE(cutFiguresOf(gaps).beamwidth);

  // An azimuth-only listing has no elevation: its two points at ±90 are not neighbours.
  const PatternGrid ring = gridOf({90, 5, 1}, kPhi0To355, coneBeam(90, 0, 0.35));
  const PolarCut elevation = makeCut(ring, CutKind::Elevation);
  ASSERT_EQ(elevation.points.size(), 2u);
  EXPECT_FALSE(elevation.joinsNext[0]);
  EXPECT_FALSE(elevation.joinsNext[1]);
  EXPECT_FALSE(cutFiguresOf(elevation).beamwidth);
  EXPECT_NEAR(*cutFiguresOf(elevation).frontToBack, 63, 1e-4);
}

TEST(PolarCut, FiguresOfACut) {
  // Through the peak, the figures of the cuts are those of the table.
  const PatternGrid grids[] = {
      gridOf(kTheta0To180, kPhi0To355, coneBeam(90, 350, 0.2)),
      gridOf(kTheta0To180, kPhi0To360, coneBeam(30, 100, 0.35)),
      gridOf(kThetaMinus180To0, kPhi0To360, coneBeam(60, 30, 0.35)),
      gridOf(kThetaMinus90To90, kPhi0To175, coneBeam(60, 100, 0.35)),
      gridOf(kTheta0To90, kPhi0To355, coneBeam(45, 0, 0.35)),
  };
  for (const PatternGrid& grid : grids) {
    SCOPED_TRACE(::testing::Message()
                 << "peak at " << grid.peak()->theta << ", " << grid.peak()->phi);
    const FiguresOfMerit table = figuresOf(grid);
    const CutFigures azimuth = cutFiguresOf(makeCut(grid, CutKind::Azimuth));
    const CutFigures elevation = cutFiguresOf(makeCut(grid, CutKind::Elevation));
    ASSERT_TRUE(table.frontToBack);
    EXPECT_EQ(azimuth.frontToBack, table.frontToBack);
    EXPECT_EQ(elevation.frontToBack, table.frontToBack);
    EXPECT_EQ(azimuth.beamwidth, table.azimuthBeamwidth);
    EXPECT_EQ(elevation.beamwidth, table.elevationBeamwidth);
  }

  // Round the circle through phi 0: the edges on the circle unrolled from the maximum.
  const CutFigures round = cutFiguresOf(
      makeCut(gridOf(kTheta0To180, kPhi0To355, coneBeam(90, 350, 0.2)), CutKind::Azimuth));
  EXPECT_NEAR(*round.leftEdge, 335, 1e-4);
  EXPECT_NEAR(*round.rightEdge, 365, 1e-4);

  // Off the peak, measured from the cut's own maximum: at theta 60 a beam at (90, 0) peaks at
  // phi 0, 30° off its axis, and falls 3 dB more where the angle to the axis is 30 + 3 / 0.35,
  // that is where sin 60 cos phi is the cosine of that angle.
  const PatternGrid beam = gridOf(kTheta0To180, kPhi0To355, coneBeam(90, 0, 0.35));
  const PolarCut off = makeCut(beam, CutKind::Azimuth, 60);
  ASSERT_TRUE(off.maximum);
  EXPECT_EQ(off.points[*off.maximum].angle, 0);
  const double edge = std::acos(std::cos(radiansOf(30 + 3 / 0.35)) / std::sin(radiansOf(60)));
  EXPECT_NEAR(*cutFiguresOf(off).beamwidth, 2 * edge * 180 / std::numbers::pi, 0.15);
  // Behind the maximum, at phi 180, the direction lies 150° off the axis.
  EXPECT_NEAR(*cutFiguresOf(off).frontToBack, 0.35 * (150 - 30), 1e-4);

  // No signal at the maximum: no ratio; a cut without points: no figures.
  const PolarCut silent = makeCut(
      gridOf(kTheta0To180, kPhi0To355, [](double, double) { return -999.99; }), CutKind::Azimuth);
  EXPECT_FALSE(cutFiguresOf(silent).frontToBack);
  EXPECT_FALSE(cutFiguresOf(silent).beamwidth);
  const PolarCut empty = makeCut(PatternGrid({}, 1), CutKind::Elevation);
  EXPECT_TRUE(empty.points.empty());
  EXPECT_FALSE(empty.maximum);
  EXPECT_FALSE(cutFiguresOf(empty).beamwidth);
}

}  // namespace
}  // namespace radview
