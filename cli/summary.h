// The text of `radview --summary`: one line per pattern table with its frequency, grid, figures
// of merit and the values of its FREQUENCY block (the first source's impedance and match, the
// power budget, the average gain after the table), and one line per FREQUENCY block without a
// table that has records; the same as JSON lines, or as comma-separated values, for scripts.
//
// Text form: one header line, then one line per entry; columns separated by blanks, right
// aligned (a wider value widens its column's field, never merging with the next one):
//
//   table       1-based number of the table in the listing ("-" for a block without a table)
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
//   takeoff     take-off angle (the peak's elevation) in degrees, 1 decimal
//   az_lo az_hi the phi of the azimuth plane's -3 dB edges, 1 decimal
//   el_lo el_hi the elevation of the elevation plane's -3 dB edges, 1 decimal
//   fr_db       front-to-rear ratio in dB, 2 decimals
//   sll_az      side-lobe level in the azimuth plane in dB, 2 decimals
//   sll_el      side-lobe level in the elevation plane in dB, 2 decimals
//   tag seg     the source's wire and segment
//   r_ohm x_ohm the source's impedance R + jX, as the listing prints them
//   swr         the SWR against Z0, 3 decimals
//   rho         the reflection coefficient's magnitude, 4 decimals
//   rl_db       the return loss in dB, 2 decimals
//   p_in_w p_rad_w p_struct_w p_net_w
//               the power budget's input and radiated power, structure and network loss, watts
//   eff_pct     the efficiency in percent
//   avg_gain    the average power gain (a ratio) and
//   solid_pi    the solid angle it is averaged over, in units of pi steradians
//   wires segments
//               the antenna's wires and segments (see wireCountOf), the same on every line
//   ext_x_m ext_y_m ext_z_m
//               the antenna's overall length along X, Y and Z in metres, 3 decimals
//   ground      the block's ground: free (space), perfect or finite
//   eps_r sig_s_m
//               a finite ground's relative dielectric constant and conductivity (S/m)
//
// The values the listing prints (impedances, powers, efficiency, average gain) keep its
// significant digits. A value that is absent is written "-". Numbers never show "-0". With
// every source asked for, an entry has one line per source, the other columns repeated.
//
// JSON form: one object per entry and line, the keys in this order: "table", "frequency_mhz",
// "theta_count", "phi_count", "records", "gain", "peak_dbi", "peak_theta", "peak_phi",
// "front_to_back_db", "beamwidth_azimuth_deg", "beamwidth_elevation_deg", "take_off_deg",
// "azimuth_low_edge_deg", "azimuth_high_edge_deg", "elevation_low_edge_deg",
// "elevation_high_edge_deg", "front_to_rear_db", "side_lobe_azimuth_db",
// "side_lobe_elevation_db", "source_tag", "source_segment", "resistance_ohm", "reactance_ohm",
// "swr", "reflection", "return_loss_db", "input_power_w", "radiated_power_w",
// "structure_loss_w", "network_loss_w", "efficiency_pct", "average_gain",
// "average_gain_solid_angle_pi"; with every source asked for, then "sources": a list of
// objects with "tag", "segment", "resistance_ohm", "reactance_ohm", "swr", "reflection" and
// "return_loss_db"; then "wires", "segments", "extent_x_m", "extent_y_m", "extent_z_m",
// "ground" (a string), "ground_permittivity", "ground_conductivity_s_m". Absent values are null;
// numbers are JSON numbers with the decimals of the text form, except the frequency, which is
// written with the fewest digits that give the listing's value back; the gain column is a JSON
// string.
//
// CSV form: the text form's header and fields separated by commas, absent values empty, a
// field holding a comma or a quote quoted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewer/antenna_structure.h"
#include "viewer/feed_match.h"
#include "viewer/figures_of_merit.h"
#include "viewer/frequency_block.h"
#include "viewer/pattern_grid.h"

namespace radview {

// The listing's antenna as the summary gives it.
struct AntennaFigures {
  std::int32_t wires = 0;
  std::int32_t segments = 0;
  std::optional<StructureExtent> extent;
};

struct SummaryEntry {
  std::optional<std::int32_t> table = 1;  // none for a FREQUENCY block without a table
  std::optional<float> frequencyMHz;
  std::int32_t thetaCount = 0;
  std::int32_t phiCount = 0;
  std::int32_t records = 0;
  std::string gainColumn;
  FiguresOfMerit figures;
  // Of the FREQUENCY block the table belongs to: its sources and power budget, and the average
  // gain printed after the table (or in the block, without a table).
  std::vector<SourceFeed> sources;
  std::optional<PowerBudget> budget;
  std::optional<AverageGain> averageGain;
  std::optional<Ground> ground;
  // None for a listing without a structure.
  std::optional<AntennaFigures> antenna;
  // The block's number (0 before any FREQUENCY line) and its frequency in full, for the chart.
  std::int32_t block = 0;
  std::optional<double> blockFrequencyMHz;
};

// How the entries are written: the SWR's reference impedance, and whether every source gets a
// line (a list in JSON) or only the first is shown.
struct SummaryStyle {
  double z0 = kDefaultZ0;
  bool everySource = false;
};

// Returns the entry of one table: its grid's counts and its figures.
SummaryEntry summaryEntryOf(std::int32_t table, std::optional<float> frequencyMHz,
                            const PatternGrid& grid, std::string gainColumn);
// Returns the entry of a FREQUENCY block without a table.
SummaryEntry summaryEntryOf(const FrequencyBlock& block);
// Adds the values of the table's FREQUENCY block.
void addBlockValues(SummaryEntry& entry, const FrequencyBlock& block);
// Returns the antenna's figures, none for an empty structure.
std::optional<AntennaFigures> antennaFiguresOf(const AntennaStructure& structure);

// Each returns one line without its line end; summaryLine that of source `source` (the first
// by default).
std::string summaryHeader();
std::string summaryLine(const SummaryEntry& entry, const SummaryStyle& style = {},
                        std::size_t source = 0);
std::string summaryJsonLine(const SummaryEntry& entry, const SummaryStyle& style = {});
std::string summaryCsvHeader();

// Return an entry's lines, each ending in "\n": one, or one per source with every source asked
// for.
std::string summaryLines(const SummaryEntry& entry, const SummaryStyle& style = {});
std::string summaryCsvLines(const SummaryEntry& entry, const SummaryStyle& style = {});

// Return whole outputs, every line ending in "\n": the header and a line per entry, or a JSON
// line per entry.
std::string summaryText(std::span<const SummaryEntry> entries);
std::string summaryJsonLines(std::span<const SummaryEntry> entries);

}  // namespace radview
