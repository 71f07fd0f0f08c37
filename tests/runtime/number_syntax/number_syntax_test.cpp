// The number syntax and its conversion to a 32-bit float and to a 16-bit integer.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>

#include "runtime/number_syntax.h"
#include "runtime/runtime_error.h"
#include "tests/listing/text_file/text_file_test_support.h"
#include "tests/support/literal_text_file.h"

namespace radview::testing {
namespace {

using namespace std::string_view_literals;

// What a conversion gives: a value and the index after the number, or an error code.
struct Outcome {
  double value = 0;
  std::size_t end = 0;
  int error = 0;
};

Outcome value(double v, std::size_t end) {
  return {v, end, 0};
}
Outcome error(int code) {
  return {0, 0, code};
}

template <class T>
std::string describe(std::string_view text) {
  try {
    std::size_t end = 0;
    const T result = parseNumber<T>(text, &end);
    if constexpr (std::is_same_v<T, float>) {
      return shown(result) + (std::signbit(result) ? " (negative)" : "") + " end " +
             std::to_string(end);
    } else {
      return std::to_string(result) + " end " + std::to_string(end);
    }
  } catch (const RuntimeError& raised) {
    return "error " + std::to_string(raised.code());
  }
}

template <class T>
std::string describe(const Outcome& outcome) {
  if (outcome.error != 0) return "error " + std::to_string(outcome.error);
  if constexpr (std::is_same_v<T, float>) {
    const auto v = static_cast<float>(outcome.value);
    return shown(v) + (std::signbit(v) ? " (negative)" : "") + " end " +
           std::to_string(outcome.end);
  } else {
    return std::to_string(static_cast<std::int16_t>(outcome.value)) + " end " +
           std::to_string(outcome.end);
  }
}

struct Row {
  std::string_view text;
  Outcome expected;
};

template <class T>
void expectRows(const Row* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(describe<T>(rows[i].text), describe<T>(rows[i].expected))
        << "text " << escaped(rows[i].text);
  }
}

// A field of a record by the command line's rule: one number and nothing else.
TEST(NumberSyntaxTest, NumberFields) {
  struct Field {
    std::string_view text;
    const char* expected;  // as describe gives it, "none" for no number, "error N"
  };
  const std::string fourHundredDigits(400, '9');
  const Field fields[] = {
      {"-999.99", "-999.98999 (negative) end 7"},
      {"1D38", "9.99999968e+37 end 4"},
      {"1.5E", "1.5 end 4"},
      {"&H1F", "31 end 4"},
      {"+5", "5 end 2"},
      {"12!", "12 end 3"},
      {".5", "0.5 end 2"},
      {"1E39", "error 6"},
      {fourHundredDigits, "error 6"},
      {"1.5%", "error 13"},
      // Not one number: no digit, or text after it.
      {"-", "none"},
      {".", "none"},
      {"E5", "none"},
      {"&H", "none"},
      {"", "none"},
      {"1.2.3", "none"},
      {"1-2", "none"},
      {"1,5", "none"},
      {"12x", "none"},
      {"inf", "none"},
      {"nan", "none"},
      {"LINEAR", "none"},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(escaped(field.text));
    const bool number = std::string_view(field.expected) != "none";
    EXPECT_EQ(isNumberField(field.text), number);
    std::string got = "none";
    try {
      if (const std::optional<float> value = parseNumberField(field.text)) {
        got = shown(*value) + (std::signbit(*value) ? " (negative)" : "") + " end " +
              std::to_string(field.text.size());
      }
    } catch (const RuntimeError& raised) {
      got = "error " + std::to_string(raised.code());
    }
    EXPECT_EQ(got, field.expected);
    // The same value as the item's conversion.
    if (number) {
      EXPECT_EQ(got, describe<float>(field.text));
    }
  }
}

TEST(NumberSyntaxTest, DecimalFloats) {
  const Row rows[] = {
      // Texts without a digit are a positive zero.
      {""sv, value(0, 0)},
      {"   "sv, value(0, 3)},
      {"-"sv, value(0, 1)},
      {"."sv, value(0, 1)},
      {"abc"sv, value(0, 0)},
      // Plain numbers; what follows is left alone.
      {"12abc"sv, value(12, 2)},
      {"  42  "sv, value(42, 4)},
      {"-180.00"sv, value(-180, 7)},
      {"+7"sv, value(7, 2)},
      {"0.5"sv, value(0.5, 3)},
      {".5"sv, value(0.5, 2)},
      {"5."sv, value(5, 2)},
      {"1.92"sv, value(1.92f, 4)},
      {"-999.99"sv, value(-999.99f, 7)},
      // Exponents: E or D in either case; the letter alone is exponent 0.
      {"1e3"sv, value(1000, 3)},
      {"1D2"sv, value(100, 3)},
      {"2.5d-1"sv, value(0.25, 6)},
      {"1.5E"sv, value(1.5, 4)},
      {"1.5E+"sv, value(1.5, 5)},
      {"2.79076E-01"sv, value(0.279076f, 11)},
      {"1E2E3"sv, value(100, 3)},
      {"E5"sv, value(0, 2)},
      // A sign that does not follow the letter, and a second point, end the number.
      {"1-2"sv, value(1, 1)},
      {"1.2.3"sv, value(1.2f, 3)},
      // Blanks, tabs, CRs and LFs inside a decimal are ignored.
      {"12 34"sv, value(1234, 5)},
      {"- 5"sv, value(-5, 3)},
      {"1\t2"sv, value(12, 3)},
      {"1 . 5 E 2"sv, value(150, 9)},
      {"\r\n 7"sv, value(7, 4)},
      // Zeros: a written zero keeps its sign, a tiny number becomes zero without error.
      {"0"sv, value(0, 1)},
      {"-0"sv, value(-0.0, 2)},
      {"1e-50"sv, value(0, 5)},
      {"-1e-50"sv, value(-0.0, 6)},
      {"0e999999"sv, value(0, 8)},
      {"1e-99999999999999999999"sv, value(0, 23)},
  };
  expectRows<float>(rows, std::size(rows));
}

TEST(NumberSyntaxTest, SignificandAndRounding) {
  const Row rows[] = {
      // Leading zeros do not count among the 18 digits.
      {"0.000000000000000000001234"sv, value(1.234e-21f, 26)},
      {"000000000000000000000012"sv, value(12, 24)},
      // Digits after the 18th only move the point.
      {"1234567890123456789012"sv, value(1.234567890123456789e21f, 22)},
      // 1 + 2^-24 (a float midpoint) + 2^-53 (half a double step) lies just past a double
      // midpoint: taken whole it would round up twice, but the 18 digits it keeps lie just below
      // and round to the float midpoint, which goes to the even float 1.
      {"1.000000059604644886412927462515654042363166809082031251"sv, value(1.0, 56)},
      {"1.00000005960464488"sv, value(1.0, 19)},
      {"1.00000005960464489"sv, value(1.00000012f, 19)},
      // Two roundings: this lies above the float midpoint 1 + 2^-24, but its double is the
      // midpoint itself, which goes to even.
      {"1.0000000596046448"sv, value(1.0, 18)},
      {"1.000000059604644775390625"sv, value(1.0, 26)},
      {"1.0000000596046449"sv, value(1.00000012f, 18)},
      // Ties to even among floats.
      {"16777217"sv, value(16777216, 8)},
      {"16777219"sv, value(16777220, 8)},
      // The smallest floats: half the least is a tie to 0, a hair more gives the least.
      {"7.006492321624085e-46"sv, value(0, 21)},
      {"7.006492321624087e-46"sv, value(1.40129846e-45f, 21)},
      {"2.1019476964872256e-45"sv, value(2.80259693e-45f, 22)},
      // The largest: up to the midpoint to 2^128 it rounds to FLT_MAX, from there on it overflows.
      {"3.4028234663852886e38"sv, value(FLT_MAX, 21)},
      {"3.4028235677973362e38"sv, value(FLT_MAX, 21)},
      {"-3.4028235677973362e38"sv, value(-FLT_MAX, 22)},
      {"3.4028235677973366e38"sv, error(6)},
      {"-3.4028235677973366e38"sv, error(6)},
      {"1E39"sv, error(6)},
      {"1E309"sv, error(6)},
      {"1e99999999999999999999"sv, error(6)},
      {"123456789012345678901234567890123456789012345"sv, error(6)},
  };
  expectRows<float>(rows, std::size(rows));
}

TEST(NumberSyntaxTest, OtherBases) {
  const Row rows[] = {
      {"&H1F"sv, value(31, 4)},
      {"&h1f"sv, value(31, 4)},
      {"&HFFFF"sv, value(-1, 6)},
      {"&H8000"sv, value(-32768, 6)},
      {"&H7FFF"sv, value(32767, 6)},
      {"&H10000"sv, value(65536, 7)},
      {"&HFFFFFFFF"sv, value(-1, 10)},
      {"&H80000000"sv, value(-2147483648.0, 10)},
      {"&H7FFFFFFF"sv, value(2147483648.0, 10)},  // rounded to a float
      {"&H0000000000001F"sv, value(31, 16)},
      {"&H100000000"sv, error(6)},
      {"&O17"sv, value(15, 4)},
      {"&o17"sv, value(15, 4)},
      {"&17"sv, value(15, 3)},
      {"&177777"sv, value(-1, 7)},
      {"&37777777777"sv, value(-1, 12)},
      {"&40000000000"sv, error(6)},
      // A sign between the prefix and the digits.
      {"&H-1F"sv, value(-31, 5)},
      {"&H+1F"sv, value(31, 5)},
      {"&-17"sv, value(-15, 4)},
      {"&H-8000"sv, value(-32768, 7)},
      {"&H-FFFF"sv, value(-65535, 7)},
      // The digits stop at the first that does not belong; no digit is 0.
      {"&H1G"sv, value(1, 3)},
      {"&18"sv, value(1, 2)},
      {"&H"sv, value(0, 2)},
      {"&9"sv, value(0, 1)},
      {"&"sv, value(0, 1)},
      // No blanks inside.
      {"&H 1F"sv, value(0, 2)},
      {"  &H1F"sv, value(31, 6)},
      // An ampersand suffix keeps the 32-bit value.
      {"&HFFFF&"sv, value(65535, 7)},
  };
  expectRows<float>(rows, std::size(rows));
}

TEST(NumberSyntaxTest, Suffixes) {
  const Row rows[] = {
      {"12!"sv, value(12, 3)},
      {"12#"sv, value(12, 3)},
      {"1.5!"sv, value(1.5, 4)},
      {"1.5#"sv, value(1.5, 4)},
      {"12 !"sv, value(12, 4)},
      // Percent: whole numbers without point or exponent in the 16-bit range only.
      {"12%"sv, value(12, 3)},
      {"-32768%"sv, value(-32768, 7)},
      {"32767%"sv, value(32767, 6)},
      {"%"sv, value(0, 1)},
      {"1.5%"sv, error(13)},
      {"12.%"sv, error(13)},
      {"1E2%"sv, error(13)},
      {"32768%"sv, error(13)},
      {"-32769%"sv, error(13)},
      {"&HFFFF%"sv, value(-1, 7)},
      {"&H10000%"sv, error(13)},
      // Ampersand: whole numbers without point or exponent in the 32-bit range.
      {"12&"sv, value(12, 3)},
      {"2147483647&"sv, value(2147483648.0, 11)},
      {"-2147483648&"sv, value(-2147483648.0, 12)},
      {"2147483648&"sv, error(13)},
      {"1.5&"sv, error(13)},
      {"12 &"sv, value(12, 4)},
      // After another base the suffix must follow at once.
      {"&H1F %"sv, value(31, 4)},
      // The suffix is judged before the conversion to the target; a number beyond every
      // double overflows before its suffix is looked at.
      {"1E39%"sv, error(13)},
      {"1E400%"sv, error(6)},
  };
  expectRows<float>(rows, std::size(rows));
}

TEST(NumberSyntaxTest, SixteenBitIntegers) {
  const Row rows[] = {
      {"42"sv, value(42, 2)},
      {" 42 "sv, value(42, 3)},
      {"12 34"sv, value(1234, 5)},
      {"-32768"sv, value(-32768, 6)},
      {"32767"sv, value(32767, 5)},
      {"32768"sv, error(6)},
      {"-32769"sv, error(6)},
      {"1E10"sv, error(6)},
      {"&HFFFF"sv, value(-1, 6)},
      {"&HFFFF&"sv, error(6)},
      {"&H10000"sv, error(6)},
      {"1e3"sv, value(1000, 3)},
      {""sv, value(0, 0)},
      {"abc"sv, value(0, 0)},
      {"12abc"sv, value(12, 2)},
      // Anything but a whole number is rounded, halves to the even neighbour.
      {"2.6"sv, value(3, 3)},
      {"2.5"sv, value(2, 3)},
      {"3.5"sv, value(4, 3)},
      {"-2.5"sv, value(-2, 4)},
      {"-3.5"sv, value(-4, 4)},
      {"0.5"sv, value(0, 3)},
      {"2.500001"sv, value(3, 8)},
      {"32767.4"sv, value(32767, 7)},
      {"32767.5"sv, error(6)},
      {"-32768.5"sv, value(-32768, 8)},
      {"-32768.6"sv, error(6)},
      {"1.5%"sv, error(13)},
      {"12%"sv, value(12, 3)},
      {"1e-50"sv, value(0, 5)},
  };
  expectRows<std::int16_t>(rows, std::size(rows));
}

// The fast conversion against the literal one, over numbers of every magnitude and form:
// the significand, exponent and layout walk with prime strides, so that a short run already
// meets short and long significands, fast-path and slow-path exponents, and both ends of the
// float range.
TEST(NumberSyntaxTest, AgreesWithTheLiteralConversion) {
  enum class Second { None, Exponent, Digits };
  struct Layout {
    const char* format;
    Second second;
  };
  const Layout layouts[] = {
      {"%s", Second::None},         {"-%s", Second::None},          {"%se%d", Second::Exponent},
      {"%sE-%d", Second::Exponent}, {"-%sD+%d", Second::Exponent},  {"%s%%", Second::None},
      {"%s&", Second::None},        {"%s!", Second::None},          {" %s #", Second::None},
      {"%s.%s", Second::Digits},    {"0.%se-%d", Second::Exponent}, {"%s%s", Second::Digits},
  };
  std::string failures;
  std::uint64_t digits = 1;
  int exponent = 0;
  for (int step = 0; step < 60000 && failures.size() < 2000; ++step) {
    digits = digits * 6364136223846793005u + 1442695040888963407u;
    const std::string significand =
        std::to_string(digits >> (step % 61)).substr(0, 1 + (step * 7) % 25);
    exponent = (exponent + 37) % 701;
    const int shownExponent = exponent - 350 < 0 ? 350 - exponent : exponent - 350;
    const Layout& layout = layouts[(step * 5) % std::size(layouts)];
    char text[128];
    switch (layout.second) {
      case Second::None:
        std::snprintf(text, sizeof text, layout.format, significand.c_str());
        break;
      case Second::Exponent:
        std::snprintf(text, sizeof text, layout.format, significand.c_str(), shownExponent);
        break;
      case Second::Digits:
        std::snprintf(text, sizeof text, layout.format, significand.c_str(),
                      std::to_string(digits % 100000).c_str());
        break;
    }
    failures += compareNumberParsers(text);
  }
  EXPECT_EQ(failures, "");
}

TEST(NumberSyntaxTest, AgreesWithTheLiteralConversionOnRandomTexts) {
  static constexpr std::string_view kAlphabet =
      "0123456789012345678901234567890.-+eEdD&hHoO%!# \t\r\nabfF,";
  std::mt19937 random(20261223);
  std::string failures;
  for (int step = 0; step < 40000 && failures.size() < 2000; ++step) {
    std::string text;
    const int length = static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) text.push_back(kAlphabet[random() % kAlphabet.size()]);
    failures += compareNumberParsers(text);
  }
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace radview::testing
