// The sweep chart: chosen figures of every frequency of a listing against frequency, on the
// 640 × 480 picture. One frequency axis; the gains and ratios in dB on the left, the SWR on the
// right on a log axis from 1 at the bottom to 10 (the 1.5 and 2 lines marked); with the
// resistance or the reactance chosen, a second panel below in ohms on the same frequency axis.
// Each series has its colour, named in the legend; a point without a value breaks its curve.
// Every frequency range where the SWR is 2 or less is marked under the curves and stated.
#pragma once

#include <array>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/listed_number.h"

namespace radview {

class Screen;

enum class ChartSeries { Gain, FrontToBack, FrontToRear, Swr, Resistance, Reactance };

inline constexpr ChartSeries kChartSeries[] = {
    ChartSeries::Gain, ChartSeries::FrontToBack, ChartSeries::FrontToRear,
    ChartSeries::Swr,  ChartSeries::Resistance,  ChartSeries::Reactance,
};

// The word that names a series on the command line and in the chart's data ("gain", "fb",
// "fr", "swr", "r", "x").
std::string_view seriesWord(ChartSeries series);

class ChartSeriesSet {
 public:
  constexpr ChartSeriesSet() = default;
  constexpr ChartSeriesSet(std::initializer_list<ChartSeries> members) {
    for (const ChartSeries member : members) add(member);
  }
  constexpr void add(ChartSeries series) { bits_ |= bit(series); }
  constexpr bool has(ChartSeries series) const { return (bits_ & bit(series)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  friend constexpr bool operator==(ChartSeriesSet, ChartSeriesSet) = default;

 private:
  static constexpr unsigned bit(ChartSeries series) { return 1u << static_cast<unsigned>(series); }
  unsigned bits_ = 0;
};

inline constexpr ChartSeriesSet kDefaultChartSeries{ChartSeries::Gain, ChartSeries::FrontToBack,
                                                    ChartSeries::Swr};

// One frequency of the sweep.
struct SweepPoint {
  double frequencyMHz = 0;
  std::optional<double> gain;              // peak, dBi
  std::optional<double> frontToBack;       // dB
  std::optional<double> frontToRear;       // dB
  std::optional<double> swr;               // of the first source
  std::optional<ListedNumber> resistance;  // ohms, of the first source, as listed
  std::optional<ListedNumber> reactance;   // ohms, of the first source, as listed
  std::optional<double> valueOf(ChartSeries series) const;
};

// A range of frequencies where the SWR, interpolated linearly in frequency between neighbouring
// points that both have one, is at most kSwrLimit. An end that lies on the first or last point
// with an SWR (or next to a point without one) is at the sweep's edge: the range may go on
// beyond it, and its width is a lower bound.
struct SwrRange {
  double fromMHz = 0;
  double toMHz = 0;
  bool fromAtEdge = false;
  bool toAtEdge = false;
  friend bool operator==(const SwrRange&, const SwrRange&) = default;
};

inline constexpr double kSwrLimit = 2;

// The points are in increasing frequency.
std::vector<SwrRange> swrRangesWithin(std::span<const SweepPoint> points);

// The words of the chart's texts, in printable ASCII, each with the places its values fill.
struct ChartWords {
  std::string_view title;      // before the listing's name
  std::string_view gain;       // {0} the gain column's name
  std::string_view z0;         // {0} the reference impedance in ohms
  std::string_view decibels;   // the axis titles: of the upper panel's left scale,
  std::string_view swr;        // of its right one,
  std::string_view ohms;       // of the lower panel,
  std::string_view frequency;  // and of the frequency axis
  // The legend's name of each series, in the order of ChartSeries.
  std::array<std::string_view, 6> series;
  // A range where the SWR is at most {0}: from {1} to {2} MHz, {3} MHz wide; the same with an
  // end at the sweep's edge, whose width is a lower bound; no such range; and after the ranges
  // that fit, {0} more.
  std::string_view range;
  std::string_view rangeAtEdge;
  std::string_view noRange;
  std::string_view more;
};

// The statement of one range, as the chart prints it: in English "SWR <= 2: 13.7123 to 14.3304
// MHz (0.6181 MHz)", an end at the sweep's edge marked "at least" ("... (at least 0.5000
// MHz)"); and that of none: "SWR > 2 throughout". Frequencies with four decimals.
std::string swrRangeText(const SwrRange& range, const ChartWords& words);
std::string noSwrRangeText(const ChartWords& words);

struct ChartCaptions {
  std::string file;                   // the listing's name
  std::string gainColumn;             // the gain column of the figures, as the listing names it
  double z0 = 50;                     // the SWR's reference, ohms
  const ChartWords* words = nullptr;  // required
};

// The points in increasing frequency, at least two of them. Clears the screen, enters the
// graphics mode and draws the whole chart; leaves colour 15 current.
void drawSweepChart(Screen& screen, std::span<const SweepPoint> points, ChartSeriesSet series,
                    const ChartCaptions& captions);

}  // namespace radview
