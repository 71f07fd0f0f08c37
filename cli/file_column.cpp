/*
 * Puts a listing's name in front of each row of its output. fileColumnWidth gives a width that
 * fits every name as textColumnOf forms it, and withFileColumn pads to it. FileColumnStreams cuts
 * the text it receives into lines, whatever pieces they come in, and passes on the completed ones
 * in a single write.
 */
#include "cli/file_column.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cli/value_text.h"
#include "runtime/printable_text.h"

namespace radview {

namespace {

constexpr std::string_view kColumnName = "file";

// The name as one text column: printable, its blanks as '_'.
std::string textColumnOf(std::string_view name) {
  std::string column = printableText(name);
  std::replace(column.begin(), column.end(), ' ', '_');
  // An empty name still fills its column, so a row keeps its number of columns.
  return column.empty() ? std::string("-") : column;
}

// Columns a text takes, each UTF-8 sequence one.
std::size_t columnsOf(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a sequence, so a two-byte letter counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string withFileColumn(std::string_view line, std::string_view name, RowForm form,
                           std::size_t width, bool header) {
  switch (form) {
    case RowForm::Text: {
      std::string column = header ? std::string(kColumnName) : textColumnOf(name);
      // The test keeps the unsigned difference from wrapping when the name is wider than `width`.
      column.append(width > columnsOf(column) ? width - columnsOf(column) : 0, ' ');
      return column + "  " + std::string(line);
    }
    case RowForm::Csv: {
      const Field field = header ? Field(std::string(kColumnName)) : Field(printableText(name));
      return csvRow(std::span(&field, 1)) + "," + std::string(line);
    }
    case RowForm::Json:
      break;
  }
  if (!line.starts_with('{')) return std::string(line);
  const std::string_view rest = line.substr(1);
  // An empty object gets no comma: {} becomes {"file":"a"}.
  return "{\"file\":" + jsonString(name) + (rest.starts_with('}') ? "" : ",") + std::string(rest);
}

std::size_t fileColumnWidth(std::span<const std::string> names) {
  std::size_t width = kColumnName.size();
  for (const std::string& name : names) width = std::max(width, columnsOf(textColumnOf(name)));
  return width;
}

Expected<void, std::string> FileColumnStreams::writeOut(std::string_view text) {
  std::string whole;
  for (;;) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;
    partial_.append(text.substr(0, end));
    text.remove_prefix(end + 1);
    const bool header = firstLine_ && form_ != RowForm::Json;
    firstLine_ = false;
    const std::string line = std::exchange(partial_, {});
    if (header && !keepHeader_) continue;
    whole += (name_.empty() ? line : withFileColumn(line, name_, form_, width_, header)) + "\n";
  }
  // Text after the last line end waits here: "ab" and then "c\n" make one line, "abc".
  partial_.append(text);
  if (whole.empty()) return {};
  return out_.writeOut(whole);
}

}  // namespace radview
