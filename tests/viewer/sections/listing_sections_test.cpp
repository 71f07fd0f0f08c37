// The reader of the listing's sections over whole listings of both engines: every source,
// power-budget and average-gain value of every FREQUENCY block as the listing prints it (read
// apart by regular expressions), and where blocks and sections begin and end.
#include "viewer/listing_sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/listing_fixture.h"
#include "tests/support/listing_values.h"

namespace radview {
namespace {

using testing::PrintedBlock;

// What the reader reports: each block as it ends, and each average gain with its block.
struct Reported final : ListingSections::Observer {
  void averageGainRead(const FrequencyBlock& block, const AverageGain& average) override {
    averages.emplace_back(block.number, average);
  }
  void blockEnded(const FrequencyBlock& block) override { blocks.push_back(block); }

  std::vector<FrequencyBlock> blocks;
  std::vector<std::pair<std::int32_t, AverageGain>> averages;
};

// Hands every line of the listing to the reader, as the table search does, without its line end.
Reported readLines(const std::string& listing) {
  Reported reported;
  ListingSections sections(&reported);
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string_view line(listing.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    sections.readLine(static_cast<FilePosition>(start + 1), line);
    start = end + 1;
  }
  sections.finish();
  return reported;
}

void expectPrinted(const ListedNumber& number, const std::string& printed) {
  EXPECT_EQ(number.value, testing::valueOf(printed)) << printed;
  EXPECT_EQ(number.digits, testing::significantDigits(printed)) << printed;
  EXPECT_EQ(testing::valueOf(listedText(number)), testing::valueOf(printed)) << printed;
}

void expectPrinted(const std::optional<ListedNumber>& number, const std::string& printed) {
  ASSERT_TRUE(number) << printed;
  expectPrinted(*number, printed);
}

// Every value the reader reports against the listing's text.
void expectValuesOf(const std::string& listing, std::size_t blocks, std::size_t sources,
                    std::size_t averages) {
  const std::vector<PrintedBlock> printed = testing::printedBlocks(listing);
  const Reported reported = readLines(listing);
  ASSERT_EQ(printed.size(), blocks);
  ASSERT_EQ(reported.blocks.size(), blocks);
  std::size_t allSources = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    SCOPED_TRACE("block " + std::to_string(b + 1));
    const FrequencyBlock& block = reported.blocks[b];
    const PrintedBlock& expected = printed[b];
    EXPECT_EQ(block.number, static_cast<std::int32_t>(b + 1));
    EXPECT_EQ(block.frequencyMHz, expected.frequencyMHz);
    ASSERT_EQ(block.sources.size(), expected.sources.size());
    allSources += block.sources.size();
    for (std::size_t s = 0; s < block.sources.size(); ++s) {
      EXPECT_EQ(block.sources[s].tag, expected.sources[s].tag);
      EXPECT_EQ(block.sources[s].segment, expected.sources[s].segment);
      expectPrinted(block.sources[s].resistance, expected.sources[s].resistance);
      expectPrinted(block.sources[s].reactance, expected.sources[s].reactance);
    }
    ASSERT_EQ(expected.budget.size(), 5u);
    ASSERT_TRUE(block.budget);
    expectPrinted(block.budget->inputPower, expected.budget.at("INPUT POWER"));
    expectPrinted(block.budget->radiatedPower, expected.budget.at("RADIATED POWER"));
    expectPrinted(block.budget->structureLoss, expected.budget.at("STRUCTURE LOSS"));
    expectPrinted(block.budget->networkLoss, expected.budget.at("NETWORK LOSS"));
    expectPrinted(block.budget->efficiency, expected.budget.at("EFFICIENCY"));
  }
  EXPECT_EQ(allSources, sources);
  std::vector<std::pair<std::int32_t, std::pair<std::string, std::string>>> printedAverages;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (const auto& average : printed[b].averages) {
      printedAverages.emplace_back(static_cast<std::int32_t>(b + 1), average);
    }
  }
  ASSERT_EQ(printedAverages.size(), averages);
  ASSERT_EQ(reported.averages.size(), averages);
  for (std::size_t k = 0; k < averages; ++k) {
    EXPECT_EQ(reported.averages[k].first, printedAverages[k].first);
    expectPrinted(reported.averages[k].second.gain, printedAverages[k].second.first);
    expectPrinted(reported.averages[k].second.solidAngle, printedAverages[k].second.second);
  }
}

std::filesystem::path fixture(const char* name) {
  return std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/viewer/sections/fixtures" / name;
}

TEST(ListingSections, EveryValueAsNec2cPrintsIt) {
  struct Case {
    std::filesystem::path path;
    std::size_t blocks, sources, averages;
  };
  const Case cases[] = {
      {testing::exampleListing("yagi5.out"), 3, 3, 0},
      {fixture("two_sources.out"), 1, 2, 1},
      {fixture("lossy.out"), 1, 1, 1},
      {fixture("dipole_sweep.out"), 21, 21, 0},
      {fixture("dipole_sweep_rp.out"), 21, 21, 21},
      {std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/cli/command_line/fixtures/two_cards.out",
       2, 2, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path.filename().string());
    expectValuesOf(testing::readWholeFile(test.path), test.blocks, test.sources, test.averages);
  }
}

TEST(ListingSections, EveryValueAsAClassicEnginePrintsIt) {
  const std::optional<std::filesystem::path> path = testing::sharedListing("dip-4n.4out");
  if (!path) GTEST_SKIP() << "no shared listings";
  const std::string listing = testing::readWholeFile(*path);
  expectValuesOf(listing, 1, 1, 1);
  // Its impedance runs the reactance against the resistance.
  const Reported reported = readLines(listing);
  EXPECT_EQ(reported.blocks[0].sources[0].resistance, (ListedNumber{6.06659, 6}));
  EXPECT_EQ(reported.blocks[0].sources[0].reactance, (ListedNumber{-59.9592, 6}));
}

// A classic engine's block, as its lines read: headings of spaced dashes, upper-case units, the
// columns run together.
std::string classicBlock(const char* frequency, const char* resistance) {
  return std::string("                                 - - - - - - FREQUENCY - - - - - -\r\n\r\n") +
         "                                    FREQUENCY= " + frequency + " MHZ\r\n" +
         "                                          - - - ANTENNA INPUT PARAMETERS - - -\r\n"
         "\r\n"
         "   TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\r\n"
         "   NO.   NO.    REAL        IMAG.       REAL        IMAG.       REAL        IMAG.\r\n"
         "     1    11 1.00000E+00 0.00000E+00 1.67036E-03 1.65090E-02 " +
         resistance +
         "-5.99592E+01 1.67036E-03 1.65090E-02 8.35179E-04\r\n"
         "\r\n"
         "                             - - - CURRENTS AND LOCATION - - -\r\n"
         "     1    11 1.00000E+00 0.00000E+00 1.67036E-03 1.65090E-02 9.99999E+00-5.99592E+01 "
         "1.67036E-03 1.65090E-02 8.35179E-04\r\n"
         "                                        - - - POWER BUDGET - - -\r\n"
         "\r\n"
         "                                           INPUT POWER   = 8.3518E-04 WATTS\r\n"
         "                                           EFFICIENCY    =  99.87 PERCENT\r\n"
         "                                                - - - RADIATION PATTERNS - - -\r\n"
         "   AVERAGE POWER GAIN= 1.00940E+00       SOLID ANGLE USED IN AVERAGING=( 4.0000)*PI "
         "STERADIANS.\r\n";
}

TEST(ListingSections, BlocksAndSectionsBeginAndEndAtTheirLines) {
  const std::string listing =
      // Before the first FREQUENCY line: no block of its own.
      "                               ---------- POWER BUDGET ---------\n"
      "                               INPUT POWER   =  1.0000E+00 Watts\n" +
      classicBlock("6.0000E+02", "6.06659E+00") + classicBlock("6.5000E+02", "7.12345E+00");
  // With the line ends kept, as a reader that keeps them would hand the lines over.
  Reported reported;
  ListingSections sections(&reported);
  std::istringstream lines(listing);
  FilePosition at = 1;
  for (std::string line; std::getline(lines, line);) {
    sections.readLine(at, line);
    // A line read again, as the table search reads the line that ended a table, is passed over.
    sections.readLine(at, line);
    at += static_cast<FilePosition>(line.size() + 1);
  }
  // The first block ended at the second's FREQUENCY line, the last ends with the listing, once.
  EXPECT_EQ(reported.blocks.size(), 1u);
  sections.finish();
  sections.finish();
  ASSERT_EQ(reported.blocks.size(), 2u);
  for (std::size_t b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    const FrequencyBlock& block = reported.blocks[b];
    EXPECT_EQ(block.frequencyMHz, b == 0 ? 600.0 : 650.0);
    // The row under CURRENTS AND LOCATION is no source.
    ASSERT_EQ(block.sources.size(), 1u);
    EXPECT_EQ(block.sources[0].resistance,
              (b == 0 ? ListedNumber{6.06659, 6} : ListedNumber{7.12345, 6}));
    // The budget has the lines the listing holds.
    ASSERT_TRUE(block.budget);
    EXPECT_EQ(block.budget->inputPower, (ListedNumber{8.3518e-04, 5}));
    EXPECT_EQ(block.budget->efficiency, (ListedNumber{99.87, 4}));
    EXPECT_FALSE(block.budget->radiatedPower);
  }
  ASSERT_EQ(reported.averages.size(), 2u);
  EXPECT_EQ(reported.averages[1].first, 2);
  EXPECT_EQ(reported.averages[1].second, (AverageGain{{1.0094, 6}, ListedNumber{4, 5}}));
}

TEST(ListingSections, ANewFrequencyEndsTheSectionItInterrupts) {
  const std::string row =
      "    1     6  1.0000E+00  0.0000E+00  2.0455E-03 -8.1204E-03  2.9170E+01 "
      " 1.1580E+02  2.0455E-03 -8.1204E-03  1.0228E-03";
  Reported reported;
  ListingSections sections(&reported);
  const std::vector<std::string> lines{"FREQUENCY : 1.4000E+01 MHz",
                                       "--------- ANTENNA INPUT PARAMETERS ---------", row,
                                       "FREQUENCY : 1.4100E+01 MHz", row,
                                       // A section of the same title replaces the block's rows.
                                       "--------- ANTENNA INPUT PARAMETERS ---------", row, row};
  FilePosition at = 1;
  for (const std::string& line : lines) sections.readLine(at++, line);
  EXPECT_EQ(sections.block().number, 2);
  EXPECT_EQ(sections.block().sources.size(), 2u);
  sections.finish();
  ASSERT_EQ(reported.blocks.size(), 2u);
  EXPECT_EQ(reported.blocks[0].sources.size(), 1u);
  EXPECT_FALSE(reported.blocks[0].budget);
}

}  // namespace
}  // namespace radview
