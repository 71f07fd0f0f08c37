// The figures a design note quotes beside the peak, F/B and the beamwidths, on tables built for
// them with every answer worked out by hand: the take-off angle, the -3 dB edges, the
// front-to-rear ratio and the side-lobe levels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "tests/viewer/figures/grids.h"
#include "viewer/figures_of_merit.h"
#include "viewer/polar_cut.h"

namespace radview {
namespace {

using namespace testing;  // the grids and axes

// Relative gains in dB on a 10-degree grid. In azimuth: the main lobe at phi 0, narrower on its
// counterclockwise side (-3 dB at 12.5) than on its clockwise one (-3 dB at 343.33), its
// minima at 30 and 330; side lobes of -8 at 50, -8.2 at 80 and -11 at 310; -8.5 at phi 90,
// exactly a quarter turn away; a rear lobe of -9 at 200; -12 straight behind, at 180.
constexpr std::array<double, 36> kAzimuth{
    0,   -2,  -6, -20, -12, -8,  -15, -25, -8.2, -8.5, -25, -25, -25, -25, -25, -25, -25, -16,
    -12, -10, -9, -13, -25, -25, -25, -25, -25,  -25,  -25, -25, -16, -11, -14, -22, -4,  -1,
};
// In elevation, theta 0 to 180: the main lobe at theta 70 (a take-off angle of 20), -3 dB at
// theta 56.67 above it and 84 below it, its minimum at 40 above; a side lobe of -7 at theta 20.
constexpr std::array<double, 19> kElevation{
    -20, -12, -7, -10, -18, -5, -2, 0, -1, -6, -30, -30, -30, -30, -30, -30, -30, -30, -30,
};
constexpr double kPeak = 10;

double handBuilt(double theta, double phi) {
  const auto row = static_cast<std::size_t>(std::lround(theta / 10));
  const auto group = static_cast<std::size_t>(std::lround(phi / 10)) % kAzimuth.size();
  return kPeak + kAzimuth[group] + kElevation[row];
}

constexpr Axis kTheta10{0, 10, 19};
constexpr Axis kPhi10{0, 10, 36};

void expectNear(const std::optional<float>& value, double expected, const char* name) {
  ASSERT_TRUE(value) << name;
  EXPECT_NEAR(*value, expected, 1e-3) << name;
}

TEST(DesignFigures, TheHandBuiltTable) {
  const FiguresOfMerit figures = figuresOf(gridOf(kTheta10, kPhi10, handBuilt));
  ASSERT_TRUE(figures.peak);
  EXPECT_EQ(figures.peak->theta, 70);
  EXPECT_EQ(figures.peak->phi, 0);
  expectNear(figures.takeOff, 20, "take-off");
  // The edges and the widths between them.
  expectNear(figures.azimuthLowEdge, 350 - 20.0 / 3, "azimuth low edge");
  expectNear(figures.azimuthHighEdge, 12.5, "azimuth high edge");
  expectNear(figures.azimuthBeamwidth, 12.5 + 10 + 20.0 / 3, "azimuth beamwidth");
  expectNear(figures.elevationLowEdge, 90 - 84, "elevation low edge");
  expectNear(figures.elevationHighEdge, 90 - (60 - 10.0 / 3), "elevation high edge");
  expectNear(figures.elevationBeamwidth, 84 - (60 - 10.0 / 3), "elevation beamwidth");
  // Behind is -12; the largest gain a quarter turn or more away is -8.5, at phi 90 itself, not
  // the -8.2 at 80 nor the rear lobe's -9.
  expectNear(figures.frontToBack, 12, "front to back");
  expectNear(figures.frontToRear, 8.5, "front to rear");
  // The largest maximum beyond the minima at 30 and 330 is -8, at 50; in elevation -7, at
  // theta 20 (the rear half-plane's lobe at theta 70 is -12).
  expectNear(figures.azimuthSideLobe, -8, "azimuth side lobe");
  expectNear(figures.elevationSideLobe, -7, "elevation side lobe");
}

// A cut of relative gains on a 10-degree azimuth circle, phi 0, 10, ... at theta 90.
PolarCut azimuthCutOf(const std::vector<double>& gains, int phiCount = 36) {
  const Axis theta{90, 10, 1};
  const Axis phi{0, 10, phiCount};
  return makeCut(gridOf(theta, phi,
                        [&](double, double p) {
                          return gains[static_cast<std::size_t>(std::lround(p / 10))];
                        }),
                 CutKind::Azimuth);
}

std::vector<double> circle(std::initializer_list<std::pair<int, double>> lobes, double floor) {
  std::vector<double> gains(36, floor);
  for (const auto& [phi, gain] : lobes) gains[static_cast<std::size_t>(phi / 10)] = gain;
  return gains;
}

TEST(DesignFigures, SideLobesOfCuts) {
  struct Case {
    const char* name;
    std::vector<double> gains;
    std::optional<double> sideLobe;
  };
  const Case cases[] = {
      // A run of equal gains between lower neighbours is one maximum.
      {"a flat-topped side lobe",
       circle({{0, 0}, {10, -10}, {20, -30}, {90, -14}, {100, -14}, {350, -10}, {340, -30}}, -30),
       -14},
      // A shelf that only falls on towards the main lobe's minimum is no maximum.
      {"a shelf", circle({{0, 0}, {10, -10}, {20, -20}, {30, -20}, {40, -30}, {350, -10}}, -30),
       std::nullopt},
      // A single lobe: the minima meet behind it.
      {"one lobe", circle({{0, 0}, {10, -3}, {20, -6}, {350, -3}, {340, -6}}, -40), std::nullopt},
      // Two equal lobes: the other is a side lobe of 0 dB.
      {"two equal lobes",
       circle({{0, 0}, {10, -20}, {170, -20}, {180, 0}, {190, -20}, {350, -20}}, -40), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const CutFigures figures = cutFiguresOf(azimuthCutOf(test.gains));
    ASSERT_EQ(figures.sideLobe.has_value(), test.sideLobe.has_value());
    if (test.sideLobe) {
      EXPECT_NEAR(*figures.sideLobe, *test.sideLobe, 1e-4);
    }
  }

  // A part of the circle, phi 0 to 150: a cut that ends is no circle, and its ends are no maxima.
  const std::vector<double> part{0,   -10, -20, -5,  -15, -25, -30, -30,
                                 -30, -30, -30, -30, -30, -30, -30, -1};
  const PolarCut cut = azimuthCutOf(part, static_cast<int>(part.size()));
  ASSERT_FALSE(cut.fullCircle);
  const CutFigures figures = cutFiguresOf(cut);
  ASSERT_TRUE(figures.sideLobe);
  EXPECT_NEAR(*figures.sideLobe, -5, 1e-4);
  // Its rear, 90 degrees or more from phi 0, reaches -1 at 150.
  ASSERT_TRUE(frontToRearOf(cut));
  EXPECT_NEAR(*frontToRearOf(cut), 1, 1e-4);
}

TEST(DesignFigures, WithoutMeaning) {
  // Nothing 90 degrees from the peak: a cut of phi 0 to 80.
  const std::vector<double> narrow{0, -1, -2, -3, -4, -5, -6, -7, -8};
  EXPECT_FALSE(frontToRearOf(azimuthCutOf(narrow, 9)));
  // A rear with no signal: a difference with NEC's floor measures nothing.
  EXPECT_FALSE(frontToRearOf(azimuthCutOf(circle({{0, 5}}, kNoSignal))));
  // A table with no signal anywhere has none of the figures.
  const FiguresOfMerit none =
      figuresOf(gridOf(kTheta10, kPhi10, [](double, double) { return -999.99; }));
  ASSERT_TRUE(none.peak);
  EXPECT_FALSE(none.takeOff);
  EXPECT_FALSE(none.azimuthLowEdge);
  EXPECT_FALSE(none.elevationHighEdge);
  EXPECT_FALSE(none.frontToRear);
  EXPECT_FALSE(none.azimuthSideLobe);
  EXPECT_FALSE(none.elevationSideLobe);
  // Nor a table without records.
  EXPECT_EQ(figuresOf(PatternGrid({}, 19)), FiguresOfMerit{});
}

TEST(DesignFigures, TakeOffOfAPeakBeyondThePole) {
  // The classic engines' theta -180 to 0: theta -60 at phi 180 looks 30 degrees up, as theta
  // 60 at phi 0 does.
  const FiguresOfMerit figures =
      figuresOf(gridOf(kThetaMinus180To0, kPhi0To355, coneBeam(60, 0, 0.5, 4)));
  ASSERT_TRUE(figures.peak);
  EXPECT_EQ(figures.peak->theta, -60);
  expectNear(figures.takeOff, 30, "take-off");
}

}  // namespace
}  // namespace radview
