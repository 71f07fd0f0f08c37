#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace radview {
namespace {

std::string printedForm(float value) {
  return formatNumber(value) + ' ';
}

TEST(FormatNumberTest, PrintedFormsOfTheAwkwardCases) {
  struct Row {
    float value;
    const char* printed;
  };
  const Row rows[] = {
      // Zero of either sign.
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      // Whole numbers, the view azimuth among them.
      {5.0f, " 5 "},
      {355.0f, " 355 "},
      {360.0f, " 360 "},
      {1234567.0f, " 1234567 "},
      {1000000.0f, " 1000000 "},
      // The point inside the digits; the exact value is rounded, not the typed text.
      {2.15f, " 2.15 "},
      {12.5f, " 12.5 "},
      {-1.24f, "-1.24 "},
      {-999.99f, "-999.99 "},
      {3.1415927f, " 3.141593 "},
      {123456.7f, " 123456.7 "},
      // Below 1: no 0 before the point.
      {-0.83f, "-.83 "},
      {0.5f, " .5 "},
      {0.1f, " .1 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {0.1234567f, " .1234567 "},
      {0.000123f, " .000123 "},
      {0.0000001f, " .0000001 "},
      // Eight digits before or after the point: exponent notation.
      {1234567.8f, " 1234568 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {0.01234567f, " 1.234567E-02 "},
      {0.00001234f, " 1.234E-05 "},
      {0.00000015f, " 1.5E-07 "},
      {0.00000001f, " 1E-08 "},
      // An exact half in the 8th digit goes up.
      {16777215.0f, " 1.677722E+07 "},
      // The notation is chosen after the rounding, which may carry into a new digit.
      {65535.996f, " 65536 "},
      {1e11f, " 1E+11 "},
      {9999999.0f, " 9999999 "},
      {99999999.0f, " 1E+08 "},
      {-0.99999999f, "-1 "},
      // The ends of the range.
      {3.4e38f, " 3.4E+38 "},
      {FLT_MAX, " 3.402823E+38 "},
      {FLT_MIN, " 1.175494E-38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45 "},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(printedForm(row.value), row.printed) << "value " << row.value;
  }
}

TEST(FormatNumberTest, NonFiniteValuesHaveASignPositionAndAWord) {
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity()), " Inf");
  EXPECT_EQ(formatNumber(-std::numeric_limits<float>::infinity()), "-Inf");
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::quiet_NaN()), " NaN");
}

// ---------------------------------------------------------------------------------------------
// An independent slow path: the exact decimal value of the float by big-integer arithmetic,
// rounded and written out from the rules as a reader would apply them by hand.

// A natural number in base 10^9, least significant limb first.
class BigNatural {
 public:
  explicit BigNatural(std::uint32_t value) : limbs_{value % kBase, value / kBase} { trim(); }

  void multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  std::string decimal() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  void trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// Digits and the point's place such that |value| = 0.digits × 10^place.
struct SlowDecimal {
  std::string digits;
  int place;
};

SlowDecimal exactDigits(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t fraction = bits & 0x7fffff;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000);
  const int binaryExponent = (biased == 0 ? 1 : biased) - 150;  // value = mantissa × 2^e
  BigNatural n(mantissa);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) n.multiplyBy(2);
  } else {
    // m / 2^k = m × 5^k / 10^k
    for (int i = 0; i < -binaryExponent; ++i) n.multiplyBy(5);
    decimalShift = binaryExponent;
  }
  std::string digits = n.decimal();
  return {digits, static_cast<int>(digits.size()) + decimalShift};
}

std::string slowFormat(float value) {
  if (value == 0) return " 0";
  const std::string sign = value < 0 ? "-" : " ";
  SlowDecimal exact = exactDigits(value);
  std::string eight = exact.digits.substr(0, 8);
  eight.resize(8, '0');
  std::uint32_t seven = static_cast<std::uint32_t>(std::stoul(eight.substr(0, 7)));
  int place = exact.place;
  if (eight[7] >= '5') ++seven;
  if (seven == 10'000'000) {
    seven = 1'000'000;
    ++place;
  }
  while (seven % 10 == 0) seven /= 10;
  const std::string digits = std::to_string(seven);
  const int n = static_cast<int>(digits.size());
  if (place > 7 || n - place > 7) {
    const int exponent = place - 1;
    std::string text = sign + digits.substr(0, 1);
    if (n > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  // Plain: write every digit position from the highest needed down to the lowest, with the
  // point between the units and the tenths, then take away the zero before a leading point.
  std::string text;
  const int highest = std::max(place, 0);     // digits before the point
  const int lowest = std::min(place - n, 0);  // minus the digits after the point
  for (int position = highest - 1; position >= lowest; --position) {
    if (position == -1) text += '.';
    const int index = place - 1 - position;
    text += (index >= 0 && index < n) ? digits[static_cast<std::size_t>(index)] : '0';
  }
  return sign + text;
}

void expectBothPathsAgree(float value, int& failures) {
  const std::string fast = formatNumber(value);
  const std::string slow = slowFormat(value);
  if (fast != slow && ++failures <= 20) {
    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << std::dec
                  << " (" << value << "): " << '"' << fast << "\" instead of \"" << slow << '"';
  }
  if (fast.size() > 13 && ++failures <= 20) ADD_FAILURE() << "too long: \"" << fast << '"';
}

TEST(FormatNumberTest, AgreesWithExactBigIntegerExpansionAcrossAllBitPatterns) {
  int failures = 0;
  // A prime stride walks all 2^32 patterns in a scattered order, so a short run covers every
  // magnitude and both signs.
  constexpr std::uint32_t kStride = 2'654'435'761u;
  std::uint32_t bits = 0;
  int checked = 0;
  for (int i = 0; i < 200'000; ++i, bits += kStride) {
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) continue;
    expectBothPathsAgree(value, failures);
    ++checked;
  }
  EXPECT_GT(checked, 190'000);
  EXPECT_EQ(failures, 0);
}

TEST(FormatNumberTest, AgreesWithExactExpansionAtTheEdgesOfTheRange) {
  std::vector<float> values = {FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min()};
  // Subnormals: the smallest few, a scattering, and the largest.
  for (std::uint32_t bits = 1; bits < 64; ++bits) values.push_back(std::bit_cast<float>(bits));
  for (std::uint32_t bits = 0x7fffff; bits > 0x7fff00; --bits) {
    values.push_back(std::bit_cast<float>(bits));
  }
  for (std::uint32_t bits = 97; bits < 0x800000; bits += 7919) {
    values.push_back(std::bit_cast<float>(bits));
  }
  // Powers of ten and their neighbours, where the digit count and the notation change.
  for (int exponent = -45; exponent <= 38; ++exponent) {
    const float power = std::pow(10.0f, static_cast<float>(exponent));
    float below = power, above = power;
    for (int step = 0; step < 4; ++step) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
      values.push_back(below);
      values.push_back(above);
    }
    values.push_back(power);
  }
  // Values whose seven digits are all 9, where the carry runs through.
  for (int exponent = -40; exponent <= 31; ++exponent) {
    const double nines = 9999999.5 * std::pow(10.0, exponent);
    const float near = static_cast<float>(nines);
    values.push_back(near);
    values.push_back(std::nextafter(near, 0.0f));
    values.push_back(std::nextafter(near, std::numeric_limits<float>::infinity()));
  }
  int failures = 0;
  for (const float value : values) {
    if (!std::isfinite(value)) continue;
    expectBothPathsAgree(value, failures);
    expectBothPathsAgree(-value, failures);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace radview

namespace radview {
namespace {

TEST(FixedDecimalsTest, ThePointWhateverTheLocaleAndNoNegativeZero) {
  struct Row {
    double value;
    int decimals;
    const char* text;
  };
  const Row rows[] = {
      {9.81f, 2, "9.81"},       {-0.1f, 2, "-0.10"}, {0, 2, "0.00"},       {-0.004, 2, "0.00"},
      {-0.005001, 2, "-0.01"},  {82, 1, "82.0"},     {52.25, 1, "52.2"},   {52.35, 1, "52.4"},
      {-999.99f, 2, "-999.99"}, {1e6, 0, "1000000"}, {359.96, 1, "360.0"}, {-0.04, 1, "0.0"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(fixedDecimals(row.value, row.decimals), row.text) << row.value;
}

}  // namespace
}  // namespace radview
