// The shortcut of the number syntax that readers can take without building a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace radview {

// A plain decimal, [-]digits[.digits], with at most this many significant digits and digits
// after the point, has an exact significand and an exact power of ten as doubles.
inline constexpr std::size_t kPlainDigits = 15;
inline constexpr std::size_t kPlainFraction = 22;

struct PlainDecimal {
  std::size_t stop;  // index of the first byte after the number
  float value;       // exactly as parseNumber<float> gives it
};

// Scans a plain decimal from the start of `text`, up to the first byte that is neither a digit
// nor the first point. Nothing when there is no digit or when the digits are too many for the
// exact shortcut; the full syntax then decides. The value is significand / 10^fraction rounded
// once to a double, then to a float; a written zero with a minus sign gives a negative zero.
std::optional<PlainDecimal> scanPlainDecimal(const char* text, std::size_t length);

// significand / 10^fraction rounded once to a double and then to a float, for a significand
// of at most kPlainDigits digits and a fraction of at most kPlainFraction digits.
float plainDecimalToFloat(std::uint64_t significand, std::size_t fraction);

}  // namespace radview
