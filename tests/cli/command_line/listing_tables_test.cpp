// Every pattern table of a listing: where it is, its frequency, its records, the theta count
// found in it, its peak, and the --list text; on generated sweeps in both layouts, on real
// nec2c listings and on the classic engine's listing.
#include "cli/listing_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fake_file_system.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/listing_mutation.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::HeadingStyle;
using testing::LineEnding;
using testing::ListingShape;

std::vector<ListedTable> tablesOf(const std::string& bytes, std::size_t blockSize = 0) {
  FakeFileSystem files(bytes);
  TextFile file(files, blockSize);
  file.openPath(FakeFileSystem::kListingPath);
  PatternTable table(file);
  return listTables(file, table);
}

// The tables as the test reads the text itself: headings, data lines up to the blank line.
struct ExpectedTable {
  std::int64_t headingLine = 0;
  std::optional<double> frequency;
  std::int32_t records = 0;
  std::int32_t thetaCount = 0;
  float peak = 0;
};

std::vector<ExpectedTable> readTablesIndependently(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<ExpectedTable> tables;
  std::optional<double> frequency;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (const std::size_t at = line.find("FREQUENCY"); at != std::string::npos) {
      double value;
      char sign;
      if (std::sscanf(line.c_str() + at + 9, " %c %lf", &sign, &value) == 2 &&
          (sign == '=' || sign == ':')) {
        frequency = value;
      }
    }
    if (line.find("RADIATION PATTERNS") == std::string::npos) continue;
    ExpectedTable table;
    table.headingLine = static_cast<std::int64_t>(i) + 1;
    table.frequency = frequency;
    std::size_t k = i + 1;
    while (k < lines.size() && lines[k].find("DEGREES") == std::string::npos) ++k;
    float firstPhi = 0;
    bool leading = true;
    for (++k; k < lines.size() && lines[k].find_first_not_of(" \t") != std::string::npos; ++k) {
      float theta, phi, a, b, total;
      // A line that is not five numbers ends the table as well: nec2c goes straight on from the
      // last table of a sweep to its "DATA CARD" line.
      if (std::sscanf(lines[k].c_str(), "%f %f %f %f %f", &theta, &phi, &a, &b, &total) != 5) {
        break;
      }
      if (table.records == 0) {
        firstPhi = phi;
        table.peak = total;
      }
      table.peak = std::max(table.peak, total);
      if (leading && phi == firstPhi) {
        ++table.thetaCount;
      } else {
        leading = false;
      }
      ++table.records;
    }
    tables.push_back(table);
    i = k;
  }
  return tables;
}

void expectTables(const std::string& bytes, const std::vector<ListedTable>& tables) {
  std::vector<ExpectedTable> expected;
  readTablesIndependently(bytes).swap(expected);
  ASSERT_EQ(tables.size(), expected.size());
  for (std::size_t k = 0; k < tables.size(); ++k) {
    SCOPED_TRACE("table " + std::to_string(k + 1));
    EXPECT_EQ(tables[k].number, static_cast<int>(k) + 1);
    EXPECT_EQ(tables[k].headingLine, expected[k].headingLine);
    EXPECT_EQ(tables[k].frequencyMHz, expected[k].frequency);
    EXPECT_EQ(tables[k].records, expected[k].records);
    EXPECT_EQ(tables[k].thetaCount, expected[k].thetaCount);
    EXPECT_EQ(tables[k].peakGain, expected[k].peak);
  }
}

TEST(ListingTables, SweepsInBothLayoutsWhateverTheBlockSize) {
  for (HeadingStyle style : {HeadingStyle::Classic, HeadingStyle::Nec2c}) {
    ListingShape shape = ListingShape::fullSphere(15);
    shape.heading = style;
    shape.lineEnding = style == HeadingStyle::Classic ? LineEnding::CrLf : LineEnding::Lf;
    shape.frequenciesMHz = {14.0, 14.05, 14.1};
    testing::ListingLayout layout;
    const std::string bytes = testing::makeListing(shape, &layout);
    for (std::size_t blockSize : {std::size_t{0}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(style == HeadingStyle::Classic ? "classic" : "nec2c") +
                   ", blocks of " + std::to_string(blockSize));
      const std::vector<ListedTable> tables = tablesOf(bytes, blockSize);
      ASSERT_EQ(tables.size(), 3u);
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(tables[k].extent.firstRecord,
                  static_cast<FilePosition>(layout.tables[k].firstRecord));
        EXPECT_EQ(tables[k].extent.tableEnd, static_cast<FilePosition>(layout.tables[k].tableEnd));
        EXPECT_EQ(tables[k].headingLine, static_cast<std::int64_t>(layout.tables[k].headingLine));
        EXPECT_EQ(tables[k].frequencyMHz, shape.frequenciesMHz[k]);
        EXPECT_EQ(tables[k].thetaCount, 13);
        EXPECT_EQ(tables[k].phiCount(), 25);
        EXPECT_TRUE(tables[k].fillsWholeGroups());
      }
      expectTables(bytes, tables);
    }
  }
}

TEST(ListingTables, RealListingsOfBothEngines) {
  std::vector<std::filesystem::path> paths = {
      testing::exampleListing("yagi5.out"),
      testing::exampleListing("dipole.out"),
      testing::exampleListing("vertical.out"),
      std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/cli/command_line/fixtures/azimuth_cut.out",
      std::filesystem::path(RADVIEW_SOURCE_DIR) /
          "tests/cli/command_line/fixtures/elevation_cut.out",
      std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/cli/command_line/fixtures/two_cards.out",
  };
  if (const auto classic = testing::sharedListing("dip-4n.4out")) paths.push_back(*classic);
  for (const auto& path : paths) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = testing::readWholeFile(path);
    expectTables(bytes, tablesOf(bytes));
  }
}

// The theta count found in the table: the records from the first that share its phi.
TEST(ListingTables, FindsTheThetaCountOfEveryShapeOfGrid) {
  const auto fixture = [](const char* name) {
    return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                  "tests/cli/command_line/fixtures" / name);
  };
  ListingShape hemisphere = ListingShape::fullSphere(5);
  hemisphere.thetaCount = 19;
  ListingShape oneRow = ListingShape::fullSphere(5);  // a single horizontal cut
  oneRow.thetaFirst = 90;
  oneRow.thetaCount = 1;
  ListingShape onePlane = ListingShape::fullSphere(5);  // a single vertical cut
  onePlane.phiCount = 1;
  struct Row {
    const char* name;
    std::string bytes;
    std::int32_t thetaCount;
    std::int32_t records;
  };
  const Row rows[] = {
      {"full sphere", testing::readWholeFile(testing::exampleListing("dipole.out")), 37, 2701},
      {"hemisphere", testing::readWholeFile(testing::exampleListing("vertical.out")), 19, 1387},
      {"generated hemisphere", testing::makeListing(hemisphere), 19, 19 * 73},
      {"one horizontal cut", testing::makeListing(oneRow), 1, 73},
      {"one horizontal cut, nec2c", fixture("azimuth_cut.out"), 1, 72},
      {"one vertical cut", testing::makeListing(onePlane), 37, 37},
      {"one vertical cut, nec2c", fixture("elevation_cut.out"), 37, 37},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<ListedTable> tables = tablesOf(row.bytes);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].thetaCount, row.thetaCount);
    EXPECT_EQ(tables[0].records, row.records);
    EXPECT_TRUE(tables[0].fillsWholeGroups());
  }
}

TEST(ListingTables, ATableThatEndsInsideAGroupAndOneWithoutRecords) {
  // The dipole's table cut after 100 records: 37 theta values, 2 groups and 26 records.
  std::string cut = testing::readWholeFile(testing::exampleListing("dipole.out"));
  const std::vector<ListedTable> whole = tablesOf(cut);
  ASSERT_EQ(whole.size(), 1u);
  std::size_t at = static_cast<std::size_t>(whole[0].extent.firstRecord) - 1;
  for (int k = 0; k < 100; ++k) at = cut.find('\n', at) + 1;
  cut.insert(at, "\n");
  const std::vector<ListedTable> shortened = tablesOf(cut);
  ASSERT_EQ(shortened.size(), 1u);
  EXPECT_EQ(shortened[0].records, 100);
  EXPECT_EQ(shortened[0].thetaCount, 37);
  EXPECT_FALSE(shortened[0].fillsWholeGroups());
  EXPECT_NE(tableListText(shortened).find(" 37x2+26 "), std::string::npos)
      << tableListText(shortened);

  // A heading, four header lines and at once the closing line: a table of no records.
  const std::string empty = "- - - RADIATION PATTERNS - - -\r\n\r\nA\r\nB\r\n\r\nAFTER\r\n";
  const std::vector<ListedTable> none = tablesOf(empty);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].records, 0);
  EXPECT_EQ(none[0].thetaCount, 0);
  EXPECT_EQ(none[0].peakGain, 0.0f);
  EXPECT_TRUE(tablesOf("no table here\r\n").empty());
}

// nec2c goes on from the last table of a sweep straight to its DATA CARD line: for the command
// line that line ends the table; the dialogue keeps its rule, reading it as a record.
TEST(ListingTables, ALineThatIsNoRecordEndsATable) {
  const std::string table =
      "---------- RADIATION PATTERNS -----------\n\n ANGLES\n THETA PHI\n DEGREES DEGREES\n"
      "    0.00      0.00   -999.99    -4.98    -4.98      0.0000    -90.00 LINEAR\n"
      "   10.00      0.00   -999.99    -3.24    -3.24      0.0000    -90.00 LINEAR\n";
  const std::string bytes = table + "  DATA CARD No:   4 EN   0\n\n  TOTAL RUN TIME: 40 msec";
  const std::vector<ListedTable> tables = tablesOf(bytes);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].records, 2);
  EXPECT_EQ(tables[0].peakGain, -3.24f);

  FakeFileSystem files(bytes);
  TextFile file(files);
  file.openPath(FakeFileSystem::kListingPath);
  PatternTable dialogue(file);
  const std::optional<TableExtent> extent = dialogue.locatePatternTable();
  ASSERT_TRUE(extent);
  int records = 0;
  file.seek(extent->firstRecord);
  while (dialogue.hasMoreRecords(*extent)) {
    dialogue.readRecord();
    ++records;
  }
  EXPECT_EQ(records, 3);

  // A heading right after a table's last record starts the next table; the end of the data
  // ends the last one, after its closing line or right after its last record.
  for (const std::string& ending : {std::string("\n"), std::string()}) {
    const std::vector<ListedTable> twice = tablesOf(table + table + ending);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].records, 2);
    EXPECT_EQ(twice[1].records, 2);
    EXPECT_EQ(twice[1].headingLine, 8);
  }
  // A closing line of blanks ends the table too, and the numbers after it are none of its.
  for (const std::string blanks : {"   \n", "   \r\n", " \n"}) {
    const std::vector<ListedTable> closed =
        tablesOf(table + blanks + "    0.00      0.00    10.00    10.00    10.00 0.0 0.0 LINEAR\n");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].records, 2);
    EXPECT_EQ(closed[0].peakGain, -3.24f);
  }
  const std::string cutShort = table.substr(0, table.size() - 1);  // no line end at all
  ASSERT_EQ(tablesOf(cutShort).size(), 1u);
  EXPECT_EQ(tablesOf(cutShort)[0].records, 2);
}

// The line of each heading, however the lines end: the lines of a table's records are not
// counted again, so each must be one line end as the count takes them.
TEST(ListingTables, HeadingLinesWhateverTheLineEnds) {
  const auto tableWith = [](const std::string& end, const std::string& odd) {
    return "---------- RADIATION PATTERNS -----------" + end + end + " ANGLES" + end +
           " THETA PHI" + end + " DEGREES DEGREES" + end +
           "    0.00      0.00   -999.99    -4.98    -4.98      0.0000    -90.00 LINEAR" + odd +
           end + "   10.00      0.00   -999.99    -3.24    -3.24      0.0000    -90.00 LINEAR" +
           end + end;
  };
  // Line ends as the reader takes them: CR LF, CR alone, LF alone.
  const auto lineEndsBefore = [](const std::string& bytes, std::size_t offset) {
    std::int64_t ends = 0;
    for (std::size_t i = 0; i < offset; ++i) {
      const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if ((bytes[i] == '\n' || bytes[i] == '\r') && !crLf) ++ends;
    }
    return ends;
  };
  struct Row {
    const char* name;
    std::string end;
    std::string odd;  // at the end of the first record's line
    std::int32_t records;
  };
  const Row rows[] = {
      {"CR LF", "\r\n", "", 2},
      {"CR alone", "\r", "", 2},
      {"LF alone", "\n", "", 2},
      {"a NUL in a record", "\r\n", std::string("  x\0y", 5), 2},
      {"a quote and a comma in a record", "\n", "  \"a,b\"", 2},
      // A line end within quotes ends the record's line all the same, and the table.
      {"a line end within quotes", "\n", "  \"a,\nb\"", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string table = tableWith(row.end, row.odd);
    const std::string bytes = "TEXT" + row.end + table + "A, B" + row.end + table + table;
    const std::vector<ListedTable> tables = tablesOf(bytes);
    ASSERT_EQ(tables.size(), 3u);
    std::size_t heading = 0;
    for (const ListedTable& listed : tables) {
      heading = bytes.find("---------- RADIATION", heading + 1);
      EXPECT_EQ(listed.records, row.records);
      EXPECT_EQ(listed.headingLine, lineEndsBefore(bytes, heading) + 1) << listed.number;
    }
  }
}

// The counts that locating a table learns on the way are those that the pictures' reads of its
// records give, with the record index and without it.
TEST(ListingTables, CountsOnTheWayAreThoseOfReadingTheRecords) {
  std::mt19937 random(20261224);
  std::vector<std::string> listings = {
      testing::readWholeFile(testing::exampleListing("yagi5.out")),
      testing::makeListing(testing::smallShape(7, 5)),
  };
  for (int k = 0; k < 300; ++k) {
    ListingShape shape = testing::smallShape(3 + k % 5, 2 + k % 4);
    shape.frequenciesMHz = {1.0, 2.0};
    listings.push_back(testing::mutateListing(testing::makeListing(shape), random, 1 + k % 4));
  }
  int compared = 0;
  for (const std::string& bytes : listings) {
    for (const std::size_t capacity : {RecordIndex::kDefaultCapacity, std::size_t{0}}) {
      FakeFileSystem files(bytes);
      TextFile file(files);
      file.openPath(FakeFileSystem::kListingPath);
      PatternTable table(file, capacity);
      std::vector<ListedTable> tables;
      try {
        tables = listTables(file, table);
      } catch (const ListingFault&) {
        continue;  // a mutation made a bad record
      }
      for (const ListedTable& listed : tables) {
        TableCounter counter;
        RecordStart at = table.firstRecord(listed.extent);
        while (PatternTable::hasRecord(listed.extent, at)) {
          const PatternRecord record = table.readRecord(at, at);
          counter.add(record.theta, record.phi, record.totalGain, record.totalGain);
        }
        EXPECT_EQ(listed.records, counter.counts().records);
        EXPECT_EQ(listed.thetaCount, counter.counts().leadingPhiRecords);
        EXPECT_EQ(listed.peakGain, counter.counts().largestGain);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 500);
}

TEST(ListingTables, TheListReadsWellAndSplitsOnBlanks) {
  const std::string bytes = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  const std::string text = tableListText(tablesOf(bytes));
  // Without the feeds, the columns after the heading's line are "-".
  EXPECT_EQ(
      text,
      "table  freq_mhz  grid        records  peak_dbi  line       r_ohm      x_ohm       swr\n"
      "    1   14.0000  19x37           703      9.69  300              -          -         -\n"
      "    2   14.1000  19x37           703      9.81  1156             -          -         -\n"
      "    3   14.2000  19x37           703      9.95  2012             -          -         -\n");
  ListingShape single = ListingShape::fullSphere(30);
  EXPECT_NE(tableListText(tablesOf(testing::makeListing(single))).find("       -  7x13 "),
            std::string::npos);
}

}  // namespace
}  // namespace radview
