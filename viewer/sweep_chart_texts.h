// Every text the sweep chart prints, in one place.
#pragma once

#include <string_view>

namespace radview::chart_texts {

inline constexpr std::string_view kTitle = "SWEEP CHART";
// In the window's title and the status line, and in the name of a saved chart.
inline constexpr std::string_view kViewName = "chart";
inline constexpr std::string_view kSnapshotWord = "chart";
inline constexpr std::string_view kGainLead = "Gain: ";
inline constexpr std::string_view kZ0Lead = "Z0 = ";
inline constexpr std::string_view kOhms = " ohm";
inline constexpr std::string_view kDecibels = "dB";
inline constexpr std::string_view kSwr = "SWR";
inline constexpr std::string_view kOhmAxis = "ohm";
inline constexpr std::string_view kFrequencyAxis = "frequency (MHz)";

// The legend's name of each series, in the order of ChartSeries.
inline constexpr std::string_view kSeriesNames[] = {
    "gain dBi", "F/B dB", "F/R dB", "SWR", "R ohm", "X ohm",
};

// "SWR <= 2: FROM to TO MHz (WIDTH MHz)", "(at least WIDTH MHz)" for a range at the sweep's edge.
inline constexpr std::string_view kRangeLead = "SWR <= ";
inline constexpr std::string_view kRangeTo = " to ";
inline constexpr std::string_view kRangeMegahertz = " MHz";
inline constexpr std::string_view kAtLeast = "at least ";
inline constexpr std::string_view kNoRange = "SWR > 2 throughout";
// After the ranges that fit: "... and N more".
inline constexpr std::string_view kMoreLead = "... and ";
inline constexpr std::string_view kMoreTail = " more";

}  // namespace radview::chart_texts
