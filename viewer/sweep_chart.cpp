/*
 * Looks up a sweep point's values by series, and finds and words the frequency ranges where the
 * SWR is at or below kSwrLimit. swrRangesWithin goes through the points once with at most one
 * range open; a point without an SWR splits them into runs, and no range reaches across the gap. A
 * range ends either at an interpolated crossing or at the edge of a run, and its edge flags later
 * choose the wording. Points are taken in the order given, so they should ascend in frequency.
 */
#include "viewer/sweep_chart.h"

#include <cstdio>

#include "runtime/filled_text.h"

namespace radview {

namespace {

std::string fourDecimals(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// %g drops trailing zeros, so 2 is shown as "2" and 1.5 as "1.5".
std::string limitText(double limit) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", limit);
  return text;
}

// Where the SWR, linear between two points, reaches the limit.
double crossing(const SweepPoint& a, const SweepPoint& b, double limit) {
  // Both points must have an SWR. Equal values would divide by zero below. With a limit of 2, an
  // SWR of 3 at 14.0 MHz and 1 at 14.2 MHz cross at 14.1 MHz.
  const double sa = *a.swr, sb = *b.swr;
  if (sa == sb) return a.frequencyMHz;
  return a.frequencyMHz + (limit - sa) / (sb - sa) * (b.frequencyMHz - a.frequencyMHz);
}

}  // namespace

std::string_view seriesWord(ChartSeries series) {
  switch (series) {
    case ChartSeries::Gain:
      return "gain";
    case ChartSeries::FrontToBack:
      return "fb";
    case ChartSeries::FrontToRear:
      return "fr";
    case ChartSeries::Swr:
      return "swr";
    case ChartSeries::Resistance:
      return "r";
    case ChartSeries::Reactance:
      return "x";
  }
  return {};
}

std::optional<double> SweepPoint::valueOf(ChartSeries series) const {
  switch (series) {
    case ChartSeries::Gain:
      return gain;
    case ChartSeries::FrontToBack:
      return frontToBack;
    case ChartSeries::FrontToRear:
      return frontToRear;
    case ChartSeries::Swr:
      return swr;
    case ChartSeries::Resistance:
      if (resistance) return resistance->value;
      return std::nullopt;
    case ChartSeries::Reactance:
      if (reactance) return reactance->value;
      return std::nullopt;
  }
  return std::nullopt;
}

std::vector<SwrRange> swrRangesWithin(std::span<const SweepPoint> points) {
  constexpr double limit = kSwrLimit;
  std::vector<SwrRange> ranges;
  // Empty whenever a new run starts, because the end of each run closes it.
  std::optional<SwrRange> open;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SweepPoint& point = points[i];
    if (!point.swr) continue;
    const bool follows = i > 0 && points[i - 1].swr.has_value();
    const bool within = *point.swr <= limit;
    if (!follows) {
      // A run of points with an SWR starts here: a range that starts on it is at its edge.
      if (within) open = SwrRange{point.frequencyMHz, point.frequencyMHz, true, false};
    } else if (open && !within) {
      open->toMHz = crossing(points[i - 1], point, limit);
      ranges.push_back(*open);
      open.reset();
    } else if (!open && within) {
      const double from = crossing(points[i - 1], point, limit);
      // The upper end is provisional until the range is closed.
      open = SwrRange{from, from, false, false};
    }
    // Checked after the cases above, so a range opened on this very point can close here too: a
    // lone point within the limit gives a range of zero width with both ends at the edge.
    const bool runEnds = i + 1 == points.size() || !points[i + 1].swr;
    if (open && runEnds) {
      open->toMHz = point.frequencyMHz;
      open->toAtEdge = true;
      ranges.push_back(*open);
      open.reset();
    }
  }
  return ranges;
}

std::string swrRangeText(const SwrRange& range, const ChartWords& words) {
  // One end at an edge is enough, as the true range may then go on beyond the points known.
  const bool atEdge = range.fromAtEdge || range.toAtEdge;
  return filledText(atEdge ? words.rangeAtEdge : words.range,
                    {limitText(kSwrLimit), fourDecimals(range.fromMHz), fourDecimals(range.toMHz),
                     fourDecimals(range.toMHz - range.fromMHz)});
}

std::string noSwrRangeText(const ChartWords& words) {
  return filledText(words.noRange, {limitText(kSwrLimit)});
}

}  // namespace radview
