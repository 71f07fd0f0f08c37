// The figures of merit of patterns whose answers are known in closed form, on the grids of
// both engines, and of hostile tables.
#include "viewer/figures_of_merit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/figures/grids.h"
#include "viewer/polar_cut.h"

namespace radview {
namespace {

using namespace testing;  // the grids and axes

constexpr double kHalfPower = -3;  // dB: the beamwidth's level below the peak

constexpr Axis kTheta1Degree{0, 1, 181};
constexpr Axis kPhi1Degree{0, 1, 360};

double degreesOf(double radians) {
  return radians * 180 / std::numbers::pi;
}

// A power pattern of cos² of the angle from +X on the horizon, with nothing behind: the
// gain in dB is 20 log10 cos; NEC lists a vanishing field as -999.99.
double cosineSquared(double theta, double phi) {
  const double c = std::cos(radiansOf(angleBetween(theta, phi, 90, 0)));
  return c <= 1e-9 ? -999.99 : 20 * std::log10(c);
}
// Its -3 dB beamwidth: twice the angle where 20 log10 cos falls to -3.
const double kCosineSquaredWidth = 2 * degreesOf(std::acos(std::pow(10.0, kHalfPower / 20)));

// A cardioid-like field (1 + k cos) / (1 + k) towards +X: front to back 20 log10((1+k)/(1-k)).
constexpr double kCardioidK = 0.5;
double cardioid(double theta, double phi) {
  const double c = std::cos(radiansOf(angleBetween(theta, phi, 90, 0)));
  return 20 * std::log10((1 + kCardioidK * c) / (1 + kCardioidK));
}
const double kCardioidFrontToBack = 20 * std::log10((1 + kCardioidK) / (1 - kCardioidK));
const double kCardioidWidth =
    2 * degreesOf(std::acos(((1 + kCardioidK) * std::pow(10.0, kHalfPower / 20) - 1) / kCardioidK));

// A beam falling 0.35 dB per degree: its -3 dB points lie 8.571…° either side, between the
// grid points 5 and 10.
constexpr double kSlope = 0.35;
constexpr double kConeWidth = 2 * 3 / kSlope;

// The azimuth beamwidth of a cone beam at theta0: along the small circle of theta0 the angle
// from the peak reaches 3 / slope where sin(angle / 2) = sin(theta0) sin(dphi / 2).
double coneAzimuthWidth(double theta0, double slope) {
  const double half = radiansOf(3 / slope / 2);
  return 2 * 2 * degreesOf(std::asin(std::sin(half) / std::sin(radiansOf(theta0))));
}

double monopole(double theta, double) {
  const double s = std::sin(radiansOf(theta));
  return s <= 1e-9 ? -999.99 : 5 + 20 * std::log10(s);
}

struct Expected {
  double value;
  double tolerance;
};

struct Row {
  std::string name;
  Axis theta, phi;
  GainOf gain;
  float peakTheta, peakPhi;
  std::optional<Expected> frontToBack, azimuth, elevation;
};

void expectFigure(const char* what, const std::optional<float>& actual,
                  const std::optional<Expected>& expected) {
  SCOPED_TRACE(what);
  ASSERT_EQ(actual.has_value(), expected.has_value())
      << (actual ? ::testing::Message() << "got " << *actual : ::testing::Message() << "none");
  if (actual) {
    EXPECT_NEAR(*actual, expected->value, expected->tolerance);
  }
}

TEST(FiguresOfMerit, ClosedFormPatterns) {
  const Row rows[] = {
      // Nothing behind: the back is NEC's -999.99, against which a ratio measures nothing. On a
      // 1° grid the chords of the interpolation in dB cut the curve short by under 0.003°.
      {"cos² towards +X", kTheta1Degree, kPhi1Degree, cosineSquared, 90, 0, std::nullopt,
       Expected{kCosineSquaredWidth, 0.003}, Expected{kCosineSquaredWidth, 0.003}},
      {"cardioid towards +X", kTheta1Degree, kPhi1Degree, cardioid, 90, 0,
       Expected{kCardioidFrontToBack, 1e-4}, Expected{kCardioidWidth, 0.005},
       Expected{kCardioidWidth, 0.005}},
      // On a 5° grid the chords between grid points cut the curve short: cos² by 0.012°.
      {"cos² towards +X, 5° grid", kTheta0To180, kPhi0To355, cosineSquared, 90, 0, std::nullopt,
       Expected{kCosineSquaredWidth - 0.012, 0.001}, Expected{kCosineSquaredWidth - 0.012, 0.001}},
      // Linear in dB along the cuts: the interpolation is exact between the grid points.
      {"-3 dB between grid points", kTheta0To180, kPhi0To355, coneBeam(90, 0, kSlope), 90, 0,
       Expected{180 * kSlope, 1e-3}, Expected{kConeWidth, 1e-3}, Expected{kConeWidth, 1e-3}},
      // Round the circle through phi 0: the edges at 341.4 and 358.6 + 0 … on both sides.
      {"peak at phi 350, back at 170", kTheta0To180, kPhi0To355, coneBeam(90, 350, 0.2), 90, 350,
       Expected{36, 1e-3}, Expected{30, 1e-3}, Expected{30, 1e-3}},
      {"peak at phi 350, phi 0…360", kTheta0To180, kPhi0To360, coneBeam(90, 350, 0.2), 90, 350,
       Expected{36, 1e-3}, Expected{30, 1e-3}, Expected{30, 1e-3}},
      {"peak at phi 350, phi -180…175", kTheta0To180, kPhiMinus180To175, coneBeam(90, -10, 0.2), 90,
       -10, Expected{36, 1e-3}, Expected{30, 1e-3}, Expected{30, 1e-3}},
      {"peak at phi 5, edges either side of 0", kTheta0To180, kPhi0To355, coneBeam(90, 5, kSlope),
       90, 5, Expected{180 * kSlope, 1e-3}, Expected{kConeWidth, 1e-3}, Expected{kConeWidth, 1e-3}},
      // Near the zenith the elevation cut goes on over the pole into phi + 180.
      {"peak near the zenith", kTheta0To180, kPhi0To355, coneBeam(5, 40, kSlope), 5, 40,
       Expected{10 * kSlope, 1e-3}, Expected{coneAzimuthWidth(5, kSlope), 0.3},
       Expected{kConeWidth, 1e-3}},
      // Omnidirectional, and the peak on the last theta of the grid: neither beamwidth falls.
      {"hemisphere, peak at the horizon", kTheta0To90, kPhi0To355, monopole, 90, 0, Expected{0, 0},
       std::nullopt, std::nullopt},
      {"hemisphere, beam at the horizon", kTheta0To90, kPhi0To355, coneBeam(90, 0, kSlope), 90, 0,
       Expected{180 * kSlope, 1e-3}, Expected{kConeWidth, 1e-3}, std::nullopt},
      {"hemisphere, beam up at 45", kTheta0To90, kPhi0To355, coneBeam(45, 0, kSlope), 45, 0,
       Expected{90 * kSlope, 1e-3}, Expected{coneAzimuthWidth(45, kSlope), 0.05},
       Expected{kConeWidth, 1e-3}},
      // The classic engine's theta -180…0: +X is theta -90 at phi 180, its back theta -90 at
      // phi 0 (= 360).
      {"theta -180…0", kThetaMinus180To0, kPhi0To360, coneBeam(90, 0, kSlope), -90, 180,
       Expected{180 * kSlope, 1e-3}, Expected{kConeWidth, 1e-3}, Expected{kConeWidth, 1e-3}},
      {"theta -180…0, beam near the zenith", kThetaMinus180To0, kPhi0To360, coneBeam(5, 40, kSlope),
       -5, 220, Expected{10 * kSlope, 1e-3}, Expected{coneAzimuthWidth(5, kSlope), 0.3},
       Expected{kConeWidth, 1e-3}},
      // Theta -90…90 over phi 0…175: the back of +X (theta 90, phi 0) is theta -90 at phi 0;
      // the azimuth cut takes the rows of 90 and -90 together; nothing below the horizon.
      {"theta -90…90 over half the phi", kThetaMinus90To90, kPhi0To175, coneBeam(90, 0, kSlope), 90,
       0, Expected{180 * kSlope, 1e-3}, Expected{kConeWidth, 1e-3}, std::nullopt},
      {"theta -90…90 over half the phi, beam up at 60", kThetaMinus90To90, kPhi0To175,
       coneBeam(60, 100, kSlope), 60, 100, Expected{120 * kSlope, 1e-3},
       Expected{coneAzimuthWidth(60, kSlope), 0.05}, Expected{kConeWidth, 1e-3}},
      // Phi 0…180 only: the back of a beam at phi 90 is not in the grid.
      {"no phi behind the peak", kTheta0To180, Axis{0, 5, 37}, coneBeam(90, 90, kSlope), 90, 90,
       std::nullopt, Expected{kConeWidth, 1e-3}, Expected{kConeWidth, 1e-3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PatternGrid grid = gridOf(row.theta, row.phi, row.gain);
    const FiguresOfMerit figures = figuresOf(grid);
    ASSERT_TRUE(figures.peak);
    EXPECT_EQ(figures.peak->theta, row.peakTheta);
    EXPECT_EQ(figures.peak->phi, row.peakPhi);
    expectFigure("front to back", figures.frontToBack, row.frontToBack);
    expectFigure("azimuth beamwidth", figures.azimuthBeamwidth, row.azimuth);
    expectFigure("elevation beamwidth", figures.elevationBeamwidth, row.elevation);
  }
}

TEST(FiguresOfMerit, HostileTables) {
  const auto gains = [](std::vector<float> values) {
    // Theta 0…(n-1)·10 at phi 0 and its mirror group at phi 180, the values repeated.
    std::vector<GridRecord> records;
    for (float phi : {0.0f, 180.0f}) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        records.push_back({static_cast<float>(10 * i), phi, values[i]});
      }
    }
    return PatternGrid(records, static_cast<std::int32_t>(values.size()));
  };
  struct HostileRow {
    std::string name;
    PatternGrid grid;
    std::int32_t peakRecord;
    std::optional<Expected> frontToBack, azimuth, elevation;
  };
  const HostileRow rows[] = {
      {"one record at the horizon", PatternGrid({{90, 0, 2.5f}}, 1), 0, std::nullopt, std::nullopt,
       std::nullopt},
      // Theta 0 and phi + 180 is the zenith again.
      {"one record at the zenith", PatternGrid({{0, 0, 2.5f}}, 1), 0, Expected{0, 0}, std::nullopt,
       std::nullopt},
      {"every gain equal", gridOf(kTheta0To180, kPhi0To355, [](double, double) { return 4.25; }), 0,
       Expected{0, 0}, std::nullopt, std::nullopt},
      {"no signal anywhere",
       gridOf(kTheta0To180, kPhi0To355, [](double, double) { return -999.99; }), 0, std::nullopt,
       std::nullopt, std::nullopt},
      // One direction with a signal: no ratio to the floor behind it, and no width where the
      // gain falls from it straight to the floor (a width interpolated towards -999.99 would be
      // 3 / 999.99 of a step either side, a number that says nothing of the antenna).
      {"a signal in one direction only",
       gridOf(kTheta0To180, kPhi0To355,
              [](double t, double p) { return t == 90 && p == 0 ? 0.0 : -999.99; }),
       18, std::nullopt, std::nullopt, std::nullopt},
      // Below NEC's own floor is no signal as well.
      {"a signal in one direction, below the floor behind",
       gridOf(kTheta0To180, kPhi0To355,
              [](double t, double p) { return t == 90 && p == 0 ? 0.0 : -1500.0; }),
       18, std::nullopt, std::nullopt, std::nullopt},
      // Theta 0…30 at phi 0 and 180: the elevation cut runs from -30 over the pole to 30,
      // and from the peak at 10 falls to -3 dB at ±(20 + 10 · 1.5 / 4.5).
      {"elevation over the pole, short grid", gains({-1, 0, -1.5f, -6}), 1, Expected{0, 0},
       std::nullopt, Expected{2 * (20 + 10 * 1.5 / 4.5), 1e-4}},
      // Nulls either side of the peak at 10: the gain falls to the floor, no width.
      {"a listing's nulls", gains({-999.99f, 1.0f, -999.99f}), 1, Expected{0, 0}, std::nullopt,
       std::nullopt},
      // A null on one side only: the width has no meaning either.
      {"a null on one side", gains({-1.0f, 1.0f, 0.5f, -999.99f}), 1, Expected{0, 0}, std::nullopt,
       std::nullopt},
  };
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    const FiguresOfMerit figures = figuresOf(row.grid);
    ASSERT_TRUE(figures.peak);
    EXPECT_EQ(figures.peak->record, row.peakRecord);
    expectFigure("front to back", figures.frontToBack, row.frontToBack);
    expectFigure("azimuth beamwidth", figures.azimuthBeamwidth, row.azimuth);
    expectFigure("elevation beamwidth", figures.elevationBeamwidth, row.elevation);
    // The azimuth cut through the peak measures the ratio against the same record.
    const CutFigures cut = cutFiguresOf(makeCut(row.grid, CutKind::Azimuth));
    if (cut.frontToBack && figures.frontToBack) {
      EXPECT_NEAR(*cut.frontToBack, *figures.frontToBack, 1e-3);
    }
  }
  const FiguresOfMerit none = figuresOf(PatternGrid({}, 19));
  EXPECT_EQ(none, FiguresOfMerit{});
}

TEST(FiguresOfMerit, BackRecord) {
  const PatternGrid full = gridOf(kTheta0To180, kPhi0To355, coneBeam(90, 0, kSlope));
  const PatternGrid classic = gridOf(kThetaMinus180To0, kPhi0To360, coneBeam(90, 0, kSlope));
  const PatternGrid halfPhi = gridOf(kThetaMinus90To90, kPhi0To175, coneBeam(90, 0, kSlope));
  const PatternGrid steps7 = gridOf(kTheta0To180, {0, 7, 52}, coneBeam(90, 0, kSlope));
  struct BackRow {
    std::string name;
    const PatternGrid* grid;
    float theta, phi;
    std::optional<GridRecord> back;
  };
  const BackRow rows[] = {
      {"phi + 180", &full, 90, 0, GridRecord{90, 180, 0}},
      {"round 360", &full, 30, 350, GridRecord{30, 170, 0}},
      {"classic grid", &classic, -90, 180, GridRecord{-90, 0, 0}},
      {"classic grid, phi 360 is phi 0", &classic, -45, 0, GridRecord{-45, 180, 0}},
      {"-theta when phi + 180 is missing", &halfPhi, 90, 0, GridRecord{-90, 0, 0}},
      {"-theta of the far side", &halfPhi, -30, 100, GridRecord{30, 100, 0}},
      // Phi 0, 7, … 357: 180 is not in the grid; 182 lies within half a step of it.
      {"nearest phi within half a step", &steps7, 90, 0, GridRecord{90, 182, 0}},
      {"nearest phi, the other way", &steps7, 90, 7, GridRecord{90, 189, 0}},
  };
  for (const BackRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<std::int32_t> back = backRecordOf(*row.grid, row.theta, row.phi);
    ASSERT_EQ(back.has_value(), row.back.has_value());
    if (!back) continue;
    const GridRecord& r = row.grid->records()[static_cast<std::size_t>(*back)];
    EXPECT_EQ(r.theta, row.back->theta);
    EXPECT_EQ(r.phi, row.back->phi);
  }
}

}  // namespace
}  // namespace radview
