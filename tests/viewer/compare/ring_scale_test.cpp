// The ring scales: where a gain lies on each, and where each draws its rings, in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "console/text_screen.h"
#include "raster/offscreen_display.h"
#include "raster/screen.h"
#include "viewer/compared_cuts.h"
#include "viewer/plot_frame.h"
#include "viewer/ring_scale.h"

namespace radview {
namespace {

constexpr std::uint8_t kGreen = 2, kGrey = 7;

struct Offscreen {
  TextScreen text;
  OffscreenDisplay display;
  Screen screen{text, display};
};

// The formula of each scale for a gain dB below the reference, and the rings it draws.
struct ScaleCase {
  RingScale scale;
  double (*radius)(double dB, double range);
  std::vector<float> rings;
};

const ScaleCase kCases[] = {
    {{RingKind::Sqrt, 10, 40},
     [](double dB, double) { return std::pow(10.0, dB / 40); },
     {-3, -6, -12, -24}},
    {{RingKind::Arrl, 10, 40},
     [](double dB, double) { return std::pow(0.89, -dB / 2); },
     {-3, -6, -10, -20, -30}},
    {{RingKind::Linear, 10, 40},
     [](double dB, double range) { return std::max(0.0, 1 + dB / range); },
     {-10, -20, -30}},
    {{RingKind::Linear, -5, 25},
     [](double dB, double range) { return std::max(0.0, 1 + dB / range); },
     {-10, -20}},
    {{RingKind::Field, 10, 40},
     [](double dB, double) { return std::pow(10.0, dB / 20); },
     {-3, -6, -10, -20}},
};

TEST(RingScale, EachScalePutsAGainWhereItsFormulaSays) {
  for (const ScaleCase& c : kCases) {
    SCOPED_TRACE(std::string(ringWord(c.scale.kind)));
    EXPECT_DOUBLE_EQ(c.scale.fraction(c.scale.reference), 1);
    for (const double dB : {-1.0, -3.0, -7.5, -15.0, -24.0, -39.0, -60.0}) {
      EXPECT_NEAR(c.scale.fraction(static_cast<float>(c.scale.reference + dB)),
                  c.radius(dB, c.scale.range), 1e-6)
          << dB;
    }
    // Above the reference: beyond the outer ring, but never past the picture's edge.
    EXPECT_GT(c.scale.fraction(c.scale.reference + 1), 1);
    EXPECT_DOUBLE_EQ(c.scale.fraction(c.scale.reference + 300), kLargestFraction);
  }
}

// The rings' radii, as drawn: every ring crosses the horizontal axis right of the centre
// within a pixel of its formula's radius, and nothing else green lies on that half-axis.
TEST(RingScale, EachScaleDrawsItsRingsAtItsFormulasRadii) {
  for (const ScaleCase& c : kCases) {
    SCOPED_TRACE(std::string(ringWord(c.scale.kind)) + " " + std::to_string(c.scale.range));
    std::vector<float> dBs;
    for (const Ring& ring : ringsOf(c.scale)) dBs.push_back(ring.dB);
    EXPECT_EQ(dBs, c.rings);
    Offscreen canvas;
    canvas.screen.setMode();
    drawRings(canvas.screen, c.scale);
    std::vector<int> crossings;
    for (int x = 321; x < 640; ++x) {
      if (canvas.screen.picture().at(x, 240) == kGreen) crossings.push_back(x - 320);
    }
    EXPECT_EQ(canvas.screen.picture().at(520, 240), kGrey);
    ASSERT_EQ(crossings.size(), c.rings.size());
    // The innermost ring crosses nearest the centre.
    for (std::size_t k = 0; k < c.rings.size(); ++k) {
      const double expected = 200 * c.radius(c.rings[k], c.scale.range);
      EXPECT_NEAR(crossings[c.rings.size() - 1 - k], expected, 1.0) << c.rings[k];
    }
  }
}

// The spherical views' frame on a scale: its rings where the cuts have them, along a direction
// 15 degrees above the horizontal axis on the left (clear of the axes, the spokes and the
// labels).
TEST(RingScale, TheSphericalFrameDrawsTheScalesRings) {
  for (const ScaleCase& c : kCases) {
    SCOPED_TRACE(std::string(ringWord(c.scale.kind)) + " " + std::to_string(c.scale.range));
    Offscreen canvas;
    const FrameRules rules{.captions = FrameCaptions::CommandLine, .rings = &c.scale};
    drawFrame(canvas.screen, Projection::Vertical, c.scale.reference, 0, 90, rules);
    const double angle = 165 * std::numbers::pi / 180;
    std::vector<int> green;
    for (int r = 5; r < 200; ++r) {  // clear of where the axes meet
      const int x = static_cast<int>(std::lround(320 + r * std::cos(angle)));
      const int y = static_cast<int>(std::lround(240 - r * std::sin(angle)));
      if (canvas.screen.picture().at(x, y) == kGreen) green.push_back(r);
    }
    for (const float dB : c.rings) {
      const double expected = 200 * c.radius(dB, c.scale.range);
      EXPECT_TRUE(std::any_of(green.begin(), green.end(),
                              [&](int r) { return std::abs(r - expected) <= 1.5; }))
          << dB << " dB at " << expected;
    }
    EXPECT_LE(green.size(), 2 * c.rings.size());
  }
}

TEST(RingScale, TheSqrtRingsAreTheSphericalViewsCircles) {
  const std::vector<Ring> rings = ringsOf(RingScale{RingKind::Sqrt, 0, 40});
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0].label, "-3");
  EXPECT_EQ(rings[3].label, "-24");
  EXPECT_FLOAT_EQ(rings[0].radius, static_cast<float>(200 / std::pow(10.0, 0.075)));
}

TEST(RingScale, WordsGoBothWays) {
  for (const RingKind kind : {RingKind::Sqrt, RingKind::Arrl, RingKind::Linear, RingKind::Field}) {
    EXPECT_EQ(ringKindOf(ringWord(kind)), kind);
  }
  EXPECT_EQ(ringKindOf("log"), std::nullopt);
}

}  // namespace
}  // namespace radview
