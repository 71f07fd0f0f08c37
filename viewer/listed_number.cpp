#include "viewer/listed_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace radview {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<ListedNumber> readListedNumber(std::string_view& text) {
  std::string_view rest = text;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // The mantissa: a sign, digits, a point and digits, at least one digit in all.
  std::string number;
  std::size_t at = 0;
  if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) {
    if (rest[at] == '-') number += '-';
    ++at;
  }
  int allDigits = 0;
  int significant = 0;
  bool pointSeen = false;
  for (; at < rest.size(); ++at) {
    const char c = rest[at];
    if (isDigit(c)) {
      ++allDigits;
      if (significant > 0 || c != '0') ++significant;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      break;
    }
    number += c;
  }
  if (allDigits == 0) return std::nullopt;
  // The exponent: E or D, a sign and digits; without digits the letter is not part of it.
  if (at < rest.size() &&
      (rest[at] == 'E' || rest[at] == 'e' || rest[at] == 'D' || rest[at] == 'd')) {
    std::size_t end = at + 1;
    std::string exponent = "e";
    if (end < rest.size() && (rest[end] == '+' || rest[end] == '-')) exponent += rest[end++];
    const std::size_t digitsFrom = end;
    while (end < rest.size() && isDigit(rest[end])) exponent += rest[end++];
    if (end > digitsFrom) {
      number += exponent;
      at = end;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  text = rest.substr(at);
  return ListedNumber{value, std::max(significant > 0 ? significant : allDigits, 1)};
}

std::string listedText(const ListedNumber& number) {
  char text[64];
  std::snprintf(text, sizeof text, "%#.*g", number.digits, number.value);
  std::string shown = text;
  // "%#g" keeps a point even where no decimal follows it ("100." for three digits).
  if (shown.back() == '.') shown.pop_back();
  if (shown.front() == '-' && shown.find_first_of("123456789") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

}  // namespace radview
