/*
 * Reads the average power gain from a line of text, with the solid angle if the line also has it.
 * Without a readable gain there is no result; without a readable solid angle, that field alone
 * stays empty.
 */
#include "viewer/average_gain.h"

namespace radview {

namespace {

constexpr std::string_view kGainWords = "AVERAGE POWER GAIN";
constexpr std::string_view kSolidAngleWords = "SOLID ANGLE USED IN AVERAGING";

void skipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The number after "=" or ":" and blanks, and, when `parenthesised`, an opening parenthesis.
std::optional<ListedNumber> valueAfterSign(std::string_view text, bool parenthesised) {
  // The view is passed by value, so trimming it leaves the caller's line whole for the next
  // search.
  skipBlanks(text);
  if (text.empty() || (text.front() != '=' && text.front() != ':')) return std::nullopt;
  text.remove_prefix(1);
  skipBlanks(text);
  // The parenthesis is optional: "=(2.0" and "=2.0" both reach the number.
  if (parenthesised && !text.empty() && text.front() == '(') text.remove_prefix(1);
  return readListedNumber(text);
}

}  // namespace

std::optional<AverageGain> averageGainOfLine(std::string_view line) {
  skipBlanks(line);
  if (!line.starts_with(kGainWords)) return std::nullopt;
  line.remove_prefix(kGainWords.size());
  const std::optional<ListedNumber> gain = valueAfterSign(line, false);
  if (!gain) return std::nullopt;
  AverageGain average{*gain, std::nullopt};
  if (const std::size_t at = line.find(kSolidAngleWords); at != std::string_view::npos) {
    average.solidAngle = valueAfterSign(line.substr(at + kSolidAngleWords.size()), true);
  }
  return average;
}

}  // namespace radview
