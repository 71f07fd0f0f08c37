// A number as the listing prints it: its value and the significant digits it was printed with,
// so that it can be written again in the listing's own precision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace radview {

struct ListedNumber {
  double value = 0;
  // The digits of the mantissa from the first non-zero one (all of them for a zero), at least 1.
  int digits = 1;
  friend bool operator==(const ListedNumber&, const ListedNumber&) = default;
};

// Reads the number at the start of `text` after any blanks, in the engines' forms (100.00,
// -5.99592E+01, +4.0000, 1.2D-03), and removes it from `text`. Numbers printed against each
// other, as the classic engines' fixed columns leave them (6.06659E+00-5.99592E+01), read as
// two. Returns nothing, and leaves `text` as it was, when no number starts there or the number
// is beyond a double.
std::optional<ListedNumber> readListedNumber(std::string_view& text);

// Returns the number with its significant digits, in plain notation where %g chooses it and in
// exponent notation otherwise (43.054, 0.011403, 1.0686e-06), and never as "-0".
std::string listedText(const ListedNumber& number);

}  // namespace radview
