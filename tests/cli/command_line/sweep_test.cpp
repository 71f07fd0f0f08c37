// The command line on the listing's FREQUENCY blocks: the summary's rows of tables and blocks
// with the listing's own impedances, power budgets and average gains and the SWR computed from
// them, the list's feed columns, the values as CSV, and the sweep chart of a dipole swept
// through its resonance.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/listing_values.h"
#include "tests/support/svg_reader.h"

namespace radview {
namespace {

using testing::PrintedBlock;

// The path is built from the source tree's root, so the test reads the same file whatever
// directory it is started in.
std::string sectionsFixture(const char* name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                "tests/viewer/sections/fixtures" / name);
}

std::string example(const char* name) {
  return testing::readWholeFile(testing::exampleListing(name));
}

// Comma-separated values as the command line writes them: no field of these holds a comma.
struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  // Splits the text by hand: the first line becomes the header and the later ones the rows. Empty
  // fields are kept, so "a,,b" gives three fields and a row's positions stay aligned with the
  // header's. An empty text leaves both empty.
  explicit Csv(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    // getline takes the line end away and yields nothing after the last one, so an output that
    // ends in a newline gives no blank row.
    while (std::getline(lines, line)) {
      std::vector<std::string> fields;
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = line.find(',', start);
        // At the last field comma is npos, so the count wraps or stays huge and substr clips it at
        // the end of the line. The loop must store this field before it breaks, or the last column
        // would be lost.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (first) {
        header = fields;
      } else {
        rows.push_back(fields);
      }
      first = false;
    }
  }
  // Looks a cell up by the column's name, so the tests do not depend on the order of columns. An
  // unknown column and a row out of range both throw std::out_of_range, which keeps a missing
  // column apart from a cell that is there but empty.
  const std::string& at(std::size_t row, const std::string& column) const {
    for (std::size_t k = 0; k < header.size(); ++k) {
      if (header[k] == column) return rows.at(row).at(k);
    }
    throw std::out_of_range("no column " + column);
  }
};

// The listing's number and the one written: the same value, with the same digits.
void expectAsPrinted(const std::string& written, const std::string& printed) {
  // An exact comparison of doubles is right here: both strings go through the same valueOf, and
  // the program is meant to hand the listing's number on, not to compute it again.
  EXPECT_EQ(testing::valueOf(written), testing::valueOf(printed)) << written << " " << printed;
  EXPECT_EQ(testing::significantDigits(written), testing::significantDigits(printed))
      << written << " " << printed;
}

// The SWR of R + jX on a line of z0, worked out here on its own.
double swrOf(const std::string& resistance, const std::string& reactance, double z0) {
  // The magnitude of the reflection coefficient is |z - z0| / |z + z0|, and the SWR is (1 + it) /
  // (1 - it). For 100 + j0 on 50 ohms that is 50/150 = 1/3, and (4/3) / (2/3) = 2. The resistance
  // must be above zero: a pure reactance reflects everything and the divisor becomes 0.
  const std::complex<double> z(testing::valueOf(resistance), testing::valueOf(reactance));
  const double reflection = std::abs((z - z0) / (z + z0));
  return (1 + reflection) / (1 - reflection);
}

// Reads the same bytes twice, once through the command line and once through printedBlocks, and
// walks the two results in step. What the program copies is compared exactly; the SWR, which it
// computes, is compared with swrOf within a tolerance.
TEST(Sweep, TheSummaryHoldsTheListingsValuesAndTheSwrAgainstZ0) {
  struct Case {
    const char* name;
    std::string bytes;
    // The rows expected with --sources: the number of sources summed over the blocks, so one block
    // with two sources gives 2.
    std::size_t rows;
  };
  const Case cases[] = {
      {"yagi5", example("yagi5.out"), 3},
      {"two sources", sectionsFixture("two_sources.out"), 2},
      {"lossy", sectionsFixture("lossy.out"), 1},
  };
  for (const Case& test : cases) {
    // With a second impedance, an SWR worked out for a fixed 50 ohms would fail.
    for (const char* z0 : {"50", "75"}) {
      SCOPED_TRACE(std::string(test.name) + ", Z0 " + z0);
      CommandLineRig run(test.bytes);
      ASSERT_EQ(run({"--summary", "--csv", "--sources", "--z0", z0, kListing}), 0)
          << run.console.error;
      const Csv csv(run.console.out);
      // Fatal, because the loops below index the rows.
      ASSERT_EQ(csv.rows.size(), test.rows);
      const std::vector<PrintedBlock> printed = testing::printedBlocks(test.bytes);
      // Each block's rows, one per source.
      std::size_t row = 0;
      for (const PrintedBlock& block : printed) {
        // A block read without sources would run the inner loop zero times and check nothing.
        ASSERT_FALSE(block.sources.empty());
        for (const testing::PrintedSource& source : block.sources) {
          // Stops with a plain failure before csv.at would throw on a row that is not there.
          ASSERT_LT(row, csv.rows.size());
          EXPECT_EQ(csv.at(row, "tag"), std::to_string(source.tag));
          EXPECT_EQ(csv.at(row, "seg"), std::to_string(source.segment));
          expectAsPrinted(csv.at(row, "r_ohm"), source.resistance);
          expectAsPrinted(csv.at(row, "x_ohm"), source.reactance);
          // The written SWR is rounded, to three decimals in the other outputs tested here, and
          // swrOf starts from the rounded R and X of the listing, so the two cannot be compared
          // digit for digit.
          EXPECT_NEAR(testing::valueOf(csv.at(row, "swr")),
                      swrOf(source.resistance, source.reactance, std::stod(z0)), 0.01);
          // The power budget belongs to the block, so a block with two sources repeats the same
          // five values on both of its rows. The keys are the listing's own labels, and at()
          // throws if one was not read.
          expectAsPrinted(csv.at(row, "p_in_w"), block.budget.at("INPUT POWER"));
          expectAsPrinted(csv.at(row, "p_rad_w"), block.budget.at("RADIATED POWER"));
          expectAsPrinted(csv.at(row, "p_struct_w"), block.budget.at("STRUCTURE LOSS"));
          expectAsPrinted(csv.at(row, "p_net_w"), block.budget.at("NETWORK LOSS"));
          expectAsPrinted(csv.at(row, "eff_pct"), block.budget.at("EFFICIENCY"));
          // Without a printed average the cell is empty, but the column must still be in the
          // header, or csv.at would throw.
          if (block.averages.empty()) {
            EXPECT_EQ(csv.at(row, "avg_gain"), "");
          } else {
            // The pair holds the average gain first and the solid angle second, the order of the
            // two columns checked here.
            expectAsPrinted(csv.at(row, "avg_gain"), block.averages.front().first);
            expectAsPrinted(csv.at(row, "solid_pi"), block.averages.front().second);
          }
          ++row;
        }
      }
      // The checks inside the loops show that no printed source lacks a row; this one shows that
      // no row is left over without a source.
      EXPECT_EQ(row, csv.rows.size());
    }
  }
}

// Runs four listings through the summary to fix what makes a row: a block without a pattern gives
// one, a block with patterns gives one per table. The impedance comes from the block and the
// average gain from the table.
TEST(Sweep, OneRowPerTableAndPerBlockWithoutOne) {
  // A sweep without patterns: its blocks alone, the pattern's columns absent.
  CommandLineRig noPattern(sectionsFixture("dipole_sweep.out"));
  ASSERT_EQ(noPattern({"--summary", "--csv", kListing}), 0) << noPattern.console.error;
  const Csv blocks(noPattern.console.out);
  // From 13 to 15 MHz in steps of 0.1 MHz there are 20 steps and so 21 blocks, the last at index
  // 20.
  ASSERT_EQ(blocks.rows.size(), 21u);
  EXPECT_EQ(blocks.at(0, "freq_mhz"), "13.0000");
  EXPECT_EQ(blocks.at(20, "freq_mhz"), "15.0000");
  for (std::size_t row = 0; row < 21; ++row) {
    // The pattern's cells are looked up by name and found empty: the header still names them,
    // since at() throws for a column that does not exist.
    EXPECT_EQ(blocks.at(row, "table"), "");
    EXPECT_EQ(blocks.at(row, "peak_dbi"), "");
    EXPECT_NE(blocks.at(row, "r_ohm"), "");
  }
  // The list is of pattern tables: it has none to list.
  CommandLineRig list(sectionsFixture("dipole_sweep.out"));
  // The same listing that gives a summary with status 0 gives status 1 here, and the message names
  // the listing.
  EXPECT_EQ(list({"--list", kListing}), 1);
  EXPECT_EQ(list.console.error,
            std::string("radview: ") + kListing + ": no radiation pattern table\n");

  // Two tables in the first block, one in the second: three rows, each with its block's source.
  const std::string twoCards = testing::readWholeFile(
      std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/cli/command_line/fixtures/two_cards.out");
  CommandLineRig cards(twoCards);
  ASSERT_EQ(cards({"--summary", "--csv", kListing}), 0) << cards.console.error;
  const Csv tables(cards.console.out);
  ASSERT_EQ(tables.rows.size(), 3u);
  const std::vector<PrintedBlock> printed = testing::printedBlocks(twoCards);
  for (std::size_t row = 0; row < 3; ++row) {
    // Tables are numbered from 1 through the whole listing and do not start again in a new block:
    // the third row is table 3, although it is the first table of the second block.
    EXPECT_EQ(tables.at(row, "table"), std::to_string(row + 1));
    // Rows 0 and 1 take the source of block 0 and row 2 that of block 1.
    expectAsPrinted(tables.at(row, "r_ohm"), printed[row < 2 ? 0 : 1].sources[0].resistance);
  }

  // Each table's average gain is the one printed after it; --table gives that table's own.
  const std::string averaged = sectionsFixture("dipole_sweep_rp.out");
  const std::vector<PrintedBlock> averages = testing::printedBlocks(averaged);
  CommandLineRig all(averaged);
  ASSERT_EQ(all({"--summary", "--csv", kListing}), 0) << all.console.error;
  const Csv sweep(all.console.out);
  ASSERT_EQ(sweep.rows.size(), 21u);
  // Row and block share an index because this sweep has one table in each block: 21 rows for 21
  // frequencies.
  for (std::size_t row = 0; row < 21; ++row) {
    expectAsPrinted(sweep.at(row, "avg_gain"), averages[row].averages.at(0).first);
  }
  CommandLineRig one(averaged);
  ASSERT_EQ(one({"--summary", "--csv", "--table", "5", kListing}), 0) << one.console.error;
  const Csv fifth(one.console.out);
  ASSERT_EQ(fifth.rows.size(), 1u);
  EXPECT_EQ(fifth.at(0, "table"), "5");
  // --table counts from 1 and the vector from 0, so table 5 is block 4.
  expectAsPrinted(fifth.at(0, "avg_gain"), averages[4].averages.at(0).first);
}

// One listing with two sources goes through JSON with and without --sources and then through the
// text summary. The literal pieces fix the order of fields and the digits as well as the values.
TEST(Sweep, EverySourceInEachForm) {
  const std::string bytes = sectionsFixture("two_sources.out");
  CommandLineRig json(bytes);
  ASSERT_EQ(json({"--summary", "--json", "--sources", kListing}), 0);
  // A single newline means that the whole object stands on one line, so a reader can take the
  // output line by line.
  EXPECT_EQ(std::count(json.console.out.begin(), json.console.out.end(), '\n'), 1);
  // The first source is also given in flat fields, outside the list of sources.
  EXPECT_NE(
      json.console.out.find(
          R"(,"source_tag":1,"source_segment":6,"resistance_ohm":29.170,"reactance_ohm":115.80,)"),
      std::string::npos)
      << json.console.out;
  // The three figures of a source agree with one another: an SWR of 11.404 gives a reflection of
  // 10.404 / 12.404 = 0.8388, and -20 log10(0.8388) is a return loss of 1.53 dB.
  EXPECT_NE(json.console.out.find(R"(,"sources":[{"tag":1,"segment":6,"resistance_ohm":29.170,)"
                                  R"("reactance_ohm":115.80,"swr":11.404,"reflection":0.8388,)"
                                  R"("return_loss_db":1.53},{"tag":2,"segment":17,)"),
            std::string::npos)
      << json.console.out;
  // Without --sources, the first alone.
  CommandLineRig first(bytes);
  ASSERT_EQ(first({"--summary", "--json", kListing}), 0);
  // The quotes are part of the search, so that the match is on the key "sources" itself and not on
  // a longer key or a value.
  EXPECT_EQ(first.console.out.find("\"sources\""), std::string::npos);
  CommandLineRig text(bytes);
  ASSERT_EQ(text({"--summary", "--sources", kListing}), 0);
  std::istringstream lines(text.console.out);
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  // One heading line and one line for each of the two sources.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_NE(read[1].find("     1     6     29.170     115.80    11.404"), std::string::npos);
  EXPECT_NE(read[2].find("     2    17     50.838     14.029     1.320"), std::string::npos);
  // The table's columns repeated.
  EXPECT_EQ(read[1].substr(0, 60), read[2].substr(0, 60));
}

// The output is compared whole, so the header, the order of columns, the decimals and the final
// newline are all fixed. The SWR follows from --z0 75: for 43.054 - j5.8534 the reflection is
// 32.48 / 118.20 = 0.2748, which gives 1.758.
TEST(Sweep, TheListsFeedColumnsAndCsv) {
  CommandLineRig csv(example("yagi5.out"));
  ASSERT_EQ(csv({"--list", "--csv", "--z0", "75", kListing}), 0);
  EXPECT_EQ(csv.console.out,
            "table,freq_mhz,grid,records,peak_dbi,line,r_ohm,x_ohm,swr\n"
            "1,14.0000,19x37,703,9.69,300,43.054,-5.8534,1.758\n"
            "2,14.1000,19x37,703,9.81,1156,43.204,0.50988,1.736\n"
            "3,14.2000,19x37,703,9.95,2012,42.471,7.3288,1.791\n");
}

// The header names the angle that varies along the cut and then the gain chosen: phi for an
// azimuth cut, theta for an elevation cut.
TEST(Sweep, ACutAsCsv) {
  const std::string bytes = example("yagi5.out");
  CommandLineRig run(bytes);
  ASSERT_EQ(run({"--cut", "azimuth", "--csv", "--table", "2", kListing}), 0) << run.console.error;
  const Csv csv(run.console.out);
  EXPECT_EQ(csv.header, (std::vector<std::string>{"phi_deg", "TOTAL_dbi"}));
  // The horizon of table 2, 36 directions: phi 360 is phi 0 again.
  ASSERT_EQ(csv.rows.size(), 36u);
  // The first direction holds 9.81, the peak that the list gives for this same table.
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"0.00", "9.81"}));
  // Row 18 at 180 degrees shows the step of 10 degrees, and so that the 36 rows go once round the
  // circle.
  EXPECT_EQ(csv.rows[18][0], "180.00");
  CommandLineRig elevation(bytes);
  // An elevation cut covers a full circle with a signed theta. It runs from -170 to 180, so the
  // direction at 180 is not written a second time as -180.
  ASSERT_EQ(elevation({"--cut", "elevation=90", "--csv", "--gain", "horizontal", kListing}), 0);
  const Csv plane(elevation.console.out);
  EXPECT_EQ(plane.header, (std::vector<std::string>{"theta_deg", "HORIZ_dbi"}));
  EXPECT_EQ(plane.rows.front()[0], "-170.00");
  EXPECT_EQ(plane.rows.back()[0], "180.00");
}

// A single frequency and no frequency at all fail alike, with status 1 and a message that differs
// in one word.
TEST(Sweep, TheChartNeedsTwoFrequencies) {
  struct Case {
    const char* name;
    std::string bytes;
    // The word that the message uses for the number of frequencies.
    const char* count;
  };
  const Case cases[] = {
      {"one", sectionsFixture("two_sources.out"), "one"},
      {"none", testing::makeListing(testing::ListingShape::fullSphere(30)), "none"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CommandLineRig run(test.bytes);
    EXPECT_EQ(run({"--chart", "-o", "c.png", kListing}), 1);
    EXPECT_EQ(run.console.error, std::string("radview: ") + kListing +
                                     ": the chart needs two frequencies or more; the listing has " +
                                     test.count + "\n");
    // The failure must come before the output is opened: no empty c.png may be left behind.
    EXPECT_TRUE(run.outputs.files.empty());
  }
}

// The dipole swept from 13 to 15 MHz through its resonance.
TEST(Sweep, TheChartOfADipoleSweep) {
  const std::string bytes = sectionsFixture("dipole_sweep.out");
  const std::vector<PrintedBlock> printed = testing::printedBlocks(bytes);
  ASSERT_EQ(printed.size(), 21u);
  std::vector<double> swr;
  for (const PrintedBlock& block : printed) {
    // The SWR is worked out from the printed impedances on 50 ohms. The chart runs below are given
    // no --z0, so they also hold the default to 50.
    swr.push_back(swrOf(block.sources[0].resistance, block.sources[0].reactance, 50));
  }

  // The chart's points: the SWR least where the reactance changes sign, within one step.
  CommandLineRig data(bytes);
  // With --csv the chart's points go to the standard output and no -o is needed. The columns
  // follow the order of the names given to --chart.
  ASSERT_EQ(data({"--chart=swr,x", "--csv", kListing}), 0) << data.console.error;
  const Csv points(data.console.out);
  EXPECT_EQ(points.header, (std::vector<std::string>{"freq_mhz", "swr", "x_ohm"}));
  ASSERT_EQ(points.rows.size(), 21u);
  std::size_t least = 0, signChange = 0;
  for (std::size_t k = 0; k < 21; ++k) {
    // The strict comparison keeps the first row if two share the least SWR.
    if (testing::valueOf(points.at(k, "swr")) < testing::valueOf(points.at(least, "swr")))
      least = k;
    // signChange is the row after the change of sign. It stays 0 if there is none, which no real
    // change can give, since the search starts at row 1.
    if (k > 0 && (testing::valueOf(points.at(k - 1, "x_ohm")) < 0) !=
                     (testing::valueOf(points.at(k, "x_ohm")) < 0)) {
      signChange = k;
    }
    expectAsPrinted(points.at(k, "x_ohm"), printed[k].sources[0].reactance);
  }
  ASSERT_GT(signChange, 0u);
  // Cast to a signed type first, because the difference of two unsigned indices would wrap when
  // least comes before signChange.
  EXPECT_LE(std::abs(static_cast<long>(least) - static_cast<long>(signChange)), 1L);

  // The bandwidth it states: the SWR = 2 crossings, interpolated linearly in frequency.
  std::vector<double> crossings;
  for (std::size_t k = 1; k < 21; ++k) {
    // A step is a crossing when just one of its ends lies within SWR <= 2. With 2.4 at 13.5 MHz
    // and 1.6 at 13.6 MHz the fraction is (2 - 2.4) / (1.6 - 2.4) = 0.5, and the crossing is at
    // 13.55 MHz.
    if ((swr[k - 1] <= 2) != (swr[k] <= 2)) {
      const double f0 = printed[k - 1].frequencyMHz, f1 = printed[k].frequencyMHz;
      crossings.push_back(f0 + (2 - swr[k - 1]) / (swr[k] - swr[k - 1]) * (f1 - f0));
    }
  }
  // One crossing into the band and one out of it; with fewer, the band would run past an end of
  // the sweep and have no width to state.
  ASSERT_EQ(crossings.size(), 2u);
  char stated[96];
  // The same wording and four decimals as the chart's text, so that the strings can be compared
  // whole.
  std::snprintf(stated, sizeof stated, "SWR <= 2: %.4f to %.4f MHz (%.4f MHz)", crossings[0],
                crossings[1], crossings[1] - crossings[0]);
  CommandLineRig chart(bytes);
  ASSERT_EQ(chart({"--chart", "-o", "sweep.svg", kListing}), 0) << chart.console.error;
  ASSERT_EQ(chart.outputs.files.count("sweep.svg"), 1u);
  const testing::Document svg = testing::parseSvg(chart.outputs.files.at("sweep.svg"));
  std::vector<std::string> texts;
  for (const testing::Element* text : svg.all("text")) texts.push_back(text->text);
  // A text element must equal the statement in full; a longer text that contains it does not
  // count.
  EXPECT_NE(std::find(texts.begin(), texts.end(), stated), texts.end()) << stated;

  // Against 75 ohms the dipole's resistance matches better.
  CommandLineRig wider(bytes);
  ASSERT_EQ(wider({"--chart=swr", "--csv", "--z0", "75", kListing}), 0);
  const Csv at75(wider.console.out);
  // Row 10 is 14.0 MHz in both outputs, so only the line's impedance differs between the two
  // values compared.
  EXPECT_LT(testing::valueOf(at75.at(10, "swr")), testing::valueOf(points.at(10, "swr")));
}

}  // namespace
}  // namespace radview
