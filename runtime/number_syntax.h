// The number syntax of the listing and of typed answers, and a fast path for plain decimals
// that a reader can parse in place, without building a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace radview {

// Parses the number at the start of `text` (the grammar is in number_syntax.cpp); what follows
// it is ignored, and a text without digits is 0. T is float or std::int16_t. When `end` is not
// null it receives the index just past the number and its suffix, for callers that look at
// what follows. Throws Overflow and TypeMismatch.
template <class T>
T parseNumber(std::string_view text, std::size_t* end = nullptr);

extern template float parseNumber<float>(std::string_view, std::size_t*);
extern template std::int16_t parseNumber<std::int16_t>(std::string_view, std::size_t*);

// Returns whether `field` is one number of that syntax and nothing else: at least one digit
// (of the mantissa, or of another base), and no text after the number and its suffix. The
// value is not computed, so nothing is thrown.
bool isNumberField(std::string_view field);
// Returns the value of such a field as parseNumber<float> computes it, throwing what that
// throws; nothing for a field that is not one number.
std::optional<float> parseNumberField(std::string_view field);

// A plain decimal, [-]digits[.digits], with at most this many significant digits and digits
// after the point, has an exact significand and an exact power of ten as doubles.
inline constexpr std::size_t kPlainDigits = 15;
inline constexpr std::size_t kPlainFraction = 22;

struct PlainDecimal {
  std::size_t stop;  // index of the first byte after the number
  float value;       // exactly what parseNumber<float> returns
};

// Scans a plain decimal from the start of `text`, up to the first byte that is neither a digit
// nor the first point. Returns nothing when there is no digit or too many digits for the exact
// fast path; parseNumber then decides. The value is significand / 10^fraction rounded once to
// a double, then to a float; "-0" and "-0.00" are a negative zero.
std::optional<PlainDecimal> scanPlainDecimal(const char* text, std::size_t length);

// The powers of ten that are exact doubles.
inline constexpr std::array<double, 23> kExactPowersOfTen{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// The doubles nearest to 10^0 .. 10^-9. For a significand below kFloatSignificandLimit, the
// product with one of them rounds to the same float as the division by the exact power of ten.
inline constexpr std::array<double, 10> kInversePowersOfTen{
    1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9,
};
inline constexpr std::uint64_t kFloatSignificandLimit = std::uint64_t{1} << 24;

// significand / 10^fraction rounded once to a double and then to a float, for a significand
// of at most kPlainDigits digits and a fraction of at most kPlainFraction digits.
inline float plainDecimalToFloat(std::uint64_t significand, std::size_t fraction) {
  // A division costs more than the rest of a number's parse, so short numbers multiply by the
  // double nearest 10^-fraction instead. That product is never far enough from the quotient to
  // round to another float: the quotient of a significand below 2^24 is not within a double's
  // rounding error of a point halfway between two floats unless it lies on one, which a
  // number with a fraction cannot. The tests go through every such significand.
  if (significand < kFloatSignificandLimit && fraction < kInversePowersOfTen.size()) {
    return static_cast<float>(static_cast<double>(significand) * kInversePowersOfTen[fraction]);
  }
  return static_cast<float>(static_cast<double>(significand) / kExactPowersOfTen[fraction]);
}

}  // namespace radview
