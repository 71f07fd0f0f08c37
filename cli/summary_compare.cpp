/*
 * Adds to finished summary lines the differences between one entry's figures and a reference
 * entry's. withDifferences gets four optional fields from fieldsOf, has addedText write them once
 * in the row's form, and attaches that same text to the lines. kDifferences supplies the header's
 * names, the text widths and the JSON keys.
 */
#include "cli/summary_compare.h"

#include <array>
#include <string_view>

#include "cli/value_text.h"

namespace radview {

namespace {

struct DifferenceColumn {
  std::string_view name;
  int width;
  std::string_view key;
};

// The order must match the fields fieldsOf returns, because addedText pairs the two by index.
constexpr std::array<DifferenceColumn, 4> kDifferences{{
    {"d_peak_db", 9, "peak_db"},
    {"d_fb_db", 8, "front_to_back_db"},
    {"d_bw_az", 7, "beamwidth_azimuth_deg"},
    {"d_bw_el", 7, "beamwidth_elevation_deg"},
}};

std::optional<float> difference(const std::optional<float>& value,
                                const std::optional<float>& first) {
  if (!value || !first) return std::nullopt;
  return *value - *first;
}

std::optional<float> peakOf(const SummaryEntry& entry) {
  if (!entry.figures.peak) return std::nullopt;
  return entry.figures.peak->gain;
}

std::array<Field, 4> fieldsOf(const SummaryEntry& entry, const SummaryEntry& first) {
  const bool measured = entry.table.has_value() && first.table.has_value();
  // Four absent fields, not an empty row, so each column is still filled.
  if (!measured) return {};
  return {
      fixedField(difference(peakOf(entry), peakOf(first)), 2),
      fixedField(difference(entry.figures.frontToBack, first.figures.frontToBack), 2),
      fixedField(difference(entry.figures.azimuthBeamwidth, first.figures.azimuthBeamwidth), 1),
      fixedField(difference(entry.figures.elevationBeamwidth, first.figures.elevationBeamwidth), 1),
  };
}

std::string addedText(const std::array<Field, 4>& fields, RowForm form) {
  if (form == RowForm::Csv) return "," + csvRow(fields);
  if (form == RowForm::Text) {
    std::array<int, 4> widths{};
    for (std::size_t k = 0; k < kDifferences.size(); ++k) widths[k] = kDifferences[k].width;
    return "  " + alignedRow(fields, widths);
  }
  std::string text = ",\"compare\":{";
  for (std::size_t k = 0; k < kDifferences.size(); ++k) {
    if (k > 0) text += ',';
    text += "\"" + std::string(kDifferences[k].key) + "\":" + fields[k].value_or("null");
  }
  return text + "}";
}

}  // namespace

std::string differencesHeader(RowForm form) {
  std::string text;
  for (const DifferenceColumn& column : kDifferences) {
    if (form == RowForm::Csv) {
      text += "," + std::string(column.name);
    } else {
      // Two blanks separate the columns, then padding right-aligns the name: d_fb_db has 7
      // characters for width 8, so one more blank. The min keeps the unsigned subtraction from
      // wrapping when a name is longer than its width.
      text += "  " +
              std::string(static_cast<std::size_t>(column.width) -
                              std::min<std::size_t>(column.name.size(), column.width),
                          ' ') +
              std::string(column.name);
    }
  }
  return text;
}

std::string withDifferences(const std::string& lines, const SummaryEntry& entry,
                            const SummaryEntry& first, RowForm form) {
  const std::string added = addedText(fieldsOf(entry, first), form);
  std::string text;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    // When the last line has no line end, end is npos and the count is huge; substr then stops at
    // the end of the string.
    std::string line = lines.substr(start, end - start);
    // In JSON the text goes inside the object, before its closing brace: {"a":1} becomes
    // {"a":1,"compare":{...}}. A line that does not end in a brace passes unchanged.
    if (form == RowForm::Json && line.ends_with('}')) {
      line.insert(line.size() - 1, added);
    } else if (form != RowForm::Json) {
      line += added;
    }
    text += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return text;
}

}  // namespace radview
