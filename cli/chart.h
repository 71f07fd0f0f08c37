// The sweep chart of a run: its picture, and its points as comma-separated values.
#pragma once

#include <span>
#include <string>

#include "cli/messages.h"
#include "viewer/sweep_chart.h"

namespace radview {

class CommandLineRun;
class Screen;

// The chart's words in the language, from the message table.
const ChartWords& chartWordsOf(Language language);

// Draws the chart of the sweep that the run's prepare() read, captioned with the listing's
// name, the gain column and Z0.
void drawChart(Screen& screen, const CommandLineRun& run);

// A header row (freq_mhz, then gain_dbi, fb_db, fr_db, swr, r_ohm and x_ohm for the series
// chosen, in that order) and a row per point: the frequency with four decimals, the gains and
// ratios with two, the SWR with three, the impedance as the listing prints it; a value a point
// lacks is empty. Every row ends in "\n".
std::string chartCsv(std::span<const SweepPoint> points, ChartSeriesSet series);

}  // namespace radview
