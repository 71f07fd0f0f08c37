// radview --chart: the sweep read from the whole listing, one point per frequency.
#include <algorithm>
#include <utility>
#include <vector>

#include "cli/run.h"
#include "cli/sweep_rows.h"
#include "viewer/feed_match.h"

namespace radview {

namespace {

// The point of a row: its block's frequency, the figures of its table and its first source.
SweepPoint pointOf(const SummaryEntry& entry, double z0) {
  SweepPoint point;
  point.frequencyMHz = *entry.blockFrequencyMHz;
  const FiguresOfMerit& figures = entry.figures;
  if (figures.peak && !isNoSignal(figures.peak->gain)) point.gain = figures.peak->gain;
  if (figures.frontToBack) point.frontToBack = *figures.frontToBack;
  if (figures.frontToRear) point.frontToRear = *figures.frontToRear;
  if (!entry.sources.empty()) {
    const SourceFeed& source = entry.sources.front();
    point.resistance = source.resistance;
    point.reactance = source.reactance;
    point.swr = feedMatchOf(source.resistance.value, source.reactance.value, z0).swr;
  }
  return point;
}

}  // namespace

Result<> CommandLineRun::readSweep() {
  std::vector<SweepPoint> points;
  std::int32_t lastBlock = 0;
  // A block's first table stands for it; the tables before any FREQUENCY line have no
  // frequency to be drawn at.
  SweepRows rows(
      [&](const SummaryEntry& entry) {
        if (entry.block > 0 && entry.block != lastBlock && entry.blockFrequencyMHz) {
          points.push_back(pointOf(entry, line_.z0));
          lastBlock = entry.block;
        }
        return std::string();
      },
      true);
  const Result<> read = reading([&] {
    TableCatalogue catalogue(file_, table_, &rows.sections());
    // One table's records at a time, read as the table is found.
    std::vector<GridRecord> records;
    while (const std::optional<ListedTable> listed = catalogue.next(&records)) {
      rows.tableFound();
      // A table without records leaves its block without a pattern's figures.
      if (listed->records == 0) continue;
      warnAboutGroups(*listed, Message::Measured);
      if (sweepGainColumn_.empty()) sweepGainColumn_ = listed->gainName;
      rows.tableMeasured(entryOf(*listed, std::exchange(records, {})));
    }
    rows.finish();
  });
  if (!read) return read;
  std::stable_sort(points.begin(), points.end(), [](const SweepPoint& a, const SweepPoint& b) {
    return a.frequencyMHz < b.frequencyMHz;
  });
  std::size_t frequencies = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k == 0 || points[k].frequencyMHz != points[k - 1].frequencyMHz) ++frequencies;
  }
  if (frequencies < 2) {
    const Message count = frequencies == 0 ? Message::NoFrequency : Message::OneFrequency;
    return unexpected(listingFailure(
        say(language(), Message::ChartNeedsTwoFrequencies, {wordsOf(count, language())})));
  }
  sweep_ = std::move(points);
  return {};
}

}  // namespace radview
