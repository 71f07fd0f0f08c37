/*
 * Checks generated listings by reading them back as plain text and comparing what is found with
 * the layout that makeListing reports and the gains that listedGain gives. The table tests cut the
 * text into lines, turn the layout's positions into line indexes and look up headings and data
 * lines by those. The pattern behind the gains is tested directly, and a last test covers the
 * listing as a file on disk. Layout positions count from 1 while string and vector indexes count
 * from 0, hence the small offsets throughout.
 */
#include "tests/support/listing_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace radview::testing {
namespace {

// The listing cut into lines at its own line ends, each without them.
std::vector<std::string> linesOf(const std::string& text, LineEnding ending) {
  const std::string end = ending == LineEnding::CrLf ? "\r\n" : "\n";
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size()) {
    lines.push_back(text.substr(from, at - from));
  }
  // After the loop, from stands just past the last line end, so it equals the size only when
  // nothing follows that end. Empty text passes too and gives no lines.
  EXPECT_EQ(from, text.size()) << "the last line has no line end";
  return lines;
}

// Turns a 1-based position into a 0-based index into linesOf's result by counting the line ends
// before it. Position 1 gives 0.
std::size_t lineIndexAt(const std::string& text, std::size_t position, LineEnding ending) {
  // One character per line end is enough to count; for CR LF it is the CR.
  const char last = ending == LineEnding::CrLf ? '\r' : '\n';
  std::size_t index = 0;
  // Written as i + 1 < position, not i < position - 1, so that an unsigned position of 0 cannot
  // wrap round.
  for (std::size_t i = 0; i + 1 < position; ++i) {
    if (text[i] == last) ++index;
  }
  return index;
}

TEST(ListingGeneratorTest, TablesOfEveryLayoutHoldTheGridInPlace) {
  struct Row {
    const char* name;
    ListingShape shape;
    const char* heading;
    const char* unitsStart;
  };
  ListingShape classicFive = ListingShape::fullSphere(5);
  ListingShape dashedTwo = ListingShape::fullSphere(2);
  dashedTwo.heading = HeadingStyle::Nec2c;
  dashedTwo.lineEnding = LineEnding::Lf;
  ListingShape smallNulls;
  // Theta runs from -90 to 90, meeting the pole at i = 3, and phi takes 10, 50 and 90: 21 records,
  // none of the starts at zero.
  smallNulls.thetaFirst = -90;
  smallNulls.thetaStep = 30;
  smallNulls.thetaCount = 7;
  smallNulls.phiFirst = 10;
  smallNulls.phiStep = 40;
  smallNulls.phiCount = 3;
  smallNulls.nullDirections = true;
  const Row rows[] = {
      {"classic 5 degrees", classicFive, "- - - RADIATION PATTERNS - - -", " DEGREES  DEGREES"},
      {"nec2c 2 degrees, LF", dashedTwo, "---------- RADIATION PATTERNS -----------",
       " DEGREES   DEGREES"},
      {"a small grid with nulls", smallNulls, "- - - RADIATION PATTERNS - - -",
       " DEGREES  DEGREES"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListingLayout layout;
    const std::string text = makeListing(row.shape, &layout);
    EXPECT_EQ(layout.bytes, text.size());
    EXPECT_EQ(layout.records, static_cast<std::size_t>(row.shape.thetaCount * row.shape.phiCount));
    if (row.shape.lineEnding == LineEnding::Lf) {
      EXPECT_EQ(text.find('\r'), std::string::npos);
    } else {
      for (std::size_t at = text.find('\n'); at != std::string::npos;
           at = text.find('\n', at + 1)) {
        ASSERT_EQ(text[at - 1], '\r') << "a bare line feed at " << at;
      }
    }

    const std::vector<std::string> lines = linesOf(text, row.shape.lineEnding);
    const std::size_t first = lineIndexAt(text, layout.firstRecord, row.shape.lineEnding);
    const std::size_t end = lineIndexAt(text, layout.tableEnd, row.shape.lineEnding);
    // Stops the test before first - 5 below can wrap round and index outside lines.
    ASSERT_GE(first, 5u);
    // Positions fall on line starts.
    EXPECT_EQ(text[layout.firstRecord - 2], '\n');
    // The 1-based tableEnd is index tableEnd - 1, so the character before it is at tableEnd - 2.
    EXPECT_EQ(text[layout.tableEnd - 2], '\n');
    // The heading, a blank line, two header lines and the units line, then the data lines and
    // one blank line.
    EXPECT_NE(lines[first - 5].find(row.heading), std::string::npos) << lines[first - 5];
    // The heading must be the first thing on its line after the indent; an extra dash in front
    // would still satisfy the search above, but not this.
    EXPECT_EQ(lines[first - 5].find_first_not_of(' '), lines[first - 5].find(row.heading));
    EXPECT_EQ(lines[first - 4], "");
    // With a start of 0, rfind can match only at the front of the line, which makes this a prefix
    // test.
    EXPECT_EQ(lines[first - 1].rfind(row.unitsStart, 0), 0u) << lines[first - 1];
    // The small grid gives 21 + 1 = 22. This is an assertion because the loops below index lines
    // by the record count.
    ASSERT_EQ(end - first, layout.records + 1);
    EXPECT_EQ(lines[end - 1], "");

    // Theta varies fastest: in the small grid, j = 1 and i = 2 is line first + 3 + 4 + 2, with
    // theta -30 and phi 50.
    std::size_t index = first;
    for (int j = 0; j < row.shape.phiCount; ++j) {
      for (int i = 0; i < row.shape.thetaCount; ++i, ++index) {
        const double theta = row.shape.thetaFirst + i * row.shape.thetaStep;
        const double phi = row.shape.phiFirst + j * row.shape.phiStep;
        double t, p, vertical, horizontal, total;
        char rest[200] = "";
        // The width of 199 leaves room in rest for the terminator. The last item needs at least
        // one character to match, so a line with nothing after its fifth number returns 5 and
        // fails.
        ASSERT_EQ(std::sscanf(lines[index].c_str(), "%lf %lf %lf %lf %lf %199[^\n]", &t, &p,
                              &vertical, &horizontal, &total, rest),
                  6)
            << lines[index];
        EXPECT_DOUBLE_EQ(t, theta);
        EXPECT_DOUBLE_EQ(p, phi);
        // Half a unit of the second decimal, the most that rounding the listed gain can take away.
        EXPECT_NEAR(total, listedGain(row.shape, theta, phi), 0.005) << lines[index];
        // Text always follows the fifth number, and no comma or quote is in the line.
        EXPECT_NE(rest[0], '\0');
        EXPECT_EQ(lines[index].find_first_of(",\""), std::string::npos);
      }
    }
  }
}

TEST(ListingGeneratorTest, ASweepHasAFrequencyBlockAndATableForEachStep) {
  for (HeadingStyle style : {HeadingStyle::Classic, HeadingStyle::Nec2c}) {
    ListingShape shape = ListingShape::fullSphere(30);
    shape.heading = style;
    shape.lineEnding = style == HeadingStyle::Classic ? LineEnding::CrLf : LineEnding::Lf;
    shape.frequenciesMHz = {14.0, 14.1, 14.2};
    ListingLayout layout;
    const std::string text = makeListing(shape, &layout);
    const std::vector<std::string> lines = linesOf(text, shape.lineEnding);
    // The loop below indexes three tables, so a wrong count must end the test here.
    ASSERT_EQ(layout.tables.size(), 3u);
    EXPECT_EQ(layout.firstRecord, layout.tables[0].firstRecord);
    const char* frequencyLines[] = {"FREQUENCY= 1.4000E+01 MHZ", "FREQUENCY= 1.4100E+01 MHZ",
                                    "FREQUENCY= 1.4200E+01 MHZ"};
    const char* dashedLines[] = {"FREQUENCY : 1.4000E+01 MHz", "FREQUENCY : 1.4100E+01 MHz",
                                 "FREQUENCY : 1.4200E+01 MHz"};
    std::size_t searchFrom = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const TableLayout& table = layout.tables[k];
      const std::string& heading = lines[table.headingLine - 1];
      EXPECT_NE(heading.find("RADIATION PATTERNS"), std::string::npos) << heading;
      // headingLine counts from 1, so the heading is at index headingLine - 1 and the first record
      // five lines on, at headingLine + 4.
      EXPECT_EQ(lineIndexAt(text, table.firstRecord, shape.lineEnding), table.headingLine + 4);
      // layout.records counts the records of one table, not those of the whole sweep.
      EXPECT_EQ(lineIndexAt(text, table.tableEnd, shape.lineEnding) -
                    lineIndexAt(text, table.firstRecord, shape.lineEnding),
                layout.records + 1);
      // Each table's own FREQUENCY line comes after the table before it and before the heading.
      const std::string wanted =
          style == HeadingStyle::Classic ? frequencyLines[k] : dashedLines[k];
      const std::size_t at = text.find(wanted, searchFrom);
      ASSERT_NE(at, std::string::npos) << wanted;
      EXPECT_LT(at, table.firstRecord);
      // The next search starts beyond this table, so a frequency line placed too early is not
      // found.
      searchFrom = table.tableEnd;
      // The gains of each step differ.
      EXPECT_DOUBLE_EQ(listedGain(shape, 90, 0, static_cast<int>(k)),
                       listedGain(shape, 90, 0) + 0.25 * static_cast<double>(k));
    }
  }
}

TEST(ListingGeneratorTest, NullsOnlyWhereAskedAndOnlyAtThePoles) {
  ListingShape shape = ListingShape::fullSphere(30);
  struct Row {
    double theta;
    bool nulls;
    bool isNull;
  };
  const Row rows[] = {
      {0, true, true},   {180, true, true},   {30, true, false},
      {0, false, false}, {180, false, false}, {90, false, false},
  };
  for (const Row& row : rows) {
    shape.nullDirections = row.nulls;
    // At a pole the answer must not depend on phi, so several are tried.
    for (double phi : {0.0, 90.0, 200.0}) {
      // Exact comparison works because a null is this very constant, not a computed value.
      EXPECT_EQ(listedGain(shape, row.theta, phi) == -999.99, row.isNull)
          << row.theta << " " << phi << " " << row.nulls;
    }
  }
  // The last row left nulls switched off.
  shape.nullDirections = true;
  const std::string text = makeListing(shape);
  // All three gain columns of a null direction carry the value together.
  EXPECT_NE(text.find("-999.99 -999.99 -999.99"), std::string::npos);
}

TEST(ListingGeneratorTest, ThePatternIsASmoothDipoleWithItsPeakBroadside) {
  // This comes to about 3.612, which is why the bound on the peak below is 3.62.
  EXPECT_NEAR(patternGain(90, 0), 2.15 + 10 * std::log10(1.4 + 1e-4), 1e-9);
  double peak = -1e9;
  for (int theta = 0; theta <= 180; ++theta) {
    for (int phi = 0; phi <= 360; ++phi) peak = std::max(peak, patternGain(theta, phi));
  }
  EXPECT_LT(peak, 3.62);
  EXPECT_GT(peak, 3.4);
  // The 1e-4 term alone would give 2.15 - 40 = -37.85, just under this bound.
  EXPECT_LT(patternGain(0, 0), -37);
  // Two separate calls must give identical bytes, so the output depends on the shape alone.
  EXPECT_EQ(makeListing(ListingShape::fullSphere(10)), makeListing(ListingShape::fullSphere(10)));
}

TEST(ListingGeneratorTest, AGeneratedListingIsAFileUntilItGoes) {
  // Declared outside the block so that the path can still be checked once the listing is
  // destroyed.
  std::filesystem::path directory;
  {
    GeneratedListing listing(ListingShape::fullSphere(15), "grid");
    directory = listing.directory();
    EXPECT_EQ(listing.path().filename(), "GRID.OUT");
    // Binary mode keeps the CR LF pairs as they are on Windows. Being declared after listing, the
    // stream closes before the listing's destructor runs, which matters where an open file cannot
    // be removed.
    std::ifstream file(listing.path(), std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(read, listing.bytes());
    EXPECT_EQ(listing.layout().bytes, read.size());

    // The explicit length of 4 keeps the bytes after the embedded NUL. The 0x1A would end a
    // text-mode read on Windows, so the stream below is binary as well.
    GeneratedListing odd(std::string("a\0b\x1a", 4), "ODD");
    std::ifstream oddFile(odd.path(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(oddFile)), {}),
              std::string("a\0b\x1a", 4));
  }
  EXPECT_FALSE(std::filesystem::exists(directory));
}

}  // namespace
}  // namespace radview::testing
