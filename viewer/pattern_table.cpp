#include "viewer/pattern_table.h"

#include <array>
#include <string_view>

namespace radview {

namespace {

constexpr std::string_view kClassicHeading = "- - - RADIATION PATTERNS - - -";
constexpr std::string_view kDashedTitle = "RADIATION PATTERNS";
constexpr std::string_view kUnitsWord = "DEGREES";
// The classic engines follow the heading with a blank line and three header lines.
constexpr int kClassicHeaderLines = 4;
// The Unix engines print their header lines (with or without the blank line) up to the units
// line; never more than the classic four.
constexpr int kDashedHeaderLinesAtMost = 4;

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::size_t countLeading(std::string_view text, char c) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == c) ++n;
  return n;
}

// nec2c prints "---------- RADIATION PATTERNS -----------", nec2++ five dashes a side.
bool isDashedHeading(std::string_view text) {
  std::size_t lead = countLeading(text, '-');
  if (lead == 0) return false;
  text.remove_prefix(lead);
  if (text.size() < kDashedTitle.size() + 3 || text.front() != ' ') return false;
  text.remove_prefix(1);
  if (!text.starts_with(kDashedTitle)) return false;
  text.remove_prefix(kDashedTitle.size());
  if (text.front() != ' ') return false;
  text.remove_prefix(1);
  return !text.empty() && countLeading(text, '-') == text.size();
}

enum class Heading { None, Classic, Dashed };

Heading headingOf(std::string_view line) {
  std::string_view text = trimBlanks(line);
  if (text == kClassicHeading) return Heading::Classic;
  if (isDashedHeading(text)) return Heading::Dashed;
  return Heading::None;
}

bool isUnitsLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text.starts_with(kUnitsWord);
}

}  // namespace

PatternTable::PatternTable(TextFile& file) : file_(file) {}

std::optional<TableExtent> PatternTable::locatePatternTable() {
  // A table is located once per opened listing; what the memory knows may be of another file.
  recordMemory_.forget();
  Heading heading = headingOf(line_);
  while (!file_.atEnd() && heading == Heading::None) {
    line_.assign(file_.readStringView());
    heading = headingOf(line_);
  }
  if (file_.atEnd()) return std::nullopt;

  if (heading == Heading::Classic) {
    for (int k = 0; k < kClassicHeaderLines; ++k) line_ = file_.readLine();
  } else {
    for (int k = 0; k < kDashedHeaderLinesAtMost; ++k) {
      line_ = file_.readLine();
      if (isUnitsLine(line_)) break;
    }
  }

  TableExtent extent;
  extent.firstRecord = file_.position();
  // The table ends at the first line that reads as an empty string item. The text stays valid
  // across the end test, so only the last one is copied.
  std::string_view text = line_;
  while (!file_.atEnd() && !text.empty()) text = file_.readStringView();
  if (text.data() != line_.data()) line_.assign(text);
  if (file_.atEnd()) return std::nullopt;
  extent.tableEnd = file_.position();
  return extent;
}

float PatternTable::findPeakGain(const TableExtent& extent) {
  file_.seek(extent.firstRecord);
  // Never below 0 dB, so that a pattern of negative gains still has a sensible scale.
  float peak = 0.0f;
  // A table without data lines has no gains: reading a record there would take its numbers
  // from the closing line and the text after it (a wrong caption), or fail at the end of the
  // file.
  if (!hasMoreRecords(extent)) return peak;
  do {
    PatternRecord record = readRecord();
    if (record.totalGain > peak) peak = record.totalGain;
  } while (hasMoreRecords(extent));
  return peak;
}

bool PatternTable::hasMoreRecords(const TableExtent& extent) {
  return hasRecordAt(extent, file_.position());
}

PatternRecord PatternTable::readRecord() {
  // Theta, phi, vertical, horizontal and total gain; the two gains of the polarisations are
  // read past.
  std::array<float, 5> numbers;
  constexpr std::uint32_t kKept = 0b10011;
  auto record = [&numbers] { return PatternRecord{numbers[0], numbers[1], numbers[4]}; };
  if (!useRecordMemory_) {
    readRecordItems(numbers, kKept);
    return record();
  }
  const FilePosition start = file_.position();
  // The rest of the line, read before from the same place, ends where it ended then.
  if (FilePosition end;
      recordMemory_.recallEnd(start, end) && file_.readNumberRun(numbers, kKept)) {
    file_.seek(end);
    return record();
  }
  readRecordItems(numbers, kKept);
  recordMemory_.noteRecord(start, file_.position());
  return record();
}

void PatternTable::readRecordItems(std::span<float, 5> numbers, std::uint32_t kept) {
  // The rest of the line (polarisation, fields) has to be consumed to stay on line boundaries.
  if (file_.readDataLine(numbers, kept)) return;
  if (!file_.readNumberRun(numbers, kept)) {
    for (float& number : numbers) number = file_.readNumber();
  }
  file_.readStringView();
}

void PatternTable::skipRecords(std::int32_t n) {
  if (useRecordMemory_) {
    recordMemory_.skip(file_, n);
    return;
  }
  for (std::int32_t j = 0; j < n; ++j) {
    // Past the end of the data every further record would cost nothing but its guards, and a
    // theta count of 32767 asks for that many.
    if (file_.atEnd()) return;
    for (int k = 0; k < 5; ++k) {
      if (!file_.atEnd()) file_.readNumber();
    }
    if (!file_.atEnd()) file_.readStringView();
  }
}

void PatternTable::useRecordMemory(bool on) {
  useRecordMemory_ = on;
  recordMemory_.forget();
}

}  // namespace radview
