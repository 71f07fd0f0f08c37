#include "viewer/pattern_table.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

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

// Of a record's five numbers, theta, phi and the total gain are kept; the two gains of the
// polarisations are read past.
constexpr std::uint32_t kKeptNumbers = 0b10011;

bool isUnitsLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text.starts_with(kUnitsWord);
}

// Five numbers separated by blanks at the start of the text, as a record's line has them.
bool beginsWithFiveNumbers(std::string_view text) {
  for (int k = 0; k < 5; ++k) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() != ' ' && text.front() != '\t') return false;
  }
  return true;
}

}  // namespace

PatternTable::PatternTable(TextFile& file) : file_(file) {}

std::optional<TableExtent> PatternTable::locatePatternTable(HeadingSearchObserver* observer) {
  // A table is located once per opened listing; what the memory knows may be of another file.
  recordMemory_.forget();
  peakOnTheWay_.reset();
  // The search looks at the item the last one left first: the line that ended a table may be
  // the next one's heading.
  if (observer != nullptr) observer->itemRead(lineStart_, line_);
  Heading heading = headingOf(line_);
  while (!file_.atEnd() && heading == Heading::None) {
    if (observer != nullptr) lineStart_ = file_.position();
    line_.assign(file_.readStringView());
    if (observer != nullptr) observer->itemRead(lineStart_, line_);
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
  //
  // A data line of the usual form (services/text_file.h, readDataLine) is consumed by its
  // record's reads exactly as by one string item, whose text is not empty. While every line is
  // of that form, it is read as a record, and the peak is found on the way, as the search for it
  // would find it: the table is then read once instead of twice.
  std::string_view text = line_;
  PeakOnTheWay onTheWay{.peak = 0.0f, .lastStart = extent.firstRecord, .valid = useRecordMemory_};
  bool lastWasData = false;
  const bool lenient = tableEnd_ == TableEnd::FirstLineNotARecord;
  FilePosition endsAt = 0;  // the start of a line that is not a record, by that rule
  while (!file_.atEnd() && !text.empty()) {
    onTheWay.lastStart = file_.position();
    lastWasData = onTheWay.valid && readDataRecord(onTheWay);
    if (!lastWasData) {
      text = file_.readStringView();
      if (lenient && !text.empty() && !beginsWithFiveNumbers(text)) {
        endsAt = onTheWay.lastStart;
        break;
      }
      // Any line but the closing one would be read as a record in a way not followed here.
      if (!text.empty()) onTheWay.valid = false;
    }
  }
  if (lastWasData) {
    // The data ended right after a data line: its text is what the search leaves.
    file_.seek(onTheWay.lastStart);
    text = file_.readStringView();
  }
  if (text.data() != line_.data()) {
    line_.assign(text);
    lineStart_ = onTheWay.lastStart;
  }
  if (lenient && endsAt == 0 && file_.atEnd()) {
    // The data ends with the table: after its closing line, or after its last record.
    endsAt = text.empty() ? onTheWay.lastStart : file_.position();
  }
  if (endsAt != 0) {
    // Where a closing line would start: the walks' test of a record's start then holds for
    // every line before it, whichever line ends the listing has.
    extent.tableEnd = endsAt + 2;
    return extent;
  }
  if (file_.atEnd()) return std::nullopt;
  extent.tableEnd = file_.position();
  // The search reads records as long as one may start where it stands: up to the closing line
  // when that holds no more than a line end.
  if (onTheWay.valid && !hasRecordAt(extent, onTheWay.lastStart)) {
    peakOnTheWay_ = KnownPeak{extent, onTheWay.lastStart, onTheWay.peak};
  }
  return extent;
}

bool PatternTable::readDataRecord(PeakOnTheWay& onTheWay) {
  std::array<float, 5> numbers;
  if (!file_.readDataLine(numbers, kKeptNumbers)) return false;
  const FilePosition end = file_.position();
  // The search takes the whole line as one text, which is refused at kLongestDataLine
  // characters; the record's reads take it in pieces and do not see that.
  if (end - onTheWay.lastStart >= kLongestDataLine) {
    file_.seek(onTheWay.lastStart);
    return false;
  }
  recordMemory_.noteRecord(onTheWay.lastStart, end);
  if (numbers[4] > onTheWay.peak) onTheWay.peak = numbers[4];
  return true;
}

float PatternTable::findPeakGain(const TableExtent& extent) {
  if (const std::optional<KnownPeak> known = std::exchange(peakOnTheWay_, std::nullopt);
      known && known->extent == extent) {
    file_.seek(known->after);
    return known->peak;
  }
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
  auto record = [&numbers] { return PatternRecord{numbers[0], numbers[1], numbers[4]}; };
  if (!useRecordMemory_) {
    readRecordItems(numbers, kKeptNumbers);
    return record();
  }
  const FilePosition start = file_.position();
  // The rest of the line, read before from the same place, ends where it ended then.
  if (FilePosition end;
      recordMemory_.recallEnd(start, end) && file_.readNumberRun(numbers, kKeptNumbers)) {
    file_.seek(end);
    return record();
  }
  readRecordItems(numbers, kKeptNumbers);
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
  peakOnTheWay_.reset();
}

}  // namespace radview
