// The text of `radview --summary`: one line per table with its frequency, grid and figures of
// merit, and the same as JSON lines for scripts.
//
// Text form: one header line, then one line per table; columns separated by blanks, right
// aligned (a wider value widens its column's field, never merging with the next one):
//
//   table       1-based number of the table in the listing
//   freq_mhz    frequency in MHz, 4 decimals ("-" when the listing has none)
//   grid        theta count x phi count, e.g. 37x73
//   records     data lines of the table
//   gain        the gain column the figures use, as the listing names it (TOTAL, VERT., HOR.,
//               MAJOR, MINOR); blanks within it written as '_'
//   peak_dbi    peak gain in dBi, 2 decimals
//   peak_theta  theta of the peak in degrees, 2 decimals
//   peak_phi    phi of the peak in degrees, 2 decimals
//   fb_db       front-to-back ratio in dB, 2 decimals (near 1000 when the back has no signal)
//   bw_az       -3 dB beamwidth in the azimuth plane in degrees, 1 decimal
//   bw_el       -3 dB beamwidth in the elevation plane in degrees, 1 decimal
//
// A value that is absent is written "-". Numbers never show "-0".
//
// JSON form: one object per line, the keys in this order: "table", "frequency_mhz",
// "theta_count", "phi_count", "records", "gain", "peak_dbi", "peak_theta", "peak_phi",
// "front_to_back_db", "beamwidth_azimuth_deg", "beamwidth_elevation_deg". Absent values are
// null; numbers are JSON numbers with the decimals of the text form, except the frequency,
// which is written with the fewest digits that give the listing's value back; the gain column
// is a JSON string.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "viewer/figures_of_merit.h"
#include "viewer/pattern_grid.h"

namespace radview {

struct SummaryEntry {
  std::int32_t table = 1;
  std::optional<float> frequencyMHz;
  std::int32_t thetaCount = 0;
  std::int32_t phiCount = 0;
  std::int32_t records = 0;
  std::string gainColumn;
  FiguresOfMerit figures;
};

// Returns the entry of one table: its grid's counts and its figures.
SummaryEntry summaryEntryOf(std::int32_t table, std::optional<float> frequencyMHz,
                            const PatternGrid& grid, std::string gainColumn);

// Each returns one line without its line end.
std::string summaryHeader();
std::string summaryLine(const SummaryEntry& entry);
std::string summaryJsonLine(const SummaryEntry& entry);

// Return whole outputs, every line ending in "\n": the header and a line per entry, or a JSON
// line per entry.
std::string summaryText(std::span<const SummaryEntry> entries);
std::string summaryJsonLines(std::span<const SummaryEntry> entries);

}  // namespace radview
