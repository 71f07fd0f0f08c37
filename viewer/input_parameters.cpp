/*
 * Turns the rows of one section into the sources of the current block. begin must come before a
 * table's lines, since it resets the state that readLine uses to tell header lines from the end of
 * the rows. The result of readLine says whether the section goes on.
 */
#include "viewer/input_parameters.h"

#include <array>
#include <cstdint>
#include <limits>

namespace radview {

namespace {

// A whole number of digits only after any blanks, removed from `text`.
std::optional<std::int32_t> readWhole(std::string_view& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::size_t first = at;
  std::int64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however long the run of
    // digits is.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    ++at;
  }
  if (at == first) return std::nullopt;
  text.remove_prefix(at);
  return static_cast<std::int32_t>(value);
}

}  // namespace

// `line` is a copy of the caller's view, so the reads can shorten it and a refused row leaves the
// caller's line whole.
std::optional<SourceFeed> sourceOfRow(std::string_view line) {
  SourceFeed source;
  const std::optional<std::int32_t> tag = readWhole(line);
  if (!tag) return std::nullopt;
  const std::optional<std::int32_t> segment = readWhole(line);
  if (!segment) return std::nullopt;
  source.tag = *tag;
  source.segment = *segment;
  // The pointers stand in the printed column order, which the loop relies on.
  const std::array<ListedNumber*, 9> values{
      &source.voltageReal,      &source.voltageImaginary, &source.currentReal,
      &source.currentImaginary, &source.resistance,       &source.reactance,
      &source.conductance,      &source.susceptance,      &source.power,
  };
  for (ListedNumber* value : values) {
    const std::optional<ListedNumber> number = readListedNumber(line);
    if (!number) return std::nullopt;
    *value = *number;
  }
  return source;
}

void InputParametersReader::begin(FrequencyBlock& block) {
  // A second table of the same block replaces the first.
  block.sources.clear();
  headerLines_ = 0;
  rowsStarted_ = false;
}

bool InputParametersReader::readLine(std::string_view line, FrequencyBlock& block) {
  if (std::optional<SourceFeed> source = sourceOfRow(line)) {
    // Rows past the limit are dropped but still return true, so the section stays open.
    if (block.sources.size() < kMostSources) block.sources.push_back(*source);
    rowsStarted_ = true;
    return true;
  }
  // The count moves only before the first row, and blank lines passed in count too: five such
  // lines keep the section open and the sixth ends it.
  return !rowsStarted_ && ++headerLines_ < kHeaderLines;
}

}  // namespace radview
