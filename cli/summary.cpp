#include "cli/summary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "runtime/number_format.h"
#include "runtime/printable_text.h"

namespace radview {

namespace {

struct Column {
  std::string_view name;
  int width;
};

constexpr std::array<Column, 11> kColumns{{
    {"table", 5},
    {"freq_mhz", 10},
    {"grid", 8},
    {"records", 7},
    {"gain", 6},
    {"peak_dbi", 8},
    {"peak_theta", 10},
    {"peak_phi", 8},
    {"fb_db", 8},
    {"bw_az", 6},
    {"bw_el", 6},
}};

constexpr std::string_view kAbsent = "-";

std::string optionalFixed(const std::optional<float>& value, int decimals) {
  if (!value || !std::isfinite(*value)) return std::string(kAbsent);
  return fixedDecimals(*value, decimals);
}

// The column's name as one field of printable ASCII.
std::string columnName(std::string_view name) {
  std::string field;
  for (char c : printableText(name)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      field += '_';
    } else if (byte < 0x80) {
      field += c;
    } else if ((byte & 0xC0) != 0x80) {
      field += '?';
    }
  }
  return field.empty() ? std::string(kAbsent) : field;
}

std::string joined(const std::array<std::string, kColumns.size()>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += "  ";
    const std::size_t width = static_cast<std::size_t>(kColumns[i].width);
    if (fields[i].size() < width) line.append(width - fields[i].size(), ' ');
    line += fields[i];
  }
  return line;
}

// A JSON number with the text form's decimals, or null.
std::string jsonNumber(const std::optional<float>& value, int decimals) {
  if (!value || !std::isfinite(*value)) return "null";
  return fixedDecimals(*value, decimals);
}

std::string jsonShortest(const std::optional<float>& value) {
  if (!value || !std::isfinite(*value)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, *value);
  return std::string(text, result.ptr);
}

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : printableText(text)) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;  // printableText leaves no control character
    }
  }
  quoted += '"';
  return quoted;
}

std::optional<float> peakField(const FiguresOfMerit& figures, float Peak::*field) {
  if (!figures.peak) return std::nullopt;
  return (*figures.peak).*field;
}

}  // namespace

SummaryEntry summaryEntryOf(std::int32_t table, std::optional<float> frequencyMHz,
                            const PatternGrid& grid, std::string gainColumn) {
  SummaryEntry entry;
  entry.table = table;
  entry.frequencyMHz = frequencyMHz;
  entry.thetaCount = grid.recordCount() == 0 ? 0 : grid.thetaCount();
  entry.phiCount = grid.groupCount();
  entry.records = grid.recordCount();
  entry.gainColumn = std::move(gainColumn);
  entry.figures = figuresOf(grid);
  return entry;
}

std::string summaryHeader() {
  std::array<std::string, kColumns.size()> fields;
  for (std::size_t i = 0; i < kColumns.size(); ++i) fields[i] = std::string(kColumns[i].name);
  return joined(fields);
}

std::string summaryLine(const SummaryEntry& entry) {
  const FiguresOfMerit& f = entry.figures;
  return joined({
      std::to_string(entry.table),
      optionalFixed(entry.frequencyMHz, 4),
      std::to_string(entry.thetaCount) + "x" + std::to_string(entry.phiCount),
      std::to_string(entry.records),
      columnName(entry.gainColumn),
      optionalFixed(peakField(f, &Peak::gain), 2),
      optionalFixed(peakField(f, &Peak::theta), 2),
      optionalFixed(peakField(f, &Peak::phi), 2),
      optionalFixed(f.frontToBack, 2),
      optionalFixed(f.azimuthBeamwidth, 1),
      optionalFixed(f.elevationBeamwidth, 1),
  });
}

std::string summaryJsonLine(const SummaryEntry& entry) {
  const FiguresOfMerit& f = entry.figures;
  std::string line = "{\"table\":" + std::to_string(entry.table);
  line += ",\"frequency_mhz\":" + jsonShortest(entry.frequencyMHz);
  line += ",\"theta_count\":" + std::to_string(entry.thetaCount);
  line += ",\"phi_count\":" + std::to_string(entry.phiCount);
  line += ",\"records\":" + std::to_string(entry.records);
  line += ",\"gain\":" + jsonString(entry.gainColumn);
  line += ",\"peak_dbi\":" + jsonNumber(peakField(f, &Peak::gain), 2);
  line += ",\"peak_theta\":" + jsonNumber(peakField(f, &Peak::theta), 2);
  line += ",\"peak_phi\":" + jsonNumber(peakField(f, &Peak::phi), 2);
  line += ",\"front_to_back_db\":" + jsonNumber(f.frontToBack, 2);
  line += ",\"beamwidth_azimuth_deg\":" + jsonNumber(f.azimuthBeamwidth, 1);
  line += ",\"beamwidth_elevation_deg\":" + jsonNumber(f.elevationBeamwidth, 1);
  line += "}";
  return line;
}

std::string summaryText(std::span<const SummaryEntry> entries) {
  std::string text = summaryHeader() + "\n";
  for (const SummaryEntry& entry : entries) text += summaryLine(entry) + "\n";
  return text;
}

std::string summaryJsonLines(std::span<const SummaryEntry> entries) {
  std::string text;
  for (const SummaryEntry& entry : entries) text += summaryJsonLine(entry) + "\n";
  return text;
}

}  // namespace radview
