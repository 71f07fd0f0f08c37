// The lines of the listing's sections, each read alone: numbers with their digits, the FREQUENCY
// line, the headings, a source's row, the power budget's lines and the average gain's line, in
// the forms of both engines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/average_gain.h"
#include "viewer/frequency_line.h"
#include "viewer/input_parameters.h"
#include "viewer/listed_number.h"
#include "viewer/listing_sections.h"
#include "viewer/power_budget.h"

namespace radview {
namespace {

// Each row is read through a view that readListedNumber moves on past what it took, so a caller
// can read the next number from where this one stopped. The digits counted are those of the
// mantissa, trailing zeros included, and for a nonzero number not the zeros before its first other
// digit: 4.3054E+01 has 5, 0.00501 has 3.
TEST(ListedNumber, ReadsTheEnginesFormsAndKeepsTheirDigits) {
  struct Row {
    std::string_view text;
    // Empty where no number can be read; rest is then the whole text, leading blanks included,
    // since a failed read must not move the view.
    std::optional<double> value;
    int digits;
    std::string_view shown;  // as written again
    std::string_view rest;   // what is left after it
  };
  // The digit count also decides the written form. 8.7125E+03 has 5 digits, enough to reach its
  // decimal point, and is shown as 8712.5; 1.0000E+05 would need six before the point, so it keeps
  // an exponent. The same goes for very small values: 0.0012 is written out, 1.0686e-06 is not.
  // 1E999 is refused because it overflows a double.
  const Row rows[] = {
      {"  4.3054E+01 -5.8534E+00", 43.054, 5, "43.054", " -5.8534E+00"},
      {"-5.8534E+00", -5.8534, 5, "-5.8534", ""},
      // The classic engines' fixed columns run two numbers together.
      {"6.06659E+00-5.99592E+01", 6.06659, 6, "6.06659", "-5.99592E+01"},
      {"1.1403E-02 Watts", 0.011403, 5, "0.011403", " Watts"},
      {"1.0686E-06", 1.0686e-06, 5, "1.0686e-06", ""},
      {"  100.00 Percent", 100.0, 5, "100.00", " Percent"},
      {"99.87", 99.87, 4, "99.87", ""},
      {"+4.0000)*PI", 4.0, 5, "4.0000", ")*PI"},
      {"0.0000E+00", 0.0, 5, "0.0000", ""},
      {"-0.0000E+00", 0.0, 5, "0.0000", ""},
      {"8.7125E+03", 8712.5, 5, "8712.5", ""},
      {"1.0000E+05", 100000.0, 5, "1.0000e+05", ""},
      {"1.2D-03", 0.0012, 2, "0.0012", ""},
      {"0.00501", 0.00501, 3, "0.00501", ""},
      {"17", 17.0, 2, "17", ""},
      // An E without digits after it is not the number's.
      {"2.5E volts", 2.5, 2, "2.5", "E volts"},
      {"Watts", std::nullopt, 0, "", "Watts"},
      {"  -", std::nullopt, 0, "", "  -"},
      {"1E999", std::nullopt, 0, "", "1E999"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string_view text = row.text;
    const std::optional<ListedNumber> number = readListedNumber(text);
    // An assertion rather than an expectation, because row.value is dereferenced below whenever a
    // number was read.
    ASSERT_EQ(number.has_value(), row.value.has_value());
    // Stands before the continue so that the rows without a number are checked for an untouched
    // view too.
    EXPECT_EQ(text, row.rest);
    if (!number) continue;
    // Exact comparison is intended. The row "-0.0000E+00" passes here in any case, as negative
    // zero equals zero; it is the shown text "0.0000" that proves the sign is dropped.
    EXPECT_EQ(number->value, *row.value);
    EXPECT_EQ(number->digits, row.digits);
    EXPECT_EQ(listedText(*number), row.shown);
  }
}

TEST(FrequencyLine, BothEnginesForms) {
  struct Row {
    const char* line;
    std::optional<double> megahertz;
  };
  // A heading with the word FREQUENCY but no value gives nothing, and a value in KHZ is refused
  // rather than converted. 1.0000E+300 fits a double and is still refused, while 3.4000E+38, just
  // below the largest float, is kept.
  const Row rows[] = {
      {"                                    FREQUENCY= 6.0000E+02 MHZ", 600.0},
      {"                                FREQUENCY : 3.0000E+02 MHz", 300.0},
      {"FREQUENCY=14.1 MHZ", 14.1},
      {"frequency : 7.05 mhz\t", 7.05},
      {"- - - - - - FREQUENCY - - - - - -", std::nullopt},
      {"--------- FREQUENCY --------", std::nullopt},
      {"FREQUENCY= 6.0000E+02 KHZ", std::nullopt},
      {"FREQUENCY= 1E999 MHZ", std::nullopt},
      {"FREQUENCY : 1.0000E+300 MHz", std::nullopt},
      {"FREQUENCY : 3.4000E+38 MHz", 3.4e38},
      {"FREQUENCY = MHZ", std::nullopt},
      {"WAVELENGTH= 4.9967E-01 METERS", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(frequencyOfLine(row.line), row.megahertz) << row.line;
}

TEST(SectionHeading, TitleBetweenTheDashes) {
  struct Row {
    std::string_view line;
    std::optional<std::string_view> title;
  };
  // Dashes are needed on both sides of a title, solid or spaced, and a carriage return after them
  // does no harm. The row of numbers starts with a minus sign and holds others, yet must not pass
  // for a heading; nor may a rule of dashes alone.
  const Row rows[] = {
      {"                        --------- ANTENNA INPUT PARAMETERS ---------",
       "ANTENNA INPUT PARAMETERS"},
      {"                                          - - - ANTENNA INPUT PARAMETERS - - -\r",
       "ANTENNA INPUT PARAMETERS"},
      {"---------- POWER BUDGET ---------", "POWER BUDGET"},
      {"- - - - - - FREQUENCY - - - - - -", "FREQUENCY"},
      {"    ------------- CURRENT (AMPS) -------------", "CURRENT (AMPS)"},
      {"  -180.00     0.00       1.92 -999.99    1.92", std::nullopt},
      {"------------------------------", std::nullopt},
      {"- -", std::nullopt},
      {"", std::nullopt},
      {"POWER BUDGET", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(headingTitle(row.line), row.title) << row.line;
}

// A row holds eleven numbers: tag, segment, then real and imaginary parts of voltage, current,
// impedance and admittance, and last the power. Resistance and reactance are therefore the seventh
// and eighth.
TEST(InputParameters, ARowOfEitherEngine) {
  const std::optional<SourceFeed> nec2c = sourceOfRow(
      "    2    32  1.0000E+00  0.0000E+00  2.2805E-02  3.1005E-03  4.3054E+01 -5.8534E+00  "
      "2.2805E-02  3.1005E-03  1.1403E-02");
  ASSERT_TRUE(nec2c);
  EXPECT_EQ(nec2c->tag, 2);
  EXPECT_EQ(nec2c->segment, 32);
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(nec2c->resistance, (ListedNumber{43.054, 5}));
  EXPECT_EQ(nec2c->reactance, (ListedNumber{-5.8534, 5}));
  EXPECT_EQ(nec2c->currentImaginary, (ListedNumber{3.1005e-03, 5}));
  EXPECT_EQ(nec2c->power, (ListedNumber{1.1403e-02, 5}));

  // The classic engine's fixed columns, the reactance against the resistance.
  const std::optional<SourceFeed> classic = sourceOfRow(
      "     1    11 1.00000E+00 0.00000E+00 1.67036E-03 1.65090E-02 6.06659E+00-5.99592E+01 "
      "1.67036E-03 1.65090E-02 8.35179E-04\r");
  // Split at blanks this row would have only ten fields, since 6.06659E+00-5.99592E+01 is one of
  // them; the sign has to start a new number.
  ASSERT_TRUE(classic);
  EXPECT_EQ(classic->tag, 1);
  EXPECT_EQ(classic->segment, 11);
  EXPECT_EQ(classic->resistance, (ListedNumber{6.06659, 6}));
  EXPECT_EQ(classic->reactance, (ListedNumber{-59.9592, 6}));
  EXPECT_EQ(classic->power, (ListedNumber{8.35179e-04, 6}));

  for (const char* other : {
           "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)",
           "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY",
           "",
           // A row cut short: eight numbers.
           "    2    32  1.0000E+00  0.0000E+00  2.2805E-02  3.1005E-03  4.3054E+01 -5.8534E+00  "
           "2.2805E-02  3.1005E-03",
           // A segment number beyond a 32-bit one.
           "    2 99999999999  1.0 0.0 1.0 0.0 50.0 0.0 0.02 0.0 0.01",
       }) {
    EXPECT_FALSE(sourceOfRow(other)) << other;
  }
}

// The reader's protocol: begin clears the block's sources, then readLine returns true while a line
// belongs to the section and false at the one that ends it.
TEST(InputParameters, HeaderLinesThenRowsUpToTheFirstOtherLine) {
  const std::string row =
      "    1     6  1.0000E+00  0.0000E+00  2.0455E-03 -8.1204E-03  2.9170E+01  "
      "1.1580E+02  2.0455E-03 -8.1204E-03  1.0228E-03";
  FrequencyBlock block;
  block.sources.push_back(SourceFeed{});  // of an earlier section: the section replaces them
  InputParametersReader reader;
  reader.begin(block);
  EXPECT_TRUE(block.sources.empty());
  EXPECT_TRUE(reader.readLine("", block));
  EXPECT_TRUE(reader.readLine("  TAG   SEG       VOLTAGE (VOLTS)", block));
  EXPECT_TRUE(reader.readLine(row, block));
  // The same row again is a second source; equal rows are not merged.
  EXPECT_TRUE(reader.readLine(row, block));
  // A blank line was accepted before the first row, but after one it ends the section.
  EXPECT_FALSE(reader.readLine("", block));
  EXPECT_EQ(block.sources.size(), 2u);

  // A section whose rows never come ends after its header lines.
  reader.begin(block);
  // The loop offers one line fewer than kHeaderLines; the line that reaches that count is the one
  // refused. The earlier section's rows must not count here, so begin has to reset the reader as
  // well as the block.
  for (int k = 1; k < InputParametersReader::kHeaderLines; ++k) {
    EXPECT_TRUE(reader.readLine("  header", block)) << k;
  }
  EXPECT_FALSE(reader.readLine("  header", block));

  // No more than kMostSources rows are kept.
  reader.begin(block);
  // Three rows past the limit are offered, and only the number kept is checked, not what readLine
  // returns for the surplus.
  for (std::size_t k = 0; k < InputParametersReader::kMostSources + 3; ++k) {
    reader.readLine(row, block);
  }
  EXPECT_EQ(block.sources.size(), InputParametersReader::kMostSources);
}

TEST(PowerBudget, TheFiveLinesOfEitherEngine) {
  struct Case {
    const char* name;
    std::vector<std::string_view> lines;
    PowerBudget budget;
    // Includes the line for which readLine returned false.
    std::size_t read;  // lines read before the section ends
  };
  // In the first case the fifth value completes the budget, so readLine returns false on
  // EFFICIENCY itself and the sixth line is never offered. A leading blank line is passed over but
  // counted, hence 6 in the second. When an unknown line or unreadable value ends the section,
  // values already read stay and later ones remain empty. Efficiency is kept in percent, 39.72 and
  // not 0.3972.
  const Case cases[] = {
      {"nec2c",
       {"                               INPUT POWER   =  1.0995E-07 Watts",
        "                               RADIATED POWER=  4.3672E-08 Watts",
        "                               STRUCTURE LOSS=  6.6274E-08 Watts",
        "                               NETWORK LOSS  =  0.0000E+00 Watts",
        "                               EFFICIENCY    =   39.72 Percent", "never read"},
       {ListedNumber{1.0995e-07, 5}, ListedNumber{4.3672e-08, 5}, ListedNumber{6.6274e-08, 5},
        ListedNumber{0, 5}, ListedNumber{39.72, 4}},
       5},
      {"classic, after a blank line",
       {"\r", "                                           INPUT POWER   = 8.3518E-04 WATTS\r",
        "                                           RADIATED POWER= 8.3411E-04 WATTS\r",
        "                                           STRUCTURE LOSS= 1.0686E-06 WATTS\r",
        "                                           NETWORK LOSS  = 0.0000E+00 WATTS\r",
        "                                           EFFICIENCY    =  99.87 PERCENT\r"},
       {ListedNumber{8.3518e-04, 5}, ListedNumber{8.3411e-04, 5}, ListedNumber{1.0686e-06, 5},
        ListedNumber{0, 5}, ListedNumber{99.87, 4}},
       6},
      {"a line it does not know ends it",
       {"  INPUT POWER   =  1.0E-02 Watts", "  SOMETHING ELSE= 1.0", "  EFFICIENCY = 50.0"},
       {ListedNumber{0.01, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       2},
      {"so does a value it cannot read",
       {"  RADIATED POWER=  -  Watts", "  EFFICIENCY    =  100.00 Percent"},
       {},
       1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new block and reader for each case, so no value can carry over from the one before.
    FrequencyBlock block;
    PowerBudgetReader reader;
    reader.begin(block);
    std::size_t read = 0;
    for (const std::string_view line : test.lines) {
      ++read;
      if (!reader.readLine(line, block)) break;
    }
    EXPECT_EQ(read, test.read);
    EXPECT_EQ(block.budget, test.budget);
  }
}

TEST(AverageGain, TheLineOfEitherEngine) {
  struct Row {
    std::string_view line;
    std::optional<AverageGain> average;
  };
  // The solid angle is kept as the factor of pi, 4 for "(+4.0000)*PI", with a plus sign or a blank
  // allowed after the parenthesis. It may be absent while the gain still counts; without a
  // readable gain there is no result at all.
  const Row rows[] = {
      {"  AVERAGE POWER GAIN:  9.9612E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI "
       "STERADIANS",
       AverageGain{{0.99612, 5}, ListedNumber{4, 5}}},
      {"   AVERAGE POWER GAIN= 1.00940E+00       SOLID ANGLE USED IN AVERAGING=( 4.0000)*PI "
       "STERADIANS.\r",
       AverageGain{{1.0094, 6}, ListedNumber{4, 5}}},
      {"  AVERAGE POWER GAIN:  7.7339E-01", AverageGain{{0.77339, 5}, std::nullopt}},
      {"  AVERAGE POWER GAIN: (none)", std::nullopt},
      {"  AVERAGE POWER", std::nullopt},
      {"  POWER GAIN:  9.9612E-01", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(averageGainOfLine(row.line), row.average) << row.line;
}

}  // namespace
}  // namespace radview
