// The frequency ranges where the SWR is 2 or less, interpolated linearly in frequency, and how
// the chart states them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "cli/chart.h"
#include "viewer/sweep_chart.h"

namespace radview {
namespace {

// Points at 10, 11, 12, ... MHz with the given SWRs (none: a frequency without one).
std::vector<SweepPoint> sweepOf(const std::vector<std::optional<double>>& swrs) {
  std::vector<SweepPoint> points;
  for (std::size_t k = 0; k < swrs.size(); ++k) {
    SweepPoint point;
    point.frequencyMHz = 10.0 + static_cast<double>(k);
    point.swr = swrs[k];
    points.push_back(point);
  }
  return points;
}

TEST(SwrRanges, InterpolatedCrossingsAndTheSweepsEdges) {
  constexpr auto none = std::nullopt;
  struct Case {
    const char* name;
    std::vector<std::optional<double>> swrs;
    std::vector<SwrRange> ranges;
  };
  const Case cases[] = {
      // 3 → 1.5 crosses 2 two thirds of the way; 1.5 → 4 a fifth of the way.
      {"inside", {3, 1.5, 4}, {{10 + 2.0 / 3, 11.2, false, false}}},
      {"never", {3, 2.5, 4}, {}},
      {"from the start", {1.2, 1.8, 3}, {{10, 11 + 1.0 / 6, true, false}}},
      {"to the end", {5, 3, 1}, {{11.5, 12, false, true}}},
      {"throughout", {1.1, 1.9, 2}, {{10, 12, true, true}}},
      {"touching 2", {3, 2, 3}, {{11, 11, false, false}}},
      {"two ranges",
       {1.5, 3, 1.5, 3},
       {{10, 10 + 1.0 / 3, true, false}, {11 + 2.0 / 3, 12 + 1.0 / 3, false, false}}},
      // A frequency without an SWR ends what it interrupts at the last one known.
      {"broken by a gap",
       {3, 1.5, none, 1.5, 3},
       {{10 + 2.0 / 3, 11, false, true}, {13, 13 + 1.0 / 3, true, false}}},
      {"none at all", {none, none}, {}},
      {"one point", {1.5}, {{10, 10, true, true}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<SwrRange> ranges = swrRangesWithin(sweepOf(test.swrs));
    ASSERT_EQ(ranges.size(), test.ranges.size());
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      EXPECT_NEAR(ranges[k].fromMHz, test.ranges[k].fromMHz, 1e-12);
      EXPECT_NEAR(ranges[k].toMHz, test.ranges[k].toMHz, 1e-12);
      EXPECT_EQ(ranges[k].fromAtEdge, test.ranges[k].fromAtEdge);
      EXPECT_EQ(ranges[k].toAtEdge, test.ranges[k].toAtEdge);
    }
  }
}

TEST(SwrRanges, Statements) {
  const ChartWords& english = chartWordsOf(Language::English);
  EXPECT_EQ(swrRangeText({13.71234, 14.33041, false, false}, english),
            "SWR <= 2: 13.7123 to 14.3304 MHz (0.6181 MHz)");
  EXPECT_EQ(swrRangeText({13.0, 13.5, true, false}, english),
            "SWR <= 2: 13.0000 to 13.5000 MHz (at least 0.5000 MHz)");
  EXPECT_EQ(swrRangeText({14.5, 15.0, false, true}, english),
            "SWR <= 2: 14.5000 to 15.0000 MHz (at least 0.5000 MHz)");
  EXPECT_EQ(noSwrRangeText(english), "SWR > 2 throughout");
  // The Spanish keeps the decimal point.
  const ChartWords& spanish = chartWordsOf(Language::Spanish);
  EXPECT_EQ(swrRangeText({13.0, 13.5, true, false}, spanish),
            "ROE <= 2: 13.0000 a 13.5000 MHz (al menos 0.5000 MHz)");
  EXPECT_EQ(noSwrRangeText(spanish), "ROE > 2 en todo el barrido");
}

}  // namespace
}  // namespace radview
