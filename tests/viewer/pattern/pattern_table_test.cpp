// The table reader on small listings and on real ones: where the table is found, how it is
// bounded, the peak gain, and the record operations the tracer walks with.
#include "viewer/pattern_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>

#include "runtime/runtime_error.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

using testing::dataLine;
using testing::joinLines;
using testing::OpenListing;
using testing::positionOfLine;

// The two headings behave differently after the match: with this one the reader skips a fixed four
// lines, with the dashed one it stops early at a units line. Tests that loop over both check that
// a result does not depend on that difference.
constexpr const char* kClassic = "- - - RADIATION PATTERNS - - -";
constexpr const char* kNec2c = "---------- RADIATION PATTERNS -----------";

// Four lines, the last of them the units line. The fixed skip of four and the search for a line
// that starts with DEGREES therefore both end in front of the first data line, so this header
// serves either kind of heading.
const std::vector<std::string> kClassicHeader = {
    "",
    "  - - ANGLES - -           - POWER GAINS -       - - - POLARIZATION - - -",
    "  THETA     PHI        VERT.   HOR.    TOTAL      AXIAL     TILT   SENSE",
    " DEGREES  DEGREES       DB      DB      DB        RATIO     DEG.",
};

// The largest gain, 1.25, is in the middle and the gains on both sides are negative. A peak search
// that kept the first or the last value would not return it.
const std::vector<std::string> kThreeRecords = {
    dataLine("0.00", "0.00", "-3.50"),
    dataLine("5.00", "0.00", "1.25"),
    dataLine("10.00", "0.00", "-0.75"),
};

// A listing laid out as the engines write it; `firstData` receives the index of the first
// data line and `closing` that of the line that closes the table.
struct Listing {
  // The lines are kept without their line ends, so one listing can be written out with any of the
  // three ends and its expected positions worked out for each.
  std::vector<std::string> lines;
  std::size_t firstData = 0;
  std::size_t closing = 0;

  std::string bytes(std::string_view end = "\r\n") const { return joinLines(lines, end); }
  // The extent that the reader should report for these lines. The table's end is the start of the
  // line after the closing one, so with "\r\n" the closing line itself lies at tableEnd - 2. Pass
  // the same `end` here as to bytes(), since the length of the line ends moves every later
  // position.
  TableExtent extent(std::string_view end = "\r\n") const {
    return {positionOfLine(lines, end, firstData), positionOfLine(lines, end, closing + 1)};
  }
};

// Puts the parts one after the other and notes the two indices on the way. With the defaults there
// are 3 lines before the heading, the heading and 4 header lines, so firstData is 8; three records
// later closing is 11. The gain line behind the empty line is there to show that the table ends
// before it.
Listing makeListing(const std::string& heading,
                    const std::vector<std::string>& header = kClassicHeader,
                    const std::vector<std::string>& records = kThreeRecords,
                    const std::vector<std::string>& before = {"1", "  NEC OUTPUT", ""}) {
  Listing listing;
  listing.lines = before;
  listing.lines.push_back(heading);
  listing.lines.insert(listing.lines.end(), header.begin(), header.end());
  listing.firstData = listing.lines.size();
  listing.lines.insert(listing.lines.end(), records.begin(), records.end());
  listing.closing = listing.lines.size();
  listing.lines.push_back("");
  listing.lines.push_back("   AVERAGE POWER GAIN= 1.00940E+00");
  listing.lines.push_back("");
  return listing;
}

// Runs the action and returns the code of its RuntimeError, or 0 if it ends normally. Any other
// exception passes through and fails the test that called it.
std::int16_t errorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(LocatePatternTable, HeadingVariants) {
  struct Row {
    const char* heading;
    bool found;
  };
  const Row rows[] = {
      // The classic heading: blanks at either end and a leading tab do not matter.
      {"- - - RADIATION PATTERNS - - -", true},
      {"                  - - - RADIATION PATTERNS - - -", true},
      {"- - - RADIATION PATTERNS - - -      ", true},
      {"\t- - - RADIATION PATTERNS - - -", true},
      {" \t  - - - RADIATION PATTERNS - - -  ", true},
      // ... but inner blanks, case and a trailing tab do.
      {"- - -  RADIATION PATTERNS - - -", false},
      {"- - - RADIATION  PATTERNS - - -", false},
      {"-- - RADIATION PATTERNS - - -", false},
      {"- - - Radiation Patterns - - -", false},
      {"- - - radiation patterns - - -", false},
      {"- - - RADIATION PATTERNS - - -\t", false},
      {"- - - RADIATION PATTERNS - -", false},
      // The dashed headings of the Unix engines.
      {"---------- RADIATION PATTERNS -----------", true},
      {"----- RADIATION PATTERNS -----", true},
      {"- RADIATION PATTERNS -", true},
      {"      ---------- RADIATION PATTERNS -----------   ", true},
      {"\t----- RADIATION PATTERNS -----", true},
      {"---------- RADIATION PATTERNS", false},
      {"RADIATION PATTERNS -----------", false},
      {"RADIATION PATTERNS", false},
      {"----------  RADIATION PATTERNS -----------", false},
      {"---------- RADIATION PATTERNS-----------", false},
      {"----------RADIATION PATTERNS -----------", false},
      {"---------- RADIATION PATTERNS ----- ------", false},
      {"---------- radiation patterns -----------", false},
      {"---------- RADIATION PATTERNS -----------\t", false},
      {"=--------- RADIATION PATTERNS -----------", false},
      {"", false},
  };
  for (const Row& row : rows) {
    // PrintToString shows the heading in quotes with its tabs escaped; rows that differ only in
    // blanks or a tab could not be told apart in a failure message otherwise.
    SCOPED_TRACE(::testing::PrintToString(std::string(row.heading)));
    const Listing listing = makeListing(row.heading);
    OpenListing open(listing.bytes());
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    if (row.found) {
      ASSERT_TRUE(extent.has_value());
      EXPECT_EQ(*extent, listing.extent());
      // A successful search leaves the file at the end of the table, not at its first record.
      // Callers that want the records have to seek back to firstRecord first.
      EXPECT_EQ(open.file.position(), listing.extent().tableEnd);
    } else {
      EXPECT_FALSE(extent.has_value());
    }
  }
}

// The classic heading is followed by a skip of exactly four lines. After a dashed one the skip
// ends with the first line that starts with DEGREES, behind blanks or tabs if there are any, and
// after four lines if there is no such line.
TEST(LocatePatternTable, HeaderLinesAfterEachHeading) {
  struct Row {
    const char* name;
    const char* heading;
    std::vector<std::string> header;
    std::size_t skipped;  // lines of the header the reader skips
  };
  const Row rows[] = {
      {"nec2c: blank line and three header lines",
       kNec2c,
       {"", " ---- ANGLES -----", "  THETA      PHI", " DEGREES   DEGREES"},
       4},
      {"nec2++: no blank line",
       "----- RADIATION PATTERNS -----",
       {" ---- ANGLES -----", "  THETA      PHI", " DEGREES   DEGREES"},
       3},
      {"units line behind blanks and tabs", kNec2c, {"", " \t DEGREES  DEGREES"}, 2},
      {"units line first", kNec2c, {"DEGREES"}, 1},
      {"no units line: four lines at most", kNec2c, {"", "ANGLES", "THETA", "UNITS"}, 4},
      {"lower-case units do not count", kNec2c, {"", "degrees", "THETA", "UNITS"}, 4},
      {"units word inside a line does not count", kNec2c, {"", "IN DEGREES", "THETA", "X"}, 4},
      // The classic heading always skips four, even when the first data line is among them.
      {"classic heading, three header lines",
       kClassic,
       {" ---- ANGLES -----", "  THETA      PHI", " DEGREES   DEGREES"},
       4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Listing listing = makeListing(row.heading, row.header);
    const std::size_t headingLine = listing.firstData - row.header.size() - 1;
    OpenListing open(listing.bytes());
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->firstRecord,
              positionOfLine(listing.lines, "\r\n", headingLine + 1 + row.skipped));
    // However many header lines are skipped, the table ends behind the same empty line.
    EXPECT_EQ(extent->tableEnd, listing.extent().tableEnd);
  }
}

// The search reads the file as comma-separated items that may be quoted, not as plain lines.
// Commas and quotes in the text before the heading therefore decide whether the heading is seen as
// an item of its own.
TEST(LocatePatternTable, LinesBeforeTheHeading) {
  struct Row {
    const char* name;
    std::vector<std::string> before;
    bool found;
  };
  const Row rows[] = {
      {"commas are read a piece at a time", {"1", "A, B, C", ",", "X,Y,", ",,,"}, true},
      {"a quoted item that closes on its own line", {"\"QUOTED\" TEXT", "\"ONE\",\"TWO\""}, true},
      // An opening quote runs on over line ends to the next quote, heading included.
      {"a quote open across the heading", {"1", "  \"A NOTE THAT OPENS A QUOTE"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Listing listing = makeListing(kClassic, kClassicHeader, kThreeRecords, row.before);
    if (!row.found) {
      // The quote closes somewhere after the heading; the rest reads on to the end.
      listing.lines[listing.firstData] += " AND CLOSES IT\"";
    }
    OpenListing open(listing.bytes());
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_EQ(extent.has_value(), row.found);
    if (row.found) {
      EXPECT_EQ(*extent, listing.extent());
    }
  }
}

// The first heading is part of a quoted item that runs over three lines and must not count. The
// search has to go on behind the closing quote and still find the second heading.
TEST(LocatePatternTable, HeadingHiddenInAQuoteThenARealOne) {
  const Listing real = makeListing(kClassic);
  std::vector<std::string> lines = {"1", "\"A QUOTED NOTE", kClassic, "ENDS HERE\""};
  const std::size_t shift = lines.size();
  lines.insert(lines.end(), real.lines.begin(), real.lines.end());
  OpenListing open(joinLines(lines, "\r\n"));
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  ASSERT_TRUE(extent.has_value());
  EXPECT_EQ(extent->firstRecord, positionOfLine(lines, "\r\n", shift + real.firstData));
  EXPECT_EQ(extent->tableEnd, positionOfLine(lines, "\r\n", shift + real.closing + 1));
}

// The fourth header line is skipped as a header and, being empty, also closes the table. The start
// and the end then fall on the same position, and the three data lines that follow are not part of
// the table. The dashed heading has no units line here, so it takes four lines as well.
TEST(LocatePatternTable, EmptyFourthHeaderLineGivesAnEmptyTable) {
  for (const char* heading : {kClassic, kNec2c}) {
    SCOPED_TRACE(heading);
    const Listing listing = makeListing(heading, {"", "ANGLES", "THETA", ""});
    OpenListing open(listing.bytes());
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->firstRecord, positionOfLine(listing.lines, "\r\n", listing.firstData));
    EXPECT_EQ(extent->tableEnd, extent->firstRecord);
  }
}

TEST(FindPeakGain, AnEmptyTableHasPeakZero) {
  struct Row {
    const char* name;
    std::vector<std::string> after;  // the lines after the closing one
  };
  const Row rows[] = {
      {"gains after the table are not the table's", {"   AVERAGE POWER GAIN= 1.00940E+00 X"}},
      // Reading a record there would run into the end of the file.
      {"one more empty line, then the end", {""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> lines = {"1", kClassic};
    lines.insert(lines.end(), kClassicHeader.begin(), kClassicHeader.end());
    // The index of the empty line that directly follows the header: 2 + 4 = 6.
    const std::size_t closing = lines.size();
    lines.push_back("");
    lines.insert(lines.end(), row.after.begin(), row.after.end());
    OpenListing open(joinLines(lines, "\r\n"));
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    // Here the table starts on its own closing line. The peak search has to test for that line
    // before it reads a record, or it would read on into the lines behind the table.
    EXPECT_EQ(extent->firstRecord, positionOfLine(lines, "\r\n", closing));
    EXPECT_EQ(open.table.findPeakGain(*extent), 0.0f);
    EXPECT_TRUE(testing::readAllRecords(open, *extent).empty());
  }
}

TEST(LocatePatternTable, NoTableWithoutItsEnd) {
  const std::string heading = std::string(kClassic) + "\r\n" + joinLines(kClassicHeader, "\r\n");
  // Each record carries its own line end, but the empty line that closes a table is not included.
  // A row that wants one has to add another "\r\n".
  const std::string records = joinLines(kThreeRecords, "\r\n");
  struct Row {
    const char* name;
    std::string bytes;
  };
  // A table counts only if its closing empty line is found before the data ends. In the last row
  // that line does exist, but behind the Ctrl-Z, where the reader must no longer look.
  const Row rows[] = {
      {"no heading at all", "1\r\n  NEC OUTPUT\r\n\r\n" + records + "\r\n"},
      {"an empty file", ""},
      {"the heading is the last line", "1\r\n" + std::string(kClassic) + "\r\n"},
      {"the heading without a line end", "1\r\n" + std::string(kClassic)},
      {"the data runs to the end", "1\r\n" + heading + records},
      {"the last data line has no line end",
       "1\r\n" + heading + records.substr(0, records.size() - 2)},
      {"the end of data is a Ctrl-Z", "1\r\n" + heading + records + "\x1a\r\n\r\nMORE\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenListing open(row.bytes);
    EXPECT_FALSE(open.table.locatePatternTable().has_value());
  }
}

// A file that ends right after the heading has no table, as the test above expects. Once a header
// line follows, the reader is committed to the skip: these rows have one to three header lines and
// no units line, so it asks for another line and fails with an error instead of returning nothing.
TEST(LocatePatternTable, EndOfDataInsideTheHeaderLinesIsAnError) {
  const std::string rows[] = {
      std::string(kClassic) + "\r\n\r\n",
      std::string(kClassic) + "\r\n\r\n  ANGLES\r\n  THETA\r\n",
      std::string(kNec2c) + "\r\n\r\n  ANGLES\r\n",
      std::string(kNec2c) + "\r\n\r\n  ANGLES\r\n  THETA",
  };
  for (const std::string& bytes : rows) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    OpenListing open("1\r\n" + bytes);
    EXPECT_EQ(errorCodeOf([&] { open.table.locatePatternTable(); }),
              static_cast<std::int16_t>(ErrorCode::InputPastEndOfFile));
  }
}

// The peak has a floor of zero: gains of -999.99, -21.06 and -0.01 give 0, while 2.15, 8.92 and
// 8.91 give 8.92. Code that scales by the peak can rely on it not being negative.
TEST(FindPeakGain, PeakNeverBelowZero) {
  struct Row {
    std::vector<std::string> records;
    float peak;
  };
  const Row rows[] = {
      {{dataLine("90.00", "0.00", "1.92")}, 1.92f},
      {{dataLine("90.00", "0.00", "-1.39")}, 0.0f},
      {{dataLine("90.00", "0.00", "-999.99")}, 0.0f},
      {kThreeRecords, 1.25f},
      {{dataLine("0.00", "0.00", "-999.99"), dataLine("5.00", "0.00", "-21.06"),
        dataLine("10.00", "0.00", "-0.01")},
       0.0f},
      {{dataLine("0.00", "0.00", "2.15"), dataLine("5.00", "0.00", "8.92"),
        dataLine("10.00", "0.00", "8.91")},
       8.92f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.records.front());
    const Listing listing = makeListing(kClassic, kClassicHeader, row.records);
    OpenListing open(listing.bytes());
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    // The comparison is exact, so the number read from the text must round to the same 32-bit
    // float as the literal.
    EXPECT_EQ(open.table.findPeakGain(*extent), row.peak);
    // The peak search ends after the last record, in front of the closing line.
    EXPECT_EQ(open.file.position(), extent->tableEnd - 2);
    EXPECT_EQ(testing::readAllRecords(open, *extent).size(), row.records.size());
  }
}

TEST(PatternTable, SameTableWhateverTheLineEnds) {
  const Listing listing = makeListing(kClassic);
  // Theta, phi and the total gain, the only columns of a data line that a record keeps.
  const std::vector<PatternRecord> expected = {
      {0.0f, 0.0f, -3.5f}, {5.0f, 0.0f, 1.25f}, {10.0f, 0.0f, -0.75f}};
  // A one-byte line end makes each line a byte shorter than "\r\n" does. The first record, behind
  // 8 lines, moves 8 bytes towards the start and the table's end, behind 12 lines, moves 12, but
  // the records and the peak stay the same.
  for (std::string_view end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    OpenListing open(listing.bytes(end));
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(*extent, listing.extent(end));
    EXPECT_EQ(open.table.findPeakGain(*extent), 1.25f);
    EXPECT_EQ(testing::readAllRecords(open, *extent), expected);
  }
}

TEST(PatternTable, RecordsAndSkipsConsumeWholeLines) {
  const Listing listing = makeListing(kClassic);
  OpenListing open(listing.bytes());
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  ASSERT_TRUE(extent.has_value());
  // The position of a data line counted from 0. With three records, lineStart(3) is the closing
  // line.
  auto lineStart = [&](std::size_t record) {
    return positionOfLine(listing.lines, "\r\n", listing.firstData + record);
  };

  // Locating the table left the file at its end, so it has to go back before a record can be read.
  open.file.seek(extent->firstRecord);
  EXPECT_EQ(open.table.readRecord(), (PatternRecord{0.0f, 0.0f, -3.5f}));
  EXPECT_EQ(open.file.position(), lineStart(1));
  EXPECT_TRUE(open.table.hasMoreRecords(*extent));

  struct Skip {
    std::int32_t n;
    std::size_t toRecord;  // from the first record
  };
  // Zero and negative counts must leave the position where it is. INT32_MIN is among them because
  // it has no positive counterpart, so code that negated the count would overflow.
  const Skip skips[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {-1, 0}, {INT32_MIN, 0}};
  for (const Skip& skip : skips) {
    SCOPED_TRACE(skip.n);
    open.file.seek(extent->firstRecord);
    open.table.skipRecords(skip.n);
    EXPECT_EQ(open.file.position(), lineStart(skip.toRecord));
  }

  // After the last record the next line is the closing one.
  open.file.seek(lineStart(2));
  EXPECT_TRUE(open.table.hasMoreRecords(*extent));
  open.table.skipRecords(1);
  // The position is now tableEnd - 2, which is still in front of the table's end. The check
  // therefore has to leave out the closing line and cannot simply compare with tableEnd.
  EXPECT_FALSE(open.table.hasMoreRecords(*extent));
}

// No table is located here: skipping needs only a position in the file. A record cut short by the
// end of the file must not raise an error, since an exception would fail the test.
TEST(PatternTable, SkippingPastTheEndIsHarmless) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"whole lines", joinLines(kThreeRecords, "\r\n")},
      {"a record cut short", "1 2 3 4 5 REST\r\n6 7"},
      {"a record cut short after its numbers", "1 2 3 4 5"},
      {"an empty file", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenListing open(row.bytes);
    // 4 is one more than the three whole records. With INT32_MAX the test ends in reasonable time
    // only if the skip stops at the end of the file instead of counting on.
    for (std::int32_t n : {4, 32767, INT32_MAX}) {
      open.file.seek(1);
      open.table.skipRecords(n);
      EXPECT_TRUE(open.file.atEnd());
      // Positions count from 1, so the end of the data is one more than its size; for the empty
      // file it is 1.
      EXPECT_EQ(open.file.position(), static_cast<FilePosition>(row.bytes.size() + 1));
    }
  }
}

// --- Real listings -------------------------------------------------------------------------

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the text just put in. This matters when `to` contains `from`: in
  // turning "\n" into "\r\n", searching again from the same place would find the new "\n" without
  // end. `from` must not be empty, because an empty string is found at every position and the loop
  // would not stop.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct TableSummary {
  std::size_t records = 0;
  float peak = 0;
  std::vector<PatternRecord> all;
};

// Reads a whole listing through the reader under test. A missing table is reported with EXPECT and
// an empty summary, because ASSERT cannot be used in a function that returns a value.
TableSummary summarise(const std::string& bytes) {
  OpenListing open(bytes);
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  EXPECT_TRUE(extent.has_value());
  if (!extent) return {};
  TableSummary summary;
  summary.peak = open.table.findPeakGain(*extent);
  summary.all = testing::readAllRecords(open, *extent);
  summary.records = summary.all.size();
  return summary;
}

// The expected gains are taken from the bytes alone, without the table object under test, so that
// the two readings can be compared.
std::vector<float> totalGainsByHand(const std::string& bytes) {
  std::vector<float> gains;
  for (const PatternRecord& record : testing::recordsByHand(bytes)) {
    gains.push_back(record.totalGain);
  }
  return gains;
}

// Applies the reader's floor of zero to the expected gains. The list must not be empty, since the
// largest element is dereferenced without a check.
float peakOf(const std::vector<float>& gains) {
  return std::max(0.0f, *std::max_element(gains.begin(), gains.end()));
}

TEST(PatternTableOnRealListings, Nec2cListingAndItsClassicTwinAgree) {
  const std::string unix = testing::readWholeFile(testing::exampleListing("dipole.out"));
  // Both conditions are needed to make the twin. Without the dashed heading there would be nothing
  // to replace, and a "\r" already present would be doubled when "\n" becomes "\r\n".
  ASSERT_NE(unix.find(kNec2c), std::string::npos);
  ASSERT_EQ(unix.find('\r'), std::string::npos);
  const std::string classic = replaceAll(replaceAll(unix, "\n", "\r\n"), kNec2c, kClassic);

  const TableSummary fromUnix = summarise(unix);
  const TableSummary fromClassic = summarise(classic);
  const std::vector<float> gains = totalGainsByHand(unix);
  EXPECT_EQ(fromUnix.records, 37u * 73u);
  EXPECT_EQ(fromUnix.records, gains.size());
  EXPECT_EQ(fromUnix.peak, peakOf(gains));
  EXPECT_EQ(fromClassic.records, fromUnix.records);
  EXPECT_EQ(fromClassic.peak, fromUnix.peak);
  // Only the values are compared. The positions of the two tables differ, as the heading and the
  // line ends have different lengths.
  EXPECT_EQ(fromClassic.all, fromUnix.all);
  // The records line up with the data lines: theta runs fastest, 5° a line.
  ASSERT_EQ(fromUnix.all.size(), 37u * 73u);
  // With 37 theta values to a group, a record's index is 37 times its phi step plus its theta
  // step. Index 37 is thus theta 0 at phi 5, and the last one, 72 * 37 + 36 = 2700, is theta 180
  // at phi 360.
  EXPECT_EQ(fromUnix.all[1], (PatternRecord{5.0f, 0.0f, gains[1]}));
  EXPECT_EQ(fromUnix.all[37], (PatternRecord{0.0f, 5.0f, gains[37]}));
  EXPECT_EQ(fromUnix.all.back(), (PatternRecord{180.0f, 360.0f, gains.back()}));
}

TEST(PatternTableOnRealListings, EveryExampleIsFound) {
  struct Row {
    const char* name;
    std::size_t records;
  };
  const Row rows[] = {{"dipole.out", 37 * 73}, {"yagi3.out", 37 * 73}, {"vertical.out", 19 * 73}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = testing::readWholeFile(testing::exampleListing(row.name));
    const TableSummary summary = summarise(bytes);
    const std::vector<float> gains = totalGainsByHand(bytes);
    // Both readings are checked against a fixed count, so records that both of them missed would
    // still be noticed.
    EXPECT_EQ(summary.records, row.records);
    EXPECT_EQ(gains.size(), row.records);
    EXPECT_EQ(summary.peak, peakOf(gains));
  }
}

TEST(PatternTableOnRealListings, ClassicEngineListing) {
  const std::optional<std::filesystem::path> path = testing::sharedListing("dip-4n.4out");
  // The listing may be absent, and then the test is skipped rather than failed.
  if (!path) GTEST_SKIP() << "the shared listings are not here";
  const std::string bytes = testing::readWholeFile(*path);

  const std::size_t heading = bytes.find(kClassic);
  ASSERT_NE(heading, std::string::npos);
  // The extent is worked out by searching the bytes: the units line after the heading, the line
  // end behind it, then the first empty line. The 4 added to `end` covers the line end of the last
  // record and that of the empty line.
  const std::size_t units = bytes.find(" DEGREES", heading);
  const std::size_t first = bytes.find("\r\n", units) + 2;
  const std::size_t end = bytes.find("\r\n\r\n", first) + 4;

  OpenListing open(bytes);
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  ASSERT_TRUE(extent.has_value());
  // Offsets in the string count from 0 and file positions from 1.
  EXPECT_EQ(extent->firstRecord, static_cast<FilePosition>(first + 1));
  EXPECT_EQ(extent->tableEnd, static_cast<FilePosition>(end + 1));
  const std::vector<float> gains = totalGainsByHand(bytes);
  EXPECT_EQ(open.table.findPeakGain(*extent), peakOf(gains));
  // Fixes the value itself, so an error shared by both readings would not pass unseen.
  EXPECT_EQ(peakOf(gains), 1.92f);
  const std::vector<PatternRecord> records = testing::readAllRecords(open, *extent);
  ASSERT_EQ(records.size(), 37u * 73u);
  // Theta runs from -180 up to 0 in this listing, 37 values in steps of 5 degrees, so the reader
  // must keep the sign of negative angles.
  EXPECT_EQ(records.front(), (PatternRecord{-180.0f, 0.0f, 1.92f}));
  EXPECT_EQ(records.back(), (PatternRecord{0.0f, 360.0f, 1.92f}));
}

}  // namespace
}  // namespace radview
