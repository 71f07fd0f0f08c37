#include "runtime/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace radview {
namespace {

constexpr int kSignificantDigits = 7;
constexpr int kMaxPlainDigits = 7;  // before the point, and after it

// A float's exact decimal value has at most 112 significant digits (a subnormal's 2^-149
// needs 105 of them), so scientific notation with 111 digits after the point holds it whole
// and the rounding done by to_chars itself never touches a digit we look at.
constexpr int kExactFractionDigits = 111;

// The magnitude as 0.digits × 10^pointPlace, digits without leading zeros.
struct Decimal {
  std::string digits;
  int pointPlace = 0;
};

Decimal exactDecimal(double magnitude) {
  char buffer[kExactFractionDigits + 16];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kExactFractionDigits);
  // The buffer is sized for the longest possible result.
  if (error != std::errc()) std::abort();
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  Decimal decimal;
  decimal.digits.reserve(kExactFractionDigits + 1);
  decimal.digits += text[0];
  decimal.digits.append(text.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  decimal.pointPlace = exponent + 1;
  return decimal;
}

// Seven significant digits: the eighth decides, five or more rounds up, carrying through 9s.
void roundToSignificantDigits(Decimal& decimal) {
  if (static_cast<int>(decimal.digits.size()) <= kSignificantDigits) return;
  const bool roundUp = decimal.digits[kSignificantDigits] >= '5';
  decimal.digits.resize(kSignificantDigits);
  if (!roundUp) return;
  int place = kSignificantDigits - 1;
  while (place >= 0 && decimal.digits[place] == '9') {
    decimal.digits[place] = '0';
    --place;
  }
  if (place >= 0) {
    ++decimal.digits[place];
  } else {
    // 9999999 became 0000000: the significand is 1 one place higher.
    decimal.digits[0] = '1';
    ++decimal.pointPlace;
  }
}

void dropTrailingZeros(Decimal& decimal) {
  const std::size_t last = decimal.digits.find_last_not_of('0');
  decimal.digits.resize(last == std::string::npos ? 1 : last + 1);
}

void appendPlain(std::string& out, const Decimal& decimal) {
  const int n = static_cast<int>(decimal.digits.size());
  const int k = decimal.pointPlace;
  if (k >= n) {
    out += decimal.digits;
    out.append(static_cast<std::size_t>(k - n), '0');
  } else if (k > 0) {
    out.append(decimal.digits, 0, static_cast<std::size_t>(k));
    out += '.';
    out.append(decimal.digits, static_cast<std::size_t>(k));
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-k), '0');
    out += decimal.digits;
  }
}

void appendExponent(std::string& out, const Decimal& decimal) {
  out += decimal.digits[0];
  if (decimal.digits.size() > 1) {
    out += '.';
    out.append(decimal.digits, 1);
  }
  const int exponent = decimal.pointPlace - 1;
  out += 'E';
  out += exponent >= 0 ? '+' : '-';
  const int magnitude = std::abs(exponent);
  out += static_cast<char>('0' + magnitude / 10);
  out += static_cast<char>('0' + magnitude % 10);
}

}  // namespace

std::string formatNumber(float value) {
  std::string out(1, std::signbit(value) && value != 0 ? '-' : ' ');
  if (std::isnan(value)) return std::string(" NaN");
  if (std::isinf(value)) return out + "Inf";
  if (value == 0) return out + '0';

  Decimal decimal = exactDecimal(std::fabs(static_cast<double>(value)));
  roundToSignificantDigits(decimal);
  dropTrailingZeros(decimal);
  const int n = static_cast<int>(decimal.digits.size());
  const int k = decimal.pointPlace;
  if (k <= kMaxPlainDigits && n - k <= kMaxPlainDigits) {
    appendPlain(out, decimal);
  } else {
    appendExponent(out, decimal);
  }
  return out;
}

std::string fixedDecimals(double value, int decimals) {
  // Room for the largest double's 309 digits, the point and the decimals asked for.
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                          std::min(decimals, 60));
  if (error != std::errc{}) return "?";  // cannot happen: the buffer holds any double
  std::string_view shown(text, static_cast<std::size_t>(end - text));
  if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string_view::npos) {
    shown.remove_prefix(1);
  }
  return std::string(shown);
}

}  // namespace radview
