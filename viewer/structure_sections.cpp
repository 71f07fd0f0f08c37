/*
 * Turns lines of the listing's tables into wires, segments, patches, currents and ground data.
 * Each row function gives a result only when the line fits its table's shape, so a reader can try
 * it on any line and take a miss as something other than a row. The segment, patch and current
 * readers share the line handling of StructureRowsReader and supply only takeRow and clear. Wires,
 * segments and patches go into the structure the readers refer to, currents and ground into the
 * block passed in. A section's begin has to run before its first readLine.
 */
#include "viewer/structure_sections.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace radview {

namespace {

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The numbers of a line made of numbers only, at most N of them; returns how many, or nothing
// when anything else is on the line or it has more than N.
template <std::size_t N>
std::optional<std::size_t> numbersOf(std::string_view line, std::array<double, N>& numbers) {
  // readListedNumber moves `line` past what it read, which is what ends the loop. A blank line
  // gives 0 rather than nothing, so callers compare the count with the number of columns they
  // need.
  std::size_t count = 0;
  while (!blank(line)) {
    // Checked before reading, so that one number too many rejects the line instead of being
    // written past the array.
    if (count == N) return std::nullopt;
    const std::optional<ListedNumber> number = readListedNumber(line);
    if (!number) return std::nullopt;
    numbers[count++] = number->value;
  }
  return count;
}

std::optional<std::int32_t> wholeOf(double value) {
  // The first test also turns away NaN, which is unequal to itself, and the second infinity and
  // values too large for the cast, whose result would be undefined.
  if (value != std::floor(value) || std::fabs(value) > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The last `count` blank-separated words of a line, first to last.
template <std::size_t N>
bool lastWords(std::string_view line, std::array<std::string_view, N>& words) {
  std::size_t end = line.size();
  // Works backwards from the end of the line, filling the last place first, so whatever stands
  // before the wanted words is never looked at.
  for (std::size_t k = N; k-- > 0;) {
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) {
      --end;
    }
    std::size_t start = end;
    while (start > 0 && line[start - 1] != ' ' && line[start - 1] != '\t') --start;
    // The line ran out before all N words were found; the places already filled are of no use to
    // the caller.
    if (start == end) return false;
    words[k] = line.substr(start, end - start);
    end = start;
  }
  return true;
}

std::optional<double> wordNumber(std::string_view word) {
  const std::optional<ListedNumber> number = readListedNumber(word);
  // The number has to use up the whole word: a number followed by letters, or two numbers run
  // together, is refused.
  if (!number || !blank(word)) return std::nullopt;
  return number->value;
}

// The number after the first ':' or '=' that follows `name` in the line.
std::optional<ListedNumber> valueAfter(std::string_view line, std::string_view name) {
  const std::size_t at = line.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t sign = line.find_first_of(":=", at + name.size());
  if (sign == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(sign + 1);
  return readListedNumber(rest);
}

}  // namespace

std::optional<StructureWire> wireOfRow(std::string_view line) {
  // The wire's number, then anything, then the radius and the four counts: segments, first and
  // last segment, tag.
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t afterNumber = line.find_first_of(" \t", first);
  if (afterNumber == std::string_view::npos) return std::nullopt;
  const std::optional<double> number = wordNumber(line.substr(first, afterNumber - first));
  if (!number || !wholeOf(*number)) return std::nullopt;
  std::array<std::string_view, 5> words;
  // The search starts after the wire's number, so that number can't be taken for one of the five
  // words on a short line.
  if (!lastWords(line.substr(afterNumber), words)) return std::nullopt;
  std::array<double, 5> values{};
  for (std::size_t k = 0; k < words.size(); ++k) {
    // The counts are printed as whole numbers, digits only.
    if (k > 0 && words[k].find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    const std::optional<double> value = wordNumber(words[k]);
    if (!value) return std::nullopt;
    values[k] = *value;
  }
  // Digits alone may still spell a number beyond 32 bits, so each count is checked again here.
  const std::optional<std::int32_t> segments = wholeOf(values[1]);
  const std::optional<std::int32_t> firstSegment = wholeOf(values[2]);
  const std::optional<std::int32_t> lastSegment = wholeOf(values[3]);
  const std::optional<std::int32_t> tag = wholeOf(values[4]);
  // The counts must agree with each other: 21 segments numbered 1 to 21 pass, while 20 for the
  // same span do not. This keeps other lines that end in five numbers from passing as wires.
  if (!segments || !firstSegment || !lastSegment || !tag || *segments < 1 ||
      *lastSegment - *firstSegment + 1 != *segments) {
    return std::nullopt;
  }
  return StructureWire{*wholeOf(*number), *tag, values[0], *segments, *firstSegment, *lastSegment};
}

std::optional<StructureSegment> segmentOfRow(std::string_view line) {
  std::array<double, 12> n{};
  // Both an empty result and a shorter count differ from the size, so one comparison covers text
  // on the line and missing columns.
  if (numbersOf(line, n) != n.size()) return std::nullopt;
  const std::optional<std::int32_t> number = wholeOf(n[0]);
  const std::optional<std::int32_t> before = wholeOf(n[8]);
  const std::optional<std::int32_t> self = wholeOf(n[9]);
  const std::optional<std::int32_t> after = wholeOf(n[10]);
  const std::optional<std::int32_t> tag = wholeOf(n[11]);
  // The middle connection column has to repeat the segment's own number. It serves only as this
  // check and isn't stored.
  if (!number || !before || !self || !after || !tag || *self != *number) return std::nullopt;
  return StructureSegment{*number, {n[1], n[2], n[3]}, n[4], n[5], n[6], n[7], *before, *after,
                          *tag};
}

std::optional<StructurePatch> patchOfRow(std::string_view line) {
  std::array<double, 14> n{};
  if (numbersOf(line, n) != n.size()) return std::nullopt;
  const std::optional<std::int32_t> number = wholeOf(n[0]);
  if (!number) return std::nullopt;
  return StructurePatch{*number, {n[1], n[2], n[3]},  {n[4], n[5], n[6]},
                        n[7],    {n[8], n[9], n[10]}, {n[11], n[12], n[13]}};
}

std::optional<SegmentCurrent> currentOfRow(std::string_view line) {
  std::array<double, 10> n{};
  if (numbersOf(line, n) != n.size()) return std::nullopt;
  const std::optional<std::int32_t> segment = wholeOf(n[0]);
  const std::optional<std::int32_t> tag = wholeOf(n[1]);
  if (!segment || !tag) return std::nullopt;
  // Columns 2 to 7 must be present as numbers but are dropped; only the magnitude and phase are
  // kept.
  return SegmentCurrent{*segment, *tag, n[8], n[9]};
}

void WireTableReader::begin(FrequencyBlock&) {
  // Replaces the whole structure, segments and patches included, so those tables have to be read
  // after the wire table they belong to.
  structure_ = AntennaStructure{};
}

bool WireTableReader::readLine(std::string_view line, FrequencyBlock&) {
  if (std::optional<StructureWire> wire = wireOfRow(line)) {
    if (structure_.wires.size() < kMostStructureRows) structure_.wires.push_back(*wire);
  }
  return true;
}

void StructureRowsReader::begin(FrequencyBlock& block) {
  // A second table of the same kind replaces the first.
  clear(block);
  headerLines_ = 0;
  rowsStarted_ = false;
}

bool StructureRowsReader::readLine(std::string_view line, FrequencyBlock& block) {
  // Rows are tried before anything else, so a table may start without any header lines.
  if (takeRow(line, block)) {
    rowsStarted_ = true;
    return true;
  }
  if (blank(line)) return true;
  // Before the first row, eleven lines that are neither rows nor blank are let through and the
  // twelfth ends the section. Blank lines don't count.
  return !rowsStarted_ && ++headerLines_ < kHeaderLines;
}

bool SegmentationReader::takeRow(std::string_view line, FrequencyBlock&) {
  const std::optional<StructureSegment> segment = segmentOfRow(line);
  if (!segment) return false;
  // A row beyond the limit is dropped but still reported as a row; otherwise it would end the
  // section.
  if (structure_.segments.size() < kMostStructureRows) structure_.segments.push_back(*segment);
  return true;
}

void SegmentationReader::clear(FrequencyBlock&) {
  // Only this table's rows go; the wires and patches read into the same structure stay.
  structure_.segments.clear();
}

bool PatchDataReader::takeRow(std::string_view line, FrequencyBlock&) {
  const std::optional<StructurePatch> patch = patchOfRow(line);
  if (!patch) return false;
  if (structure_.patches.size() < kMostStructureRows) structure_.patches.push_back(*patch);
  return true;
}

void PatchDataReader::clear(FrequencyBlock&) {
  structure_.patches.clear();
}

bool CurrentsReader::takeRow(std::string_view line, FrequencyBlock& block) {
  const std::optional<SegmentCurrent> current = currentOfRow(line);
  if (!current) return false;
  if (block.currents.size() < kMostStructureRows) block.currents.push_back(*current);
  return true;
}

void CurrentsReader::clear(FrequencyBlock& block) {
  block.currents.clear();
}

void EnvironmentReader::begin(FrequencyBlock& block) {
  // Starts afresh, so that the keep-the-first rule in readLine doesn't hold on to values from an
  // earlier section of this block.
  block.ground = Ground{};
}

bool EnvironmentReader::readLine(std::string_view line, FrequencyBlock& block) {
  // begin has filled block.ground. A FREE SPACE line matches none of the tests below and leaves
  // the kind at its default. Lines with COMPLEX are passed over, even if they also contain
  // DIELECTRIC CONST.
  Ground& ground = *block.ground;
  if (line.find("PERFECT GROUND") != std::string_view::npos) {
    ground.kind = Ground::Kind::Perfect;
  } else if (line.find("FINITE GROUND") != std::string_view::npos) {
    ground.kind = Ground::Kind::Finite;
  } else if (line.find("COMPLEX") == std::string_view::npos) {
    // The first medium's: a second one (a cliff) follows it.
    if (std::optional<ListedNumber> value = valueAfter(line, "DIELECTRIC CONST")) {
      if (!ground.permittivity) ground.permittivity = *value;
    } else if (std::optional<ListedNumber> conductivity = valueAfter(line, "CONDUCTIVITY")) {
      if (!ground.conductivity) ground.conductivity = *conductivity;
    }
  }
  return true;
}

}  // namespace radview
