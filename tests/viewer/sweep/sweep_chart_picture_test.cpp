// The sweep chart's picture: its captions, the series chosen in their colours and panels, the
// SWR's log axis with its marked lines, the ranges of SWR 2 or less marked and stated, and the
// values it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/chart.h"
#include "raster/drawing.h"
#include "tests/support/screen_fixture.h"
#include "viewer/plot_style.h"
#include "viewer/sweep_chart.h"

namespace radview {
namespace {

// A resonance at 14 MHz, swept from 13 to 15 in steps of 0.1: the SWR 1.2 at the middle and
// rising 0.4 a step, the gain and the ratios in dB, the impedance 50 + jX.
std::vector<SweepPoint> resonance() {
  std::vector<SweepPoint> points;
  for (int k = 0; k <= 20; ++k) {
    SweepPoint point;
    point.frequencyMHz = 13 + 0.1 * k;
    point.swr = 1.2 + 0.4 * std::abs(k - 10);
    point.gain = 2 + 0.05 * k;
    point.frontToBack = 10 - 0.2 * k;
    point.frontToRear = 8 - 0.1 * k;
    point.resistance = ListedNumber{50, 2};
    point.reactance = ListedNumber{10.0 * (k - 10), 3};
    points.push_back(point);
  }
  return points;
}

struct DrawnChart {
  testing::ScreenFixture canvas;
  Drawing drawing;
  std::vector<std::string> texts;

  DrawnChart(const std::vector<SweepPoint>& points, ChartSeriesSet series,
             const std::string& file = "sweep.out") {
    canvas.screen.recordDrawing(&drawing);
    drawSweepChart(canvas.screen, points, series,
                   {file, "TOTAL", 50, &chartWordsOf(Language::English)});
    for (const DrawnItem& item : drawing.items) {
      if (const auto* text = std::get_if<DrawnText>(&item)) texts.push_back(text->text);
    }
  }
  bool says(const std::string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  int pixelsOf(std::int16_t colour, int top = 0, int bottom = Picture::kHeight) const {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < Picture::kWidth; ++x) count += canvas.screen.picture().at(x, y) == colour;
    }
    return count;
  }
  // The horizontal lines of a colour, by their row.
  std::vector<int> rowsOfLines(std::uint8_t colour, int length) const {
    std::vector<int> rows;
    for (const DrawnItem& item : drawing.items) {
      const auto* line = std::get_if<DrawnLine>(&item);
      if (line == nullptr || line->colour != colour || line->from.y != line->to.y) continue;
      if (std::abs(line->to.x - line->from.x) < length) continue;
      rows.push_back(line->from.y);
    }
    return rows;
  }
};

TEST(SweepChartPicture, CaptionsLegendAndRanges) {
  const DrawnChart chart(resonance(), kDefaultChartSeries);
  EXPECT_FALSE(chart.drawing.scrolled);
  EXPECT_TRUE(chart.says("SWEEP CHART  sweep.out"));
  EXPECT_TRUE(chart.says("Gain: TOTAL  Z0 = 50 ohm"));
  for (const char* name : {"gain dBi", "F/B dB", "SWR", "dB", "frequency (MHz)"}) {
    EXPECT_TRUE(chart.says(name)) << name;
  }
  EXPECT_FALSE(chart.says("F/R dB"));
  EXPECT_FALSE(chart.says("ohm"));
  // 1.2 + 0.4 |k - 10| is 2 at k = 8 and 12: 13.8 to 14.2 MHz.
  EXPECT_TRUE(chart.says("SWR <= 2: 13.8000 to 14.2000 MHz (0.4000 MHz)"));
  // The series in their colours, the SWR's limits and the range in theirs.
  EXPECT_GT(chart.pixelsOf(palette::kYellow, 48, 384), 200);
  EXPECT_GT(chart.pixelsOf(palette::kLightCyan, 48, 384), 200);
  EXPECT_GT(chart.pixelsOf(palette::kLightRed, 48, 384), 200);
  EXPECT_EQ(chart.pixelsOf(palette::kLightGreen, 48, 384), 0);  // no resistance chosen
  // The SWR axis runs from 1 at the plot's bottom (384) to 10 at its top (48), in log10.
  const std::vector<int> range = chart.rowsOfLines(palette::kGreen, 10);
  ASSERT_EQ(range.size(), 3u);  // the bar along the bottom, three pixels high
  EXPECT_EQ(range[0], 381);
  for (const DrawnItem& item : chart.drawing.items) {
    const auto* line = std::get_if<DrawnLine>(&item);
    if (line == nullptr || line->colour != palette::kGreen || line->from.y != 381) continue;
    // From 13.8 to 14.2 MHz across 13 to 15 on pixels 56 to 584.
    EXPECT_EQ(line->from.x, 56 + std::lround(0.4 * 528));
    EXPECT_EQ(line->to.x, 56 + std::lround(0.6 * 528));
  }
  std::vector<int> marked;
  for (const DrawnItem& item : chart.drawing.items) {
    const auto* line = std::get_if<DrawnLine>(&item);
    if (line != nullptr && line->colour == palette::kRed && line->from.y == line->to.y &&
        line->from.x == 56) {
      marked.push_back(line->from.y);
    }
  }
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0], std::lround(384 - std::log10(1.5) * 336));
  EXPECT_EQ(marked[1], std::lround(384 - std::log10(2.0) * 336));
}

TEST(SweepChartPicture, TheOhmsPanelBelow) {
  const DrawnChart chart(resonance(),
                         {ChartSeries::Swr, ChartSeries::Resistance, ChartSeries::Reactance});
  EXPECT_TRUE(chart.says("ohm"));
  EXPECT_TRUE(chart.says("R ohm"));
  EXPECT_TRUE(chart.says("X ohm"));
  // The upper panel ends at 256, the lower runs from 288 to 384.
  EXPECT_GT(chart.pixelsOf(palette::kLightGreen, 288, 385), 100);
  EXPECT_GT(chart.pixelsOf(palette::kLightBlue, 288, 385), 100);
  // Nothing of the reactance above its panel but the legend (the points' marks reach 2 pixels
  // beyond the curve).
  EXPECT_EQ(
      chart.pixelsOf(palette::kLightBlue, 0, 285) - chart.pixelsOf(palette::kLightBlue, 16, 32), 0);
  // Without the dB and SWR series, the ohms alone fill the plot.
  const DrawnChart ohms(resonance(), {ChartSeries::Reactance});
  EXPECT_GT(ohms.pixelsOf(palette::kLightBlue, 48, 200), 50);
  EXPECT_FALSE(ohms.says("SWR <= 2: 13.8000 to 14.2000 MHz (0.4000 MHz)"));
}

TEST(SweepChartPicture, WhatTheRangesSay) {
  struct Case {
    const char* name;
    std::vector<std::optional<double>> swrs;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"none below 2", {3, 2.5, 4}, {"SWR > 2 throughout"}},
      {"no source", {std::nullopt, std::nullopt}, {}},
      {"at the sweep's edge",
       {1.5, 3, 3},
       {"SWR <= 2: 10.0000 to 10.3333 MHz (at least 0.3333 MHz)"}},
      {"more than fit",
       {1, 3, 1, 3, 1, 3, 1, 3},
       {"SWR <= 2: 10.0000 to 10.5000 MHz (at least 0.5000 MHz)",
        "SWR <= 2: 11.5000 to 12.5000 MHz (1.0000 MHz)", "... and 2 more"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<SweepPoint> points;
    for (std::size_t k = 0; k < test.swrs.size(); ++k) {
      SweepPoint point;
      point.frequencyMHz = 10 + static_cast<double>(k);
      point.swr = test.swrs[k];
      points.push_back(point);
    }
    const DrawnChart chart(points, {ChartSeries::Swr});
    std::vector<std::string> said;
    for (const std::string& text : chart.texts) {
      if (text.starts_with("SWR ") || text.starts_with("...")) said.push_back(text);
    }
    EXPECT_EQ(said, test.said);
  }
}

TEST(SweepChartPicture, ValuesOffTheChart) {
  std::vector<SweepPoint> points = resonance();
  // A ratio against no signal, near 1000 dB, is left out and does not stretch the dB axis; an
  // SWR above 10 is drawn at the top.
  points[5].frontToBack = 1001.5;
  points[0].swr = 40;
  const DrawnChart chart(points, kDefaultChartSeries);
  EXPECT_FALSE(chart.says("1000"));
  EXPECT_TRUE(chart.says("10"));
  bool atTop = false;
  for (const DrawnItem& item : chart.drawing.items) {
    const auto* line = std::get_if<DrawnLine>(&item);
    if (line != nullptr && line->colour == palette::kLightRed && line->from.x == 56) {
      atTop = line->from.y == 48;
    }
  }
  EXPECT_TRUE(atTop);
  // A long name is cut at its start, on its row.
  const DrawnChart named(resonance(), kDefaultChartSeries, std::string(200, 'n') + ".out");
  EXPECT_FALSE(named.drawing.scrolled);
  const auto title = std::find_if(named.texts.begin(), named.texts.end(), [](const std::string& t) {
    return t.starts_with("SWEEP CHART  ...");
  });
  ASSERT_NE(title, named.texts.end());
  EXPECT_TRUE(title->ends_with("nnn.out"));
}

}  // namespace
}  // namespace radview
