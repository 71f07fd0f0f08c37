/*
 * Formats values as optional text fields and joins them into rows. An absent value stays an empty
 * optional until csvRow or alignedRow writes it, since each form shows absence in its own way.
 */
#include "cli/value_text.h"

#include <cmath>

#include "runtime/printable_text.h"

namespace radview {

Field fixedField(const std::optional<float>& value, int decimals) {
  // NaN and infinity count as absent, so neither reaches a row as text.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return fixedDecimals(*value, decimals);
}

Field fixedField(const std::optional<double>& value, int decimals) {
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return fixedDecimals(*value, decimals);
}

Field listedField(const std::optional<ListedNumber>& value) {
  if (!value) return std::nullopt;
  return listedText(*value);
}

std::string textOf(const Field& field) {
  return field.value_or("-");
}

std::string csvRow(std::span<const Field> fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    // The comma is already written, so an absent field keeps its place: 1, absent, 3 gives 1,,3.
    if (!fields[i]) continue;
    const std::string& text = *fields[i];
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
      row += text;
      continue;
    }
    row += '"';
    for (const char c : text) {
      // A quote inside the text is written twice: a"b becomes "a""b".
      if (c == '"') row += '"';
      row += c;
    }
    row += '"';
  }
  return row;
}

std::string alignedRow(std::span<const Field> fields, std::span<const int> widths) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += "  ";
    const std::string text = textOf(fields[i]);
    const std::size_t width = i < widths.size() ? static_cast<std::size_t>(widths[i]) : 0;
    // Text wider than its column is kept whole and shifts the rest of the row; 3.10 in width 6
    // gets two blanks in front.
    if (text.size() < width) row.append(width - text.size(), ' ');
    row += text;
  }
  return row;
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

}  // namespace radview
