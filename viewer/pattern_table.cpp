#include "viewer/pattern_table.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "runtime/number_syntax.h"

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

// Splits off the first fields of a line, up to five, separated by blanks and tabs, and returns
// how many there are.
std::size_t firstFields(std::string_view line, std::array<std::string_view, 5>& fields) {
  std::size_t count = 0;
  while (count < fields.size()) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    fields[count++] = line.substr(0, end);
    line.remove_prefix(end);
  }
  return count;
}

}  // namespace

PatternTable::PatternTable(TextFile& file, std::size_t indexCapacity)
    : file_(file), index_(indexCapacity) {}

void PatternTable::setGainColumn(GainColumn column) {
  gain_ = static_cast<std::size_t>(column);
  // Theta, phi, the column and the total, whose peak the counts keep whatever the column.
  keptNumbers_ = 0b10011u | (1u << gain_);
}

// The header line that names the columns: THETA, PHI, then the three gains.
void PatternTable::readGainNames(std::string_view line) {
  std::array<std::string_view, 5> words;
  std::size_t count = 0;
  while (count < words.size()) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) break;
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    words[count++] = line.substr(0, end);
    line.remove_prefix(end);
  }
  if (count < 5 || words[0] != "THETA" || words[1] != "PHI") return;
  for (std::size_t k = 0; k < 3; ++k) gainNames_[k] = std::string(words[k + 2]);
}

std::string_view PatternTable::gainName() const {
  return gainNames_[gain_ - 2];
}

std::string_view PatternTable::gainName(GainColumn column) const {
  return gainNames_[static_cast<std::size_t>(column) - 2];
}

void PatternTable::setRules(TableRules rules) {
  rules_ = rules;
  file_.setLimits(commandLine() ? kCommandLineLimits : kDialogueLimits);
}

std::optional<bool> PatternTable::searchHeading(HeadingSearchObserver* observer) {
  // The search looks at the item the last one left first: the line that ended a table may be
  // the next one's heading.
  if (observer != nullptr) observer->itemRead(lineStart_, line_);
  Heading heading = headingOf(line_);
  while (!file_.atEnd() && heading == Heading::None) {
    if (observer != nullptr) lineStart_ = file_.position();
    if (!readSearchedItem()) return std::nullopt;
    if (observer != nullptr) observer->itemRead(lineStart_, line_);
    // A text cut at the limit may hold anything after what was kept: it is no heading.
    heading = file_.textWasCut() ? Heading::None : headingOf(line_);
  }
  // For the command line a heading is a table, however soon the data ends after it.
  if (commandLine() ? heading == Heading::None : file_.atEnd()) return std::nullopt;
  return heading == Heading::Classic;
}

bool PatternTable::readSearchedItem() {
  if (!commandLine()) {
    line_.assign(file_.readStringView());
    return true;
  }
  try {
    line_.assign(file_.readStringView());
  } catch (const RuntimeError& error) {
    // Blanks up to the end of the data: no item, and no heading.
    if (error.code() != static_cast<std::int16_t>(ErrorCode::InputPastEndOfFile)) throw;
    line_.clear();
    return false;
  }
  return true;
}

std::optional<TableExtent> PatternTable::locatePatternTable(HeadingSearchObserver* observer) {
  if (collected_ != nullptr) collected_->clear();
  // What the index knows may be of another table or file.
  index_.restart(0);
  peakOnTheWay_.reset();
  countsOnTheWay_.reset();
  const std::optional<bool> classic = searchHeading(observer);
  if (!classic) return std::nullopt;
  gainNames_ = kUsualGainNames;
  readHeaderLines(*classic);
  TableExtent extent;
  extent.firstRecord = file_.position();
  index_.restart(extent.firstRecord);
  if (commandLine()) return scanRecordLines(extent);
  return scanTableItems(extent);
}

bool PatternTable::headingFollows(HeadingSearchObserver* observer) {
  return searchHeading(observer).has_value();
}

void PatternTable::readHeaderLines(bool classic) {
  const int lines = classic ? kClassicHeaderLines : kDashedHeaderLinesAtMost;
  for (int k = 0; k < lines; ++k) {
    // An interrupted run leaves a listing that ends here: a table without records.
    if (commandLine() && file_.atEnd()) return;
    line_ = file_.readLine();
    readGainNames(line_);
    if (!classic && isUnitsLine(line_)) return;
  }
}

std::optional<TableExtent> PatternTable::scanTableItems(TableExtent extent) {
  // The table ends at the first line that reads as an empty string item. The text stays valid
  // across the end test, so only the last one is copied.
  //
  // A plain data line (one that TextFile::readDataLine accepts) is consumed by a record read
  // exactly as by one string item, whose text is not empty. So while every line is plain, each
  // is read as a record instead, its start indexed and its gain compared: findPeakGain then
  // needs no second pass over the table.
  std::string_view text = line_;
  PeakOnTheWay onTheWay{
      .peak = 0.0f, .lastStart = extent.firstRecord, .valid = index_.capacity() > 0, .counter = {}};
  bool lastWasData = false;
  while (!file_.atEnd() && !text.empty()) {
    onTheWay.lastStart = file_.position();
    std::array<float, 5> numbers;
    lastWasData = onTheWay.valid && readDataRecord(onTheWay, numbers);
    if (!lastWasData) {
      text = file_.readStringView();
      // Not plain, and not the closing line: the peak search would read it as a record in a
      // way this scan does not follow, so the peak is searched for again.
      if (!text.empty()) onTheWay.valid = false;
    }
  }
  if (lastWasData) {
    // The data ended right after a data line: the scan's last string item is that line, and
    // line_ must hold it for the next heading search.
    file_.seek(onTheWay.lastStart);
    text = file_.readStringView();
  }
  if (text.data() != line_.data()) {
    line_.assign(text);
    lineStart_ = onTheWay.lastStart;
  }
  if (file_.atEnd()) return std::nullopt;
  extent.tableEnd = file_.position();
  // The peak search reads one more record at the closing line unless that line is no more than
  // its line end; only then is the peak found on the way the search's.
  if (onTheWay.valid && !hasRecord(extent, {0, onTheWay.lastStart})) {
    peakOnTheWay_ = KnownPeak{extent, onTheWay.lastStart, onTheWay.peak};
    countsOnTheWay_ = onTheWay.counter.counts();
  }
  return extent;
}

TableExtent PatternTable::scanRecordLines(TableExtent extent) {
  PeakOnTheWay onTheWay{
      .peak = 0.0f, .lastStart = extent.firstRecord, .valid = true, .counter = {}};
  FilePosition lineStart = extent.firstRecord;
  // Just after the line that ends the table, but no further than a closing CR LF line would
  // end: the walks' test of a record's start (hasRecord) then holds for every line before it,
  // whatever that line holds. At the end of the data, where such a line would end.
  FilePosition end = 0;
  for (;;) {
    lineStart = file_.position();
    onTheWay.lastStart = lineStart;
    if (file_.atEnd()) break;
    try {
      std::array<float, 5> numbers;
      if (!readDataRecord(onTheWay, numbers)) {
        if (!recordOfLine(file_.readLineView(), numbers, true)) {
          end = std::min(file_.position(), lineStart + 2);
          // Left to the heading search, which reads it again as its first item.
          file_.seek(lineStart);
          break;
        }
        index_.extend(file_.position());
        onTheWay.counter.add(numbers[0], numbers[1], numbers[gain_], numbers[kTotal]);
      }
      if (collected_ != nullptr) collected_->push_back({numbers[0], numbers[1], numbers[gain_]});
    } catch (const RuntimeError& error) {
      throw ListingFault(error, lineStart);
    }
  }
  line_.clear();
  lineStart_ = lineStart;
  extent.tableEnd = end != 0 ? end : lineStart + 2;
  countsOnTheWay_ = onTheWay.counter.counts();
  return extent;
}

bool PatternTable::readDataRecord(PeakOnTheWay& onTheWay, std::array<float, 5>& numbers) {
  if (!file_.readDataLine(numbers, keptNumbers_, lineRest())) return false;
  const FilePosition end = file_.position();
  // The scan reads the whole line as one string item, which raises at kLongestDataLine
  // characters; a record read takes it in six items and would not. Left to the string read.
  if (end - onTheWay.lastStart >= kLongestDataLine) {
    file_.seek(onTheWay.lastStart);
    return false;
  }
  index_.extend(end);
  const float gain = numbers[gain_];
  if (gain > onTheWay.peak) onTheWay.peak = gain;
  onTheWay.counter.add(numbers[0], numbers[1], gain, numbers[kTotal]);
  return true;
}

float PatternTable::findPeakGain(const TableExtent& extent) {
  if (const std::optional<KnownPeak> known = std::exchange(peakOnTheWay_, std::nullopt);
      known && known->extent == extent) {
    file_.seek(known->after);
    return known->peak;
  }
  RecordStart at = firstRecord(extent);
  seek(at);
  // Never below 0 dB, so that a pattern of negative gains still has a sensible scale.
  float peak = 0.0f;
  // A table without data lines has no gains: reading a record there would take its numbers
  // from the closing line and the text after it (a wrong caption), or fail at the end of the
  // file.
  if (!hasRecord(extent, at)) return peak;
  do {
    const PatternRecord record = readRecord(at, at);
    if (record.totalGain > peak) peak = record.totalGain;
  } while (hasRecord(extent, at));
  return peak;
}

bool PatternTable::hasMoreRecords(const TableExtent& extent) {
  return hasRecord(extent, {0, file_.position()});
}

// Theta, phi, vertical, horizontal and total gain; the two gains of the polarisations are read
// past.
PatternRecord PatternTable::readRecord() {
  std::array<float, 5> numbers;
  readRecordItems(numbers, keptNumbers_);
  return {numbers[0], numbers[1], numbers[gain_]};
}

bool PatternTable::recordOfLine(std::string_view line, std::span<float, 5> numbers, bool parsed) {
  std::array<std::string_view, 5> fields;
  const std::size_t count = firstFields(line, fields);
  std::size_t leading = 0;
  while (leading < count && isNumberField(fields[leading])) ++leading;
  // A line cut at the limit whose kept part reads as a record's start is a record too long.
  if (file_.textWasCut() && count > 0 && leading == count) {
    raiseError(ErrorCode::IllegalFunctionCall);
  }
  if (leading < fields.size()) return false;
  if (parsed) {
    for (std::size_t k = 0; k < fields.size(); ++k) numbers[k] = *parseNumberField(fields[k]);
  }
  return true;
}

void PatternTable::readRecordItems(std::span<float, 5> numbers, std::uint32_t kept) {
  // The rest of the line (polarisation, fields) has to be consumed to stay on line boundaries.
  if (file_.readDataLine(numbers, kept, lineRest())) return;
  if (commandLine()) {
    // Every line the reads reach was found to be a record when the table was located; one that
    // is not now (the file changed) reads as zeros.
    if (!recordOfLine(file_.readLineView(), numbers, true)) {
      std::fill(numbers.begin(), numbers.end(), 0.0f);
    }
    return;
  }
  if (!file_.readNumberRun(numbers, kept)) {
    for (float& number : numbers) number = file_.readNumber();
  }
  file_.readStringView();
}

void PatternTable::skipRecords(std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    // Once the data has ended the remaining reads would consume nothing: stop instead of
    // testing up to 32767 times.
    if (file_.atEnd() || !skipRecordItems()) return;
  }
}

bool PatternTable::skipRecordItems() {
  // Each item is read only if the data has not ended. No guard can fail on a plain data line,
  // which the fast path reads whole. The values are not needed, but asking for the same ones as
  // a record read lets skips and reads share the number scanner's cached line layouts (with
  // another mask, a skip between reads misses that cache every time, and the vertical walk
  // with the index off took more than twice as long).
  std::array<float, 5> numbers;
  if (file_.readDataLine(numbers, keptNumbers_, lineRest())) return true;
  if (commandLine()) {
    const FilePosition lineStart = file_.position();
    if (recordOfLine(file_.readLineView(), numbers, false)) return true;
    file_.seek(lineStart);
    return false;
  }
  if (!file_.readNumberRun(numbers, keptNumbers_)) {
    for (int k = 0; k < 5; ++k) {
      if (!file_.atEnd()) file_.readNumber();
    }
  }
  if (!file_.atEnd()) file_.readStringView();
  return true;
}

RecordStart PatternTable::firstRecord(const TableExtent& extent) {
  if (index_.first().position != extent.firstRecord) index_.restart(extent.firstRecord);
  return index_.first();
}

PatternRecord PatternTable::readRecord(RecordStart at, RecordStart& next) {
  if (file_.position() != at.position) file_.seek(at.position);
  std::array<float, 5> numbers;
  // A record whose end is known was read through before: its items were all there, so its
  // numbers and a seek to its end are what reading it whole would give.
  if (RecordStart end;
      index_.find(at.number + 1, end) && file_.readNumberRun(numbers, keptNumbers_)) {
    file_.seek(end.position);
    next = end;
  } else {
    readRecordItems(numbers, keptNumbers_);
    next = {at.number + 1, file_.position()};
    index_.note(next.number, next.position);
  }
  return {numbers[0], numbers[1], numbers[gain_]};
}

RecordStart PatternTable::skipByReading(RecordStart from, RecordNumber to) {
  // Reading on from the last known start costs the fewest reads; below it, from `from`, whose
  // records were all read through before and raise nothing.
  const RecordStart last = index_.last();
  if (index_.capacity() > 0 && to > last.number) return readOn(last, to, true);
  return readOn(from, to, false);
}

RecordStart PatternTable::readOn(RecordStart from, RecordNumber to, bool extending) {
  file_.seek(from.position);
  RecordNumber k = from.number;
  while (k < to) {
    // The end of the data, or by the command line's rule the end of the records.
    if (file_.atEnd() || !skipRecordItems()) {
      if (extending) index_.markEnd();
      return {k, file_.position()};
    }
    ++recordsReadOn_;
    ++k;
    if (extending) index_.extend(file_.position());
  }
  const RecordStart end{to, file_.position()};
  if (!extending) index_.note(end.number, end.position);
  return end;
}

}  // namespace radview
