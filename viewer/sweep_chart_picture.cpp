// The picture of the sweep chart, drawn with the screen's operations alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "raster/screen.h"
#include "runtime/filled_text.h"
#include "runtime/printable_text.h"
#include "viewer/plot_style.h"
#include "viewer/sweep_chart.h"

namespace radview {

namespace {

using namespace palette;

// The plot's left and right edges in pixels: the axes' labels take the six columns either side.
constexpr int kLeft = 56;
// The plot is 528 pixels wide; both panels share these edges, so one frequency lies at the same x
// in each.
constexpr int kRight = 584;
constexpr int kCell = Screen::kCellHeight;
constexpr int kColumnWidth = Screen::kCellWidth;
// Rows of the captions.
constexpr std::int16_t kTitleRow = 1;
constexpr std::int16_t kLegendRow = 2;
constexpr std::int16_t kAxisTitleRow = 3;
constexpr std::int16_t kFrequencyLabelRow = 25;
constexpr std::int16_t kFrequencyTitleRow = 26;
// Together with kRangeRows this reserves rows 28 to 30 for the statements of the SWR ranges.
constexpr std::int16_t kFirstRangeRow = 28;
constexpr int kRangeRows = 3;
constexpr std::int16_t kRightLabelColumn = 75;

// Gains and ratios beyond this many dB (a ratio against no signal, near 1000) are left out.
constexpr double kLargestDecibels = 500;
// The top of the SWR axis; yOfSwr draws larger values on the panel's top edge.
constexpr double kLargestSwr = 10;
// Counts the sweep's points, with or without a value; a longer sweep shows its curves without
// circles, except at isolated points.
constexpr int kMarkedPointsAtMost = 50;

// The one source of a series' colour: curve, legend and SWR labels all ask here, so they agree.
std::int16_t colourOf(ChartSeries series) {
  switch (series) {
    case ChartSeries::Gain:
      return kYellow;
    case ChartSeries::FrontToBack:
      return kLightCyan;
    case ChartSeries::FrontToRear:
      return kLightMagenta;
    case ChartSeries::Swr:
      return kLightRed;
    case ChartSeries::Resistance:
      return kLightGreen;
    case ChartSeries::Reactance:
      return kLightBlue;
  }
  // Reached only by a value outside the enumeration.
  return kBrightWhite;
}

// Decides which panel, and so which left axis, a series belongs to; rangeOf and drawSweepChart
// must both use it, or a curve would be drawn on an axis not scaled for it.
bool inOhmPanel(ChartSeries series) {
  return series == ChartSeries::Resistance || series == ChartSeries::Reactance;
}

// A linear axis of round steps that covers a range of values.
struct Axis {
  double low = 0, high = 1, step = 1;
};

// Picks a step of 1, 2, 5 or 10 times a power of ten near the wanted spacing, then moves both ends
// outwards to multiples of it. For 3 to 11 with 5 ticks the raw step is 1.6, the step 2 and the
// axis 2 to 12. The number of ticks is thus only approximate.
Axis roundAxis(double least, double most, int ticks) {
  // A constant series would give a span of zero, hence a logarithm of zero here and a division by
  // zero in yOf. A lone value of 5 is widened to 4 to 6.
  if (!(most > least)) {
    least -= 1;
    most += 1;
  }
  const double raw = (most - least) / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / magnitude;
  const double step = (scaled < 1.5 ? 1 : scaled < 3 ? 2 : scaled < 7 ? 5 : 10) * magnitude;
  return {std::floor(least / step) * step, std::ceil(most / step) * step, step};
}

// Prints as many decimals as the step needs: a step of 0.05 gives two, 0.5 gives one, 2 or 20
// none.
std::string tickText(double value, double step) {
  // The small addition keeps a step such as 0.1, whose logarithm may come out just under -1, from
  // gaining a needless decimal.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // Repeated adding of the step can end a hair below zero, which prints as "-0.0"; the sign is
  // dropped when no other digit follows.
  if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

// A plot area in pixels with two vertical scales: the linear axis on the left and the fixed SWR
// scale on the right. y grows downwards, so `bottom` is the larger number and belongs to the low
// end of both.
struct Panel {
  int top = 0, bottom = 0;
  Axis axis;  // of the values on the left
  // The text row of a label at `y`, within the panel's rows.
  std::int16_t labelRow(double y) const;
  // Does not clamp: a value outside the axis gives a y outside the panel. The axis must have a
  // span, which the default and roundAxis provide.
  double yOf(double value) const {
    return bottom - (value - axis.low) / (axis.high - axis.low) * (bottom - top);
  }
  // The SWR's log axis on the right of the same panel.
  double yOfSwr(double swr) const {
    // An SWR above 10 stays on the top edge, so its curve runs along the frame instead of leaving
    // the panel. An SWR of 2 lies about 30% of the way up.
    const double clamped = std::clamp(swr, 1.0, kLargestSwr);
    return bottom - std::log10(clamped) / std::log10(kLargestSwr) * (bottom - top);
  }
};

// Maps the sweep's first and last frequency to the plot's edges. `high` must exceed `low`, since
// xOf divides by their difference. From 14 to 14.5 MHz, 14.25 falls at x = 320.
struct Frequencies {
  double low = 0, high = 1;
  double xOf(double megahertz) const {
    return kLeft + (megahertz - low) / (high - low) * (kRight - kLeft);
  }
};

// Turns a pixel's y into a text row counted from 1, limited to the rows of the screen.
std::int16_t rowOf(double y) {
  return static_cast<std::int16_t>(std::clamp(static_cast<int>(y) / kCell + 1, 1, Screen::kRows));
}

std::int16_t Panel::labelRow(double y) const {
  // A panel's bottom is the first pixel of the next text row, hence the -1: without it the lowest
  // label of a panel ending at row 24 would land in row 25, among the frequency labels.
  return std::clamp(rowOf(y), rowOf(top), rowOf(bottom - 1));
}

// Rows off the screen are ignored, a column off it is moved to the nearest edge, and text is cut
// where the screen's last column ends.
void printAt(Screen& screen, std::int16_t row, int column, std::string_view text) {
  if (text.empty() || row < 1 || row > Screen::kRows) return;
  column = std::clamp(column, 1, Screen::kColumns);
  const std::size_t room = static_cast<std::size_t>(Screen::kColumns + 1 - column);
  screen.locate(row, static_cast<std::int16_t>(column));
  screen.printText(text.substr(0, room), false);
}

IntPoint pixel(double x, double y) {
  return {static_cast<std::int16_t>(std::lround(x)), static_cast<std::int16_t>(std::lround(y))};
}

void dashedHorizontal(Screen& screen, int y) {
  for (int x = kLeft; x < kRight; x += 8) {
    screen.drawLine(
        IntPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
        IntPoint{static_cast<std::int16_t>(std::min(x + 3, kRight)), static_cast<std::int16_t>(y)});
  }
}

void dashedVertical(Screen& screen, int x, int top, int bottom) {
  // Dashes start every 8 pixels; the last is cut at `bottom` so that it does not cross the frame.
  for (int y = top; y < bottom; y += 8) {
    screen.drawLine(
        IntPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
        IntPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(std::min(y + 3, bottom))});
  }
}

void frame(Screen& screen, const Panel& panel) {
  screen.setColor(kLightGrey);
  const auto top = static_cast<std::int16_t>(panel.top);
  const auto bottom = static_cast<std::int16_t>(panel.bottom);
  screen.drawLine(IntPoint{kLeft, top}, IntPoint{kRight, top});
  screen.drawLine(IntPoint{kRight, top}, IntPoint{kRight, bottom});
  screen.drawLine(IntPoint{kRight, bottom}, IntPoint{kLeft, bottom});
  screen.drawLine(IntPoint{kLeft, bottom}, IntPoint{kLeft, top});
}

// The panel's horizontal grid lines and its labels on the left; returns nothing.
void leftScale(Screen& screen, const Panel& panel) {
  std::int16_t lastRow = 0;
  // The half step of tolerance keeps the top tick when rounding in the repeated addition carries
  // `value` slightly past the axis's end.
  for (double value = panel.axis.low; value <= panel.axis.high + panel.axis.step / 2;
       value += panel.axis.step) {
    const double y = panel.yOf(value);
    screen.setColor(kDarkGrey);
    // Lines at the panel's edges are left to the frame.
    if (y > panel.top + 1 && y < panel.bottom - 1) {
      screen.drawLine(pixel(kLeft, y), pixel(kRight, y));
    }
    const std::int16_t row = panel.labelRow(y);
    // Ticks that fall in one text row would overprint each other; the first keeps its label, while
    // the grid lines are all drawn.
    if (row == lastRow) continue;
    lastRow = row;
    const std::string text = tickText(value, panel.axis.step);
    screen.setColor(kLightGrey);
    // Right-aligned to end in column 6, just left of the plot: "12" starts in column 5.
    printAt(screen, row, 7 - static_cast<int>(text.size()), text);
  }
}

void swrScale(Screen& screen, const Panel& panel) {
  // The 1.5 and 2 lines, marked.
  screen.setColor(kRed);
  dashedHorizontal(screen, static_cast<int>(std::lround(panel.yOfSwr(1.5))));
  dashedHorizontal(screen, static_cast<int>(std::lround(panel.yOfSwr(kSwrLimit))));
  // In increasing order, so that comparing with the last row is enough to find two labels in the
  // same one.
  constexpr std::array<std::pair<double, std::string_view>, 6> kLabels{
      {{1, "1"}, {1.5, "1.5"}, {2, "2"}, {3, "3"}, {5, "5"}, {10, "10"}}};
  screen.setColor(colourOf(ChartSeries::Swr));
  std::int16_t lastRow = 0;
  for (const auto& [swr, text] : kLabels) {
    const std::int16_t row = panel.labelRow(panel.yOfSwr(swr));
    if (row == lastRow) continue;
    lastRow = row;
    printAt(screen, row, kRightLabelColumn, text);
  }
}

// Labels the round frequencies within the sweep and draws a dashed line at each from `top` to
// `bottom`, through both panels and the gap when there are two.
void frequencyScale(Screen& screen, const Frequencies& frequencies, int top, int bottom) {
  const Axis axis = roundAxis(frequencies.low, frequencies.high, 6);
  int lastEnd = 0;
  for (double f = axis.low; f <= frequencies.high + axis.step / 1000; f += axis.step) {
    // roundAxis may begin below the sweep. From 13.95 to 14.52 MHz the step is 0.1 and the axis
    // starts at 13.9, which is skipped; the ticks run from 14.0 to 14.5. The thousandth of a step
    // keeps a tick that lies on an end despite rounding.
    if (f < frequencies.low - axis.step / 1000) continue;
    const double x = frequencies.xOf(f);
    screen.setColor(kDarkGrey);
    if (x > kLeft + 1 && x < kRight - 1) dashedVertical(screen, static_cast<int>(x), top, bottom);
    const std::string text = tickText(f, axis.step);
    // Centres the label on its line.
    const int column = static_cast<int>(x) / kColumnWidth + 1 - static_cast<int>(text.size()) / 2;
    // Keeps at least one blank column between neighbouring labels; a label without room is
    // dropped, but its line stays.
    if (column <= lastEnd + 1) continue;
    lastEnd = column + static_cast<int>(text.size()) - 1;
    screen.setColor(kLightGrey);
    printAt(screen, kFrequencyLabelRow, column, text);
  }
}

// One series as a polyline over the points that have a value; a point without one breaks it.
// With few points, each is marked.
void drawSeries(Screen& screen, std::span<const SweepPoint> points, ChartSeries series,
                const Frequencies& frequencies, const Panel& panel) {
  const auto yOf = [&](double value) {
    return series == ChartSeries::Swr ? panel.yOfSwr(value) : panel.yOf(value);
  };
  // Must leave out the same values as rangeOf, or a curve would run to a point that the axis was
  // not made to cover. The SWR needs no limit here, as yOfSwr clamps it.
  const auto valueAt = [&](std::size_t i) -> std::optional<double> {
    const std::optional<double> value = points[i].valueOf(series);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    if (!inOhmPanel(series) && series != ChartSeries::Swr && std::fabs(*value) > kLargestDecibels) {
      return std::nullopt;
    }
    return value;
  };
  screen.setColor(colourOf(series));
  const bool marked = points.size() <= static_cast<std::size_t>(kMarkedPointsAtMost);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::optional<double> value = valueAt(i);
    if (!value) continue;
    const FloatPoint at{static_cast<float>(frequencies.xOf(points[i].frequencyMHz)),
                        static_cast<float>(yOf(*value))};
    const std::optional<double> next = i + 1 < points.size() ? valueAt(i + 1) : std::nullopt;
    // A point with no drawable neighbour belongs to no segment and would be invisible in a long
    // sweep, so it gets a circle whatever the number of points.
    const bool alone = !next && (i == 0 || !valueAt(i - 1));
    // Each segment is drawn once, from its left point.
    if (next) {
      screen.drawLine(at,
                      FloatPoint{static_cast<float>(frequencies.xOf(points[i + 1].frequencyMHz)),
                                 static_cast<float>(yOf(*next))});
    }
    if (marked || alone) screen.drawCircle(pixel(at.x, at.y), 2);
  }
}

void markRanges(Screen& screen, std::span<const SwrRange> ranges, const Frequencies& frequencies,
                const Panel& panel) {
  screen.setColor(kGreen);
  for (const SwrRange& range : ranges) {
    const int from = static_cast<int>(std::lround(frequencies.xOf(range.fromMHz)));
    const int to = static_cast<int>(std::lround(frequencies.xOf(range.toMHz)));
    // A bar three pixels thick, just inside the bottom of the frame.
    for (int y = panel.bottom - 3; y < panel.bottom; ++y) {
      screen.drawLine(IntPoint{static_cast<std::int16_t>(from), static_cast<std::int16_t>(y)},
                      IntPoint{static_cast<std::int16_t>(to), static_cast<std::int16_t>(y)});
    }
    // Only an end where the SWR crosses the limit gets a vertical line; at the sweep's edge the
    // range may go on, so no limit is drawn there.
    if (!range.fromAtEdge) dashedVertical(screen, from, panel.top, panel.bottom);
    if (!range.toAtEdge) dashedVertical(screen, to, panel.top, panel.bottom);
  }
}

void printRanges(Screen& screen, std::span<const SwrRange> ranges, bool anySwr,
                 const ChartWords& words) {
  screen.setColor(kLightGreen);
  // Without any SWR in the sweep, the text for no range would claim something that was not
  // computed.
  if (!anySwr) return;
  if (ranges.empty()) {
    printAt(screen, kFirstRangeRow, 2, noSwrRangeText(words));
    return;
  }
  // Up to three ranges fill the rows; with more, the last row gives the number left over. Five
  // ranges print two statements and a count of 3.
  const std::size_t shown =
      ranges.size() <= kRangeRows ? ranges.size() : static_cast<std::size_t>(kRangeRows - 1);
  for (std::size_t k = 0; k < shown; ++k) {
    printAt(screen, static_cast<std::int16_t>(kFirstRangeRow + k), 2,
            swrRangeText(ranges[k], words));
  }
  if (shown < ranges.size()) {
    printAt(screen, static_cast<std::int16_t>(kFirstRangeRow + shown), 2,
            filledText(words.more, {std::to_string(ranges.size() - shown)}));
  }
}

void printLegend(Screen& screen, ChartSeriesSet chosen, const ChartWords& words) {
  int column = 2;
  for (const ChartSeries series : kChartSeries) {
    if (!chosen.has(series)) continue;
    // The words must be in the order of the enumeration, whose value is the index.
    const std::string_view name = words.series[static_cast<std::size_t>(series)];
    screen.setColor(colourOf(series));
    const int x = (column - 1) * kColumnWidth;
    const int y = (kLegendRow - 1) * kCell + kCell / 2;
    screen.drawLine(IntPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
                    IntPoint{static_cast<std::int16_t>(x + 2 * kColumnWidth - 3),
                             static_cast<std::int16_t>(y)});
    printAt(screen, kLegendRow, column + 2, name);
    // Two columns for the line sample, the name, and three blank columns before the next entry: a
    // name of 8 letters at column 2 puts the next sample at column 15.
    column += 2 + static_cast<int>(name.size()) + 3;
  }
}

// The listing's name goes on the left, the gain column and reference impedance flush with the
// right edge; the name is shortened to fit between.
void printTitle(Screen& screen, const ChartCaptions& captions) {
  const ChartWords& words = *captions.words;
  char z0[48];
  std::snprintf(z0, sizeof z0, "%g", captions.z0);
  // A listing without pattern tables has no gain column.
  const std::string gain =
      captions.gainColumn.empty()
          ? std::string()
          : filledText(words.gain, {asciiText(printableText(captions.gainColumn), '?')}) + "  ";
  const std::string right = gain + filledText(words.z0, {z0});
  const std::string lead = std::string(words.title) + "  ";
  const std::size_t room = Screen::kColumns - 2 - right.size() - lead.size() - 2;
  std::string file = asciiText(printableText(captions.file), '?');
  // A long name loses its beginning: with room for 20, a name of 30 characters becomes three dots
  // and its last 17.
  if (file.size() > room) file = "..." + file.substr(file.size() - std::min(file.size(), room - 3));
  screen.setColor(kLightGrey);
  printAt(screen, kTitleRow, 2, lead + file);
  printAt(screen, kTitleRow, Screen::kColumns + 1 - static_cast<int>(right.size()), right);
}

// The range of the values the panel's series take, or none without any.
std::optional<std::pair<double, double>> rangeOf(std::span<const SweepPoint> points,
                                                 ChartSeriesSet chosen, bool ohms) {
  std::optional<std::pair<double, double>> range;
  for (const ChartSeries series : kChartSeries) {
    // The SWR has its own fixed axis and must not stretch the one in dB.
    if (!chosen.has(series) || series == ChartSeries::Swr || inOhmPanel(series) != ohms) continue;
    for (const SweepPoint& point : points) {
      const std::optional<double> value = point.valueOf(series);
      if (!value || !std::isfinite(*value)) continue;
      if (!ohms && std::fabs(*value) > kLargestDecibels) continue;
      // The first usable value starts both ends; starting from 0 would force zero into the axis in
      // dB.
      if (!range) range = {*value, *value};
      range->first = std::min(range->first, *value);
      range->second = std::max(range->second, *value);
    }
  }
  // The ohms' panel shows where the reactance changes sign.
  if (range && ohms) {
    // This also keeps the dashed zero line of drawSweepChart inside the panel: resistances of 20
    // to 80 give an axis from 0 to 80.
    range->first = std::min(range->first, 0.0);
    range->second = std::max(range->second, 0.0);
  }
  return range;
}

}  // namespace

// Fixes the panels and their axes first, since every later step converts values through them, then
// paints from back to front. `captions.words` must be set and the points must span a frequency
// range, because the first and last of them define the horizontal axis.
void drawSweepChart(Screen& screen, std::span<const SweepPoint> points, ChartSeriesSet chosen,
                    const ChartCaptions& captions) {
  const ChartWords& words = *captions.words;
  screen.clear();
  screen.setMode();
  const bool upper = chosen.has(ChartSeries::Gain) || chosen.has(ChartSeries::FrontToBack) ||
                     chosen.has(ChartSeries::FrontToRear) || chosen.has(ChartSeries::Swr);
  const bool lower = chosen.has(ChartSeries::Resistance) || chosen.has(ChartSeries::Reactance);
  constexpr int kTop = 3 * kCell;
  constexpr int kBottom = 24 * kCell;
  // With both kinds chosen, the upper panel ends at row 16 and the lower starts at row 19, leaving
  // two rows between for the lower one's title. A panel alone takes the whole height.
  Panel decibels{kTop, lower && upper ? 16 * kCell : kBottom, {}};
  Panel ohms{upper ? 18 * kCell : kTop, kBottom, {}};
  Frequencies frequencies{points.front().frequencyMHz, points.back().frequencyMHz};

  const auto decibelRange = rangeOf(points, chosen, false);
  const auto ohmRange = rangeOf(points, chosen, true);
  // Without values the default axis remains and its labels are not drawn, as when the SWR alone is
  // chosen; the SWR does not depend on this axis.
  if (decibelRange) decibels.axis = roundAxis(decibelRange->first, decibelRange->second, 5);
  if (ohmRange) ohms.axis = roundAxis(ohmRange->first, ohmRange->second, 4);

  // Found once, so that the marks in the plot and the printed statements agree.
  const std::vector<SwrRange> ranges = swrRangesWithin(points);
  const bool anySwr = std::any_of(points.begin(), points.end(),
                                  [](const SweepPoint& p) { return p.swr.has_value(); });
  const bool swr = chosen.has(ChartSeries::Swr);

  // The grids first, then the frames and marks, the curves over them and the texts last.
  const int gridTop = upper ? decibels.top : ohms.top;
  if (upper && decibelRange) leftScale(screen, decibels);
  if (lower && ohmRange) {
    leftScale(screen, ohms);
    screen.setColor(kLightGrey);
    dashedHorizontal(screen, static_cast<int>(std::lround(ohms.yOf(0))));
  }
  frequencyScale(screen, frequencies, gridTop, kBottom);
  if (upper && swr) swrScale(screen, decibels);
  if (upper) frame(screen, decibels);
  if (lower) frame(screen, ohms);
  if (upper && swr) markRanges(screen, ranges, frequencies, decibels);
  for (const ChartSeries series : kChartSeries) {
    if (!chosen.has(series)) continue;
    drawSeries(screen, points, series, frequencies, inOhmPanel(series) ? ohms : decibels);
  }

  printTitle(screen, captions);
  printLegend(screen, chosen, words);
  screen.setColor(kLightGrey);
  if (upper && decibelRange) printAt(screen, kAxisTitleRow, 1, words.decibels);
  if (upper && swr) printAt(screen, kAxisTitleRow, kRightLabelColumn, words.swr);
  // The row just above the panel: row 18 below an upper panel, or row 3 when the ohms stand alone.
  if (lower) printAt(screen, rowOf(ohms.top) - 1, 1, words.ohms);
  printAt(screen, kFrequencyTitleRow,
          (Screen::kColumns - static_cast<int>(words.frequency.size())) / 2 + 1, words.frequency);
  if (swr) printRanges(screen, ranges, anySwr, words);
  // The state the header promises the caller.
  screen.setColor(kBrightWhite);
}

}  // namespace radview
