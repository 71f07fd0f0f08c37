/*
 * Consumes the line from left to right: the word, a separator, the number and the unit, trimming
 * blanks between them. The first piece that does not fit gives an empty result.
 */
#include "viewer/frequency_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace radview {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Only `text` is folded to upper case, so `word` must be given in capitals.
bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Without the cast, a negative char would be undefined behaviour in toupper.
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<double> frequencyOfLine(std::string_view line) {
  std::string_view text = trimmed(line);
  constexpr std::string_view kWord = "FREQUENCY";
  if (!startsWithWord(text, kWord)) return std::nullopt;
  text = trimmed(text.substr(kWord.size()));
  if (text.empty() || (text.front() != '=' && text.front() != ':')) return std::nullopt;
  text = trimmed(text.substr(1));
  double megahertz = 0;
  // from_chars also accepts "nan" and "inf"; the negated comparison below refuses both.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megahertz);
  // The captions and figures print it as a 32-bit float, so a value beyond one is refused.
  if (error != std::errc{} || !(std::fabs(megahertz) <= std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  text = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
  // The length check refuses trailing text, which the prefix test alone would let through.
  if (text.size() != 3 || !startsWithWord(text, "MHZ")) return std::nullopt;
  return megahertz;
}

}  // namespace radview
