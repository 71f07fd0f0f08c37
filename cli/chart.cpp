/*
 * Turns the points of a frequency sweep into a drawn chart or into comma-separated text. The
 * drawing side gathers the run's sweep, the chosen series and the words of its language and passes
 * them to drawSweepChart; the text side walks the same series through a column name and a cell
 * formatter. The word tables are built once and shared by later calls.
 */
#include "cli/chart.h"

#include <vector>

#include "cli/run.h"
#include "cli/value_text.h"

namespace radview {

namespace {

// The switch has no default, so a compiler can warn when a new series lacks a name; the empty
// result is reached only by a value outside the enumeration.
std::string_view csvName(ChartSeries series) {
  switch (series) {
    case ChartSeries::Gain:
      return "gain_dbi";
    case ChartSeries::FrontToBack:
      return "fb_db";
    case ChartSeries::FrontToRear:
      return "fr_db";
    case ChartSeries::Swr:
      return "swr";
    case ChartSeries::Resistance:
      return "r_ohm";
    case ChartSeries::Reactance:
      return "x_ohm";
  }
  return {};
}

// Must cover the same series as csvName, since one gives the column's heading and the other its
// cells. An empty Field stands for a missing value and keeps the cell's place in the row.
Field fieldOf(const SweepPoint& point, ChartSeries series) {
  switch (series) {
    case ChartSeries::Gain:
      return fixedField(point.gain, 2);
    case ChartSeries::FrontToBack:
      return fixedField(point.frontToBack, 2);
    case ChartSeries::FrontToRear:
      return fixedField(point.frontToRear, 2);
    case ChartSeries::Swr:
      return fixedField(point.swr, 3);
    case ChartSeries::Resistance:
      return listedField(point.resistance);
    case ChartSeries::Reactance:
      return listedField(point.reactance);
  }
  return std::nullopt;
}

ChartWords chartWordsIn(Language language) {
  const auto words = [language](Message message) { return wordsOf(message, language); };
  return {
      .title = words(Message::ChartTitle),
      .gain = words(Message::ChartGain),
      .z0 = words(Message::ChartZ0),
      .decibels = words(Message::ChartDecibels),
      .swr = words(Message::ChartSwr),
      .ohms = words(Message::ChartOhms),
      .frequency = words(Message::ChartFrequency),
      .series = {words(Message::ChartGainSeries), words(Message::ChartFrontToBackSeries),
                 words(Message::ChartFrontToRearSeries), words(Message::ChartSwrSeries),
                 words(Message::ChartResistanceSeries), words(Message::ChartReactanceSeries)},
      .range = words(Message::ChartRange),
      .rangeAtEdge = words(Message::ChartRangeAtEdge),
      .noRange = words(Message::ChartNoRange),
      .more = words(Message::ChartMore),
  };
}

}  // namespace

// Both tables are made on the first call, whichever language is asked for, and live until the
// program ends, so callers may keep the reference or a pointer to it. A language other than
// Spanish gets the English words.
const ChartWords& chartWordsOf(Language language) {
  static const ChartWords english = chartWordsIn(Language::English);
  static const ChartWords spanish = chartWordsIn(Language::Spanish);
  return language == Language::Spanish ? spanish : english;
}

// Needs a run whose prepare() has read the sweep. Without chosen series it draws the default ones.
// The words go in by address, which is sound because chartWordsOf returns a static object.
void drawChart(Screen& screen, const CommandLineRun& run) {
  const CommandLine& line = run.commandLine();
  drawSweepChart(screen, run.sweep(), line.chart.value_or(kDefaultChartSeries),
                 {std::string(fileNameOf(line.listing)), run.sweepGainColumn(), line.z0,
                  &chartWordsOf(run.language())});
}

// The header and the rows loop over kChartSeries with the same test, so cells stay under their
// headings whatever order the user named the series in. With no points the text is the header row
// alone.
std::string chartCsv(std::span<const SweepPoint> points, ChartSeriesSet series) {
  std::vector<Field> header{std::string("freq_mhz")};
  for (const ChartSeries s : kChartSeries) {
    if (series.has(s)) header.emplace_back(std::string(csvName(s)));
  }
  std::string text = csvRow(header) + "\n";
  for (const SweepPoint& point : points) {
    // Four decimals are padded as well as rounded to: 14.175 MHz becomes 14.1750.
    std::vector<Field> row{fixedDecimals(point.frequencyMHz, 4)};
    for (const ChartSeries s : kChartSeries) {
      if (series.has(s)) row.push_back(fieldOf(point, s));
    }
    text += csvRow(row) + "\n";
  }
  return text;
}

}  // namespace radview
