/*
 * Turns a summary entry into one row of optional text fields and writes that row as aligned text,
 * CSV or a JSON object. An entry starts in one of the summaryEntryOf overloads, and addBlockValues
 * fills in what comes from its FREQUENCY block. fieldsOf then formats the values in the order of
 * kColumns, and the three writers differ only in how they join, quote or replace the fields. A
 * field without a value stays empty until a writer gives it that form's mark for absence. Nothing
 * is kept between calls, so entries can be written one at a time.
 */
#include "cli/summary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "cli/value_text.h"
#include "runtime/printable_text.h"

namespace radview {

namespace {

// A column: its name in the text and CSV forms, its width in the text form, and its key in
// JSON (none for the first five, which JSON writes with their own types).
struct Column {
  std::string_view name;
  int width;
  std::string_view key;
};

// The position of a column here is its only link to its value: fieldsOf lists the values in the
// same order, and the index constants below count from it. A new column needs the array size,
// fieldsOf and those constants changed together.
constexpr std::array<Column, 41> kColumns{{
    {"table", 5, ""},
    {"freq_mhz", 10, ""},
    {"grid", 8, ""},
    {"records", 7, ""},
    {"gain", 6, ""},
    {"peak_dbi", 8, "peak_dbi"},
    {"peak_theta", 10, "peak_theta"},
    {"peak_phi", 8, "peak_phi"},
    {"fb_db", 8, "front_to_back_db"},
    {"bw_az", 6, "beamwidth_azimuth_deg"},
    {"bw_el", 6, "beamwidth_elevation_deg"},
    {"takeoff", 7, "take_off_deg"},
    {"az_lo", 6, "azimuth_low_edge_deg"},
    {"az_hi", 6, "azimuth_high_edge_deg"},
    {"el_lo", 6, "elevation_low_edge_deg"},
    {"el_hi", 6, "elevation_high_edge_deg"},
    {"fr_db", 8, "front_to_rear_db"},
    {"sll_az", 7, "side_lobe_azimuth_db"},
    {"sll_el", 7, "side_lobe_elevation_db"},
    {"tag", 4, "source_tag"},
    {"seg", 4, "source_segment"},
    {"r_ohm", 9, "resistance_ohm"},
    {"x_ohm", 9, "reactance_ohm"},
    {"swr", 8, "swr"},
    {"rho", 6, "reflection"},
    {"rl_db", 6, "return_loss_db"},
    {"p_in_w", 10, "input_power_w"},
    {"p_rad_w", 10, "radiated_power_w"},
    {"p_struct_w", 10, "structure_loss_w"},
    {"p_net_w", 10, "network_loss_w"},
    {"eff_pct", 7, "efficiency_pct"},
    {"avg_gain", 8, "average_gain"},
    {"solid_pi", 8, "average_gain_solid_angle_pi"},
    {"wires", 5, "wires"},
    {"segments", 8, "segments"},
    {"ext_x_m", 9, "extent_x_m"},
    {"ext_y_m", 9, "extent_y_m"},
    {"ext_z_m", 9, "extent_z_m"},
    {"ground", 7, "ground"},
    {"eps_r", 7, "ground_permittivity"},
    {"sig_s_m", 9, "ground_conductivity_s_m"},
}};
// Index of peak_dbi, the first column with a JSON key. The JSON writer loops from here to
// kFirstStructure and then from there to the end, so a column inserted earlier in the table moves
// all three constants.
constexpr std::size_t kFirstKeyed = 5;
// The antenna's columns, which JSON writes after the sources; the ground's name is a string.
constexpr std::size_t kFirstStructure = 33;
constexpr std::size_t kGroundColumn = 38;

using Fields = std::array<Field, kColumns.size()>;

// Copies the widths out of kColumns at compile time, so that the header and the data lines are
// aligned from the same numbers.
constexpr std::array<int, kColumns.size()> widths() {
  std::array<int, kColumns.size()> all{};
  for (std::size_t i = 0; i < kColumns.size(); ++i) all[i] = kColumns[i].width;
  return all;
}
constexpr std::array<int, kColumns.size()> kWidths = widths();

// The column's name as one field of printable ASCII.
std::string columnName(std::string_view name) {
  // The text form separates columns by blanks, so a blank inside the name would split it into two
  // fields for a script.
  std::string field;
  for (char c : printableText(name)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      field += '_';
    } else if (byte < 0x80) {
      // Of a UTF-8 character beyond ASCII, the first byte becomes '?' and the continuation bytes
      // (10xxxxxx) are dropped, giving one '?' per character: the bytes C3 A9 yield a single '?'.
      field += c;
    } else if ((byte & 0xC0) != 0x80) {
      field += '?';
    }
  }
  // An empty name still has to fill its column, or the fields after it would appear to move one
  // place left.
  return field.empty() ? std::string("-") : field;
}

// Puts the field's text into the JSON unquoted, so it suits only fields that hold a number; an
// absent one becomes null.
std::string jsonNumber(const Field& field) {
  return field.value_or("null");
}

std::string jsonShortest(const std::optional<float>& value) {
  // JSON has no notation for NaN or infinity, so both are written like a missing value.
  if (!value || !std::isfinite(*value)) return "null";
  char text[32];
  // The float overload gives the shortest text that reads back as the same float: 14.2f becomes
  // 14.2, where the value widened to double would give 14.199999809265137. The buffer is ample for
  // this, and no terminating zero is written, hence the end pointer below.
  const auto result = std::to_chars(text, text + sizeof text, *value);
  return std::string(text, result.ptr);
}

// The member pointer selects which value of the peak to read, so one null check serves gain, theta
// and phi.
std::optional<float> peakField(const FiguresOfMerit& figures, float Peak::*field) {
  if (!figures.peak) return std::nullopt;
  return (*figures.peak).*field;
}

std::optional<ListedNumber> budgetValue(const SummaryEntry& entry,
                                        std::optional<ListedNumber> PowerBudget::*value) {
  if (!entry.budget) return std::nullopt;
  return (*entry.budget).*value;
}

// Length along one axis as the difference of the extent's corners: from -5.1 to 5.1 gives 10.2,
// written as 10.200.
std::optional<double> extentAlong(const SummaryEntry& entry, double Point3::*axis) {
  if (!entry.antenna || !entry.antenna->extent) return std::nullopt;
  return entry.antenna->extent->high.*axis - entry.antenna->extent->low.*axis;
}

Field groundName(const std::optional<Ground>& ground) {
  if (!ground) return std::nullopt;
  switch (ground->kind) {
    case Ground::Kind::FreeSpace:
      return "free";
    case Ground::Kind::Perfect:
      return "perfect";
    case Ground::Kind::Finite:
      return "finite";
  }
  return std::nullopt;
}

// The source's columns: tag, segment, R, X, SWR, |G|, return loss.
struct SourceFields {
  Field tag, segment, resistance, reactance, swr, reflection, returnLoss;
};

// A null source leaves all seven fields empty. Otherwise the match is computed from the listed
// impedance against z0: 100 + j0 ohms with z0 = 50 gives a reflection of 0.3333 and an SWR of
// 2.000.
SourceFields sourceFields(const SourceFeed* source, double z0) {
  if (source == nullptr) return {};
  const FeedMatch match = feedMatchOf(source->resistance.value, source->reactance.value, z0);
  return {
      std::to_string(source->tag),       std::to_string(source->segment),
      listedText(source->resistance),    listedText(source->reactance),
      fixedField(match.swr, 3),          fixedField(std::optional<double>(match.reflection), 4),
      fixedField(match.returnLossDb, 2),
  };
}

// Returns null past the end, so an entry without sources still gets its line, with the source
// columns empty.
const SourceFeed* sourceAt(const SummaryEntry& entry, std::size_t index) {
  return index < entry.sources.size() ? &entry.sources[index] : nullptr;
}

// The order must be that of kColumns. Too few values would still compile and leave the last
// columns empty, and two swapped ones would appear under each other's header. Without a table, the
// grid, records and gain fields are empty rather than zero; only the source columns depend on
// `source`.
Fields fieldsOf(const SummaryEntry& entry, const SummaryStyle& style, std::size_t source) {
  const FiguresOfMerit& f = entry.figures;
  const bool table = entry.table.has_value();
  const SourceFields s = sourceFields(sourceAt(entry, source), style.z0);
  const std::optional<AverageGain>& average = entry.averageGain;
  return {
      table ? Field(std::to_string(*entry.table)) : std::nullopt,
      fixedField(entry.frequencyMHz, 4),
      table ? Field(std::to_string(entry.thetaCount) + "x" + std::to_string(entry.phiCount))
            : std::nullopt,
      table ? Field(std::to_string(entry.records)) : std::nullopt,
      table ? Field(columnName(entry.gainColumn)) : std::nullopt,
      fixedField(peakField(f, &Peak::gain), 2),
      fixedField(peakField(f, &Peak::theta), 2),
      fixedField(peakField(f, &Peak::phi), 2),
      fixedField(f.frontToBack, 2),
      fixedField(f.azimuthBeamwidth, 1),
      fixedField(f.elevationBeamwidth, 1),
      fixedField(f.takeOff, 1),
      fixedField(f.azimuthLowEdge, 1),
      fixedField(f.azimuthHighEdge, 1),
      fixedField(f.elevationLowEdge, 1),
      fixedField(f.elevationHighEdge, 1),
      fixedField(f.frontToRear, 2),
      fixedField(f.azimuthSideLobe, 2),
      fixedField(f.elevationSideLobe, 2),
      s.tag,
      s.segment,
      s.resistance,
      s.reactance,
      s.swr,
      s.reflection,
      s.returnLoss,
      listedField(budgetValue(entry, &PowerBudget::inputPower)),
      listedField(budgetValue(entry, &PowerBudget::radiatedPower)),
      listedField(budgetValue(entry, &PowerBudget::structureLoss)),
      listedField(budgetValue(entry, &PowerBudget::networkLoss)),
      listedField(budgetValue(entry, &PowerBudget::efficiency)),
      average ? listedField(average->gain) : std::nullopt,
      average ? listedField(average->solidAngle) : std::nullopt,
      entry.antenna ? Field(std::to_string(entry.antenna->wires)) : std::nullopt,
      entry.antenna ? Field(std::to_string(entry.antenna->segments)) : std::nullopt,
      fixedField(extentAlong(entry, &Point3::x), 3),
      fixedField(extentAlong(entry, &Point3::y), 3),
      fixedField(extentAlong(entry, &Point3::z), 3),
      groundName(entry.ground),
      entry.ground ? listedField(entry.ground->permittivity) : std::nullopt,
      entry.ground ? listedField(entry.ground->conductivity) : std::nullopt,
  };
}

// The lines of an entry: one per source with every source asked for, else one.
std::size_t lineCount(const SummaryEntry& entry, const SummaryStyle& style) {
  // An entry with no sources still counts as one line, so asking for every source doesn't drop it
  // from the output.
  return style.everySource && entry.sources.size() > 1 ? entry.sources.size() : 1;
}

// The gain column in CSV: the listing's name as printable text, or nothing.
Fields csvFieldsOf(const SummaryEntry& entry, const SummaryStyle& style, std::size_t source) {
  Fields fields = fieldsOf(entry, style, source);
  if (entry.table) {
    const std::string name = printableText(entry.gainColumn);
    // Index 4 is the gain column. CSV needs neither the '_' nor the "-" that columnName puts in
    // for the text form, so the name replaces that field and an empty name becomes an absent
    // value.
    fields[4] = name.empty() ? std::nullopt : Field(name);
  }
  return fields;
}

std::string jsonSource(const SourceFeed& source, double z0) {
  const SourceFields s = sourceFields(&source, z0);
  // These four fields are dereferenced unchecked, which holds because sourceFields fills them for
  // a non-null source; the match values may be absent and go through jsonNumber.
  return "{\"tag\":" + *s.tag + ",\"segment\":" + *s.segment +
         ",\"resistance_ohm\":" + *s.resistance + ",\"reactance_ohm\":" + *s.reactance +
         ",\"swr\":" + jsonNumber(s.swr) + ",\"reflection\":" + jsonNumber(s.reflection) +
         ",\"return_loss_db\":" + jsonNumber(s.returnLoss) + "}";
}

}  // namespace

SummaryEntry summaryEntryOf(std::int32_t table, std::optional<float> frequencyMHz,
                            const PatternGrid& grid, std::string gainColumn) {
  SummaryEntry entry;
  entry.table = table;
  entry.frequencyMHz = frequencyMHz;
  // A grid without records is reported with a theta count of 0, whatever count the grid itself
  // carries.
  entry.thetaCount = grid.recordCount() == 0 ? 0 : grid.thetaCount();
  entry.phiCount = grid.groupCount();
  entry.records = grid.recordCount();
  entry.gainColumn = std::move(gainColumn);
  entry.figures = figuresOf(grid);
  return entry;
}

SummaryEntry summaryEntryOf(const FrequencyBlock& block) {
  SummaryEntry entry;
  // The member's default is table 1, so it has to be cleared; otherwise the block would be written
  // as table 1 with a 0x0 grid.
  entry.table.reset();
  // The shown frequency is a float; addBlockValues keeps the block's full double beside it.
  if (block.frequencyMHz) entry.frequencyMHz = static_cast<float>(*block.frequencyMHz);
  addBlockValues(entry, block);
  return entry;
}

// Replaces the entry's sources instead of appending to them. The average gain, the antenna and the
// displayed frequency are left alone, so the caller sets those separately.
void addBlockValues(SummaryEntry& entry, const FrequencyBlock& block) {
  entry.sources = block.sources;
  entry.budget = block.budget;
  entry.ground = block.ground;
  entry.block = block.number;
  entry.blockFrequencyMHz = block.frequencyMHz;
}

std::optional<AntennaFigures> antennaFiguresOf(const AntennaStructure& structure) {
  if (structure.empty()) return std::nullopt;
  return AntennaFigures{wireCountOf(structure),
                        static_cast<std::int32_t>(structure.segments.size()), extentOf(structure)};
}

std::string summaryHeader() {
  Fields fields;
  for (std::size_t i = 0; i < kColumns.size(); ++i) fields[i] = std::string(kColumns[i].name);
  return alignedRow(fields, kWidths);
}

std::string summaryCsvHeader() {
  Fields fields;
  for (std::size_t i = 0; i < kColumns.size(); ++i) fields[i] = std::string(kColumns[i].name);
  return csvRow(fields);
}

// A `source` beyond the entry's list is allowed and leaves the source columns empty.
std::string summaryLine(const SummaryEntry& entry, const SummaryStyle& style, std::size_t source) {
  return alignedRow(fieldsOf(entry, style, source), kWidths);
}

std::string summaryLines(const SummaryEntry& entry, const SummaryStyle& style) {
  std::string text;
  for (std::size_t k = 0; k < lineCount(entry, style); ++k) {
    text += summaryLine(entry, style, k) + "\n";
  }
  return text;
}

std::string summaryCsvLines(const SummaryEntry& entry, const SummaryStyle& style) {
  std::string text;
  for (std::size_t k = 0; k < lineCount(entry, style); ++k) {
    text += csvRow(csvFieldsOf(entry, style, k)) + "\n";
  }
  return text;
}

std::string summaryJsonLine(const SummaryEntry& entry, const SummaryStyle& style) {
  // Source 0 fills the source_tag to return_loss_db keys, which are written even when the
  // "sources" list follows.
  const Fields fields = fieldsOf(entry, style, 0);
  const bool table = entry.table.has_value();
  std::string line = "{\"table\":" + jsonNumber(fields[0]);
  line += ",\"frequency_mhz\":" + jsonShortest(entry.frequencyMHz);
  line += ",\"theta_count\":" + (table ? std::to_string(entry.thetaCount) : "null");
  line += ",\"phi_count\":" + (table ? std::to_string(entry.phiCount) : "null");
  line += ",\"records\":" + jsonNumber(fields[3]);
  // Takes the name as the entry holds it, without the '_' and '?' replacements of the text form.
  line += ",\"gain\":" + (table ? jsonString(entry.gainColumn) : "null");
  // The rest in the columns' order, each with the text form's decimals.
  for (std::size_t i = kFirstKeyed; i < kFirstStructure; ++i) {
    line += ",\"" + std::string(kColumns[i].key) + "\":" + jsonNumber(fields[i]);
  }
  if (style.everySource) {
    // An entry without sources gets an empty list here, not null.
    line += ",\"sources\":[";
    for (std::size_t k = 0; k < entry.sources.size(); ++k) {
      line += (k == 0 ? "" : ",") + jsonSource(entry.sources[k], style.z0);
    }
    line += "]";
  }
  for (std::size_t i = kFirstStructure; i < kColumns.size(); ++i) {
    // The ground's name is the one text value in this range and needs quotes; when absent it falls
    // through to jsonNumber and becomes null.
    const std::string value =
        i == kGroundColumn && fields[i] ? jsonString(*fields[i]) : jsonNumber(fields[i]);
    line += ",\"" + std::string(kColumns[i].key) + "\":" + value;
  }
  line += "}";
  return line;
}

std::string summaryText(std::span<const SummaryEntry> entries) {
  std::string text = summaryHeader() + "\n";
  // Uses the default style: the first source only, matched against kDefaultZ0.
  for (const SummaryEntry& entry : entries) text += summaryLines(entry);
  return text;
}

std::string summaryJsonLines(std::span<const SummaryEntry> entries) {
  std::string text;
  for (const SummaryEntry& entry : entries) text += summaryJsonLine(entry) + "\n";
  return text;
}

}  // namespace radview
