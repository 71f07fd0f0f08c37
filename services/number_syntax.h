// The shortcut of the number syntax that readers can take without building a text.
#pragma once

#include <cstdint>

namespace radview {

// A plain decimal, [-]digits[.digits], with at most this many significant digits and digits
// after the point, has an exact significand and an exact power of ten as doubles.
inline constexpr int kPlainDigits = 15;
inline constexpr int kPlainFraction = 22;

// Its value exactly as parseNumber<float> gives it: significand / 10^fraction rounded once to
// a double, then to a float; a negative zero when a written zero carries a minus sign.
float plainDecimal(std::uint64_t significand, int fraction, bool negative);

}  // namespace radview
