/*
 * Sorts each line by its first visible character: headings, frequency lines and average-gain lines
 * are handled here, and the rest goes to the reader of the open section. section_ points to that
 * reader, and a false result from it closes the section. A frequency line reports the block before
 * it and starts a new one. The last block is reported by finish, which therefore has to follow the
 * last line.
 */
#include "viewer/listing_sections.h"

#include "viewer/average_gain.h"
#include "viewer/frequency_line.h"

namespace radview {

namespace {

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool isRule(char c) {
  return c == '-' || c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::string_view> headingTitle(std::string_view line) {
  std::string_view text = withoutBlanks(line);
  if (text.size() < 3 || text.front() != '-' || text.back() != '-') return std::nullopt;
  while (!text.empty() && isRule(text.front())) text.remove_prefix(1);
  while (!text.empty() && isRule(text.back())) text.remove_suffix(1);
  // A line of dashes alone has nothing left here and is no heading.
  if (text.empty()) return std::nullopt;
  return text;
}

void ListingSections::readLine(FilePosition start, std::string_view line) {
  if (lastStart_ && start <= *lastStart_) return;
  lastStart_ = start;
  // A CR LF line end may reach here whole.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    // Blank lines are passed on too, so that a reader can count them or end its section on one.
    if (section_ != nullptr && !section_->readLine(line, block_)) section_ = nullptr;
    return;
  }
  // The first character only picks which test to run; a row starting with a minus sign fails the
  // heading test and still reaches the reader below.
  switch (line[first]) {
    case '-':
      if (const std::optional<std::string_view> title = headingTitle(line)) {
        // Closing the section before the search lets an unknown title end it.
        section_ = nullptr;
        for (const auto& [known, reader] : readers_) {
          if (*title == known) section_ = reader;
        }
        if (section_ != nullptr) section_->begin(block_);
        return;
      }
      break;
    case 'F':
      if (const std::optional<double> megahertz = frequencyOfLine(line)) {
        startBlock(*megahertz);
        return;
      }
      break;
    case 'A':
      if (const std::optional<AverageGain> average = averageGainOfLine(line)) {
        section_ = nullptr;
        if (observer_ != nullptr) observer_->averageGainRead(block_, *average);
        return;
      }
      break;
    default:
      break;
  }
  if (section_ != nullptr && !section_->readLine(line, block_)) section_ = nullptr;
}

void ListingSections::startBlock(double frequencyMHz) {
  // The part before the first FREQUENCY line is no block of its own.
  if (block_.number > 0 && observer_ != nullptr) observer_->blockEnded(block_);
  // The number is taken before the reset below, which would set it back to 0.
  const std::int32_t number = block_.number + 1;
  block_ = FrequencyBlock{};
  block_.number = number;
  block_.frequencyMHz = frequencyMHz;
  section_ = nullptr;
}

void ListingSections::finish() {
  // A second call does nothing, so the last block is not reported twice.
  if (finished_) return;
  finished_ = true;
  section_ = nullptr;
  if (block_.number > 0 && observer_ != nullptr) observer_->blockEnded(block_);
}

}  // namespace radview
