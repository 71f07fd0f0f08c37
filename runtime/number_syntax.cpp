// The number syntax of the listing and of typed answers, and its conversion to a 32-bit float
// or a 16-bit integer.
//
// Grammar (after blanks, tabs and LFs at the start):
//
//   number     = other-base | decimal
//   other-base = "&" ("H" | "h") [sign] hex-digits
//              | "&" ("O" | "o") [sign] oct-digits
//              | "&" [sign] oct-digits          (the character after "&" is the first one)
//              then, directly, an optional suffix
//   decimal    = [sign] mantissa [exponent], with blanks, tabs, CRs and LFs ignored anywhere
//   mantissa   = digits with at most one "."; a second "." ends the number
//   exponent   = ("E" | "e" | "D" | "d") [sign] digits; the letter alone means exponent 0
//   suffix     = "!" | "#" | "%" | "&"; after a decimal, blanks and line-end bytes may come first
//
// A sign that does not follow the exponent letter ends a decimal. Any part may be empty: a
// text without a digit is 0. What follows the number is left to the caller.
//
// Value of a decimal: the first 18 significant digits form a 64-bit significand; later digits
// only move the point. The significand times its power of ten is rounded once to the nearest
// double, and that double once more to the target (round to nearest, ties to even): the
// double rounding that the listings' values have always been read with.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "runtime/number_syntax.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

constexpr int kSignificandDigits = 18;
// Far beyond any exponent of a finite nonzero double, and small enough that adding the point
// shift of a long text cannot overflow.
constexpr std::int64_t kExponentCeiling = 1'000'000'000;

struct ScannedNumber {
  bool otherBase = false;
  bool negative = false;
  bool sawMantissaDigit = false;  // or, in another base, a digit of it
  bool whole = true;              // neither a point nor an exponent letter
  std::uint64_t significand = 0;
  int digits = 0;              // significant digits held in the significand
  std::int64_t exponent = 0;   // value = significand * 10^exponent
  std::int32_t baseValue = 0;  // other bases: the value, 16-bit reading already applied
  char suffix = 0;
  std::size_t end = 0;
};

bool isDecimalBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isSuffix(char c) {
  return c == '!' || c == '#' || c == '%' || c == '&';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int digitValue(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  }
  return value < base ? value : -1;
}

void scanOtherBase(std::string_view text, std::size_t i, ScannedNumber& number) {
  number.otherBase = true;
  ++i;  // the ampersand
  int base = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only the low 32 bits are a value; a number that needs more overflows rather than wrap.
  std::uint64_t magnitude = 0;
  for (int digit; i < text.size() && (digit = digitValue(text[i], base)) >= 0; ++i) {
    number.sawMantissaDigit = true;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (magnitude > 0xFFFF'FFFFu) raiseError(ErrorCode::Overflow);
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  if (i < text.size() && isSuffix(text[i])) number.suffix = text[i++];
  number.end = i;
  if ((bits >> 16) == 0 && number.suffix != '&') {
    number.baseValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  } else {
    number.baseValue = static_cast<std::int32_t>(bits);
  }
}

void scanDecimal(std::string_view text, std::size_t i, ScannedNumber& number) {
  auto skipBlanks = [&] {
    while (i < text.size() && isDecimalBlank(text[i])) ++i;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    number.end = ++i;
  }
  bool sawPoint = false;
  std::int64_t pointShift = 0;
  for (;;) {
    skipBlanks();
    if (i >= text.size()) break;
    const char c = text[i];
    if (isDigit(c)) {
      number.sawMantissaDigit = true;
      if (number.digits == 0 && c == '0') {
        if (sawPoint) --pointShift;
      } else if (number.digits < kSignificandDigits) {
        number.significand = number.significand * 10 + static_cast<std::uint64_t>(c - '0');
        ++number.digits;
        if (sawPoint) --pointShift;
      } else if (!sawPoint) {
        ++pointShift;
      }
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
      number.whole = false;
    } else {
      break;
    }
    number.end = ++i;
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    number.whole = false;
    number.end = ++i;
    skipBlanks();
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      number.end = ++i;
    }
    for (;;) {
      skipBlanks();
      if (i >= text.size() || !isDigit(text[i])) break;
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCeiling);
      number.end = ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  number.exponent = pointShift + exponent;
  std::size_t j = number.end;
  while (j < text.size() && isDecimalBlank(text[j])) ++j;
  if (j < text.size() && isSuffix(text[j])) {
    number.suffix = text[j];
    number.end = j + 1;
  }
}

ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber number;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  number.end = i;
  if (i < text.size() && text[i] == '&') {
    scanOtherBase(text, i, number);
  } else {
    scanDecimal(text, i, number);
  }
  return number;
}

// The significand times its power of ten, rounded once to the nearest double.
double decimalMagnitude(const ScannedNumber& number) {
  if (number.significand == 0) return 0.0;
  const std::int64_t exponent = number.exponent;
  // Both factors exact: one IEEE operation rounds correctly.
  if (number.significand < (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const double significand = static_cast<double>(number.significand);
    return exponent >= 0 ? significand * kExactPowersOfTen[static_cast<std::size_t>(exponent)]
                         : significand / kExactPowersOfTen[static_cast<std::size_t>(-exponent)];
  }
  // The magnitude lies in [10^(digits + exponent - 1), 10^(digits + exponent)).
  const std::int64_t magnitudeExponent = number.digits + exponent;
  if (magnitudeExponent > 400) raiseError(ErrorCode::Overflow);
  if (magnitudeExponent < -400) return 0.0;
  const std::string decimal = std::to_string(number.significand) + 'e' + std::to_string(exponent);
  double value = 0.0;
  const auto result = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitudeExponent > 0) raiseError(ErrorCode::Overflow);
    return 0.0;
  }
  return value;
}

// Whole numbers without point or exponent, when they fit 32 bits; their exact value.
bool exactWhole(const ScannedNumber& number, std::int64_t& value) {
  if (number.otherBase) {
    value = number.baseValue;
    return true;
  }
  if (!number.whole || number.exponent != 0) return false;
  value = static_cast<std::int64_t>(number.significand);
  if (number.negative) value = -value;
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// The checks every target shares; returns the number's value as a double.
double checkedValue(const ScannedNumber& number, std::int64_t& whole, bool& isWhole) {
  double value = 0.0;
  if (number.otherBase) {
    value = number.baseValue;
  } else {
    value = decimalMagnitude(number);
    if (std::fabs(value) >= std::numeric_limits<double>::max()) raiseError(ErrorCode::Overflow);
    // A text without a digit is a positive zero; a written zero keeps its sign.
    if (number.negative && number.sawMantissaDigit) value = -value;
  }
  isWhole = exactWhole(number, whole);
  if (number.suffix == '%' && !(isWhole && whole >= -32768 && whole <= 32767)) {
    raiseError(ErrorCode::TypeMismatch);
  }
  if (number.suffix == '&' && !isWhole) raiseError(ErrorCode::TypeMismatch);
  return value;
}

// "Beyond the largest float" means beyond what rounds to it: a double between FLT_MAX and the
// midpoint to the next power of two gives FLT_MAX; the midpoint itself would round (to even)
// to 2^128, which a float cannot hold, and raises Overflow like everything above it.
float toFloat(double value) {
  const float rounded = static_cast<float>(value);
  if (std::isinf(rounded)) raiseError(ErrorCode::Overflow);
  return rounded;
}

std::int16_t toInt16(double value, bool isWhole, std::int64_t whole) {
  // A whole number is taken as it is; anything else goes to the nearest whole number by the
  // default rounding, halves to the even neighbour.
  const double integral = isWhole ? static_cast<double>(whole) : std::nearbyint(value);
  if (!(integral >= -32768.0 && integral <= 32767.0)) raiseError(ErrorCode::Overflow);
  return static_cast<std::int16_t>(integral);
}

}  // namespace

std::optional<PlainDecimal> scanPlainDecimal(const char* text, std::size_t length) {
  // Each loop runs over one kind of character.
  const char* p = text;
  const char* const end = text + length;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const wholeStart = p;
  while (p != end && *p == '0') ++p;  // leading zeros are not significant digits
  std::uint64_t significand = 0;      // wraps only past kPlainDigits, where it is not used
  const char* significant = p;
  while (p != end && isDigit(*p))
    significand = significand * 10 + static_cast<unsigned>(*p++ - '0');
  bool anyDigit = p != wholeStart;
  std::size_t digits = static_cast<std::size_t>(p - significant);
  std::size_t fraction = 0;
  if (p != end && *p == '.') {
    const char* const fractionStart = ++p;
    if (digits == 0) {
      while (p != end && *p == '0') ++p;
    }
    significant = p;
    while (p != end && isDigit(*p)) {
      significand = significand * 10 + static_cast<unsigned>(*p++ - '0');
    }
    digits += static_cast<std::size_t>(p - significant);
    fraction = static_cast<std::size_t>(p - fractionStart);
    anyDigit = anyDigit || fraction > 0;
  }
  if (!anyDigit || digits > kPlainDigits || fraction > kPlainFraction) return std::nullopt;
  const float magnitude = plainDecimalToFloat(significand, fraction);
  return PlainDecimal{static_cast<std::size_t>(p - text), negative ? -magnitude : magnitude};
}

namespace {

// The common case: a plain decimal that is the whole text.
bool parsePlainDecimal(std::string_view text, float& value) {
  const std::optional<PlainDecimal> plain = scanPlainDecimal(text.data(), text.size());
  if (!plain || plain->stop != text.size()) return false;
  value = plain->value;
  return true;
}

}  // namespace

template <class T>
T parseNumber(std::string_view text, std::size_t* end) {
  if constexpr (std::is_same_v<T, float>) {
    float plain = 0.0f;
    if (parsePlainDecimal(text, plain)) {
      if (end != nullptr) *end = text.size();
      return plain;
    }
  }
  const ScannedNumber number = scanNumber(text);
  std::int64_t whole = 0;
  bool isWhole = false;
  const double value = checkedValue(number, whole, isWhole);
  T result{};
  if constexpr (std::is_same_v<T, float>) {
    result = toFloat(value);
  } else {
    result = toInt16(value, isWhole, whole);
  }
  if (end != nullptr) *end = number.end;
  return result;
}

template float parseNumber<float>(std::string_view, std::size_t*);
template std::int16_t parseNumber<std::int16_t>(std::string_view, std::size_t*);

bool isNumberField(std::string_view field) {
  if (const std::optional<PlainDecimal> plain = scanPlainDecimal(field.data(), field.size())) {
    if (plain->stop == field.size()) return true;
  }
  const ScannedNumber number = scanNumber(field);
  return number.sawMantissaDigit && number.end == field.size();
}

std::optional<float> parseNumberField(std::string_view field) {
  if (float plain = 0.0f; parsePlainDecimal(field, plain)) return plain;
  if (!isNumberField(field)) return std::nullopt;
  return parseNumber<float>(field);
}

}  // namespace radview
