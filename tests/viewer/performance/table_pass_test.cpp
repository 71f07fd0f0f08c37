// Locating the table and finding its peak, the viewer reads the table once while its lines are
// data lines of the usual form. The extent, the peak, where each step leaves the file, the
// errors, the records read after it and where a further heading search goes on from must all be
// those of the literal steps: a search for the closing line, then a search for the peak.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "tests/support/listing_mutation.h"
#include "viewer/pattern_table.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::LineEnding;
using testing::ListingLayout;
using testing::ListingShape;
using testing::smallShape;

std::string bitsOf(float value) {
  std::ostringstream out;
  out << std::hex << std::bit_cast<std::uint32_t>(value);
  return out.str();
}

// The viewer's steps on a freshly opened listing, then a few more reads, as text. With
// `oneRead` off, every read is the literal one.
std::string locateAndFindPeak(const std::string& bytes, bool oneRead, std::size_t bufferSize) {
  FakeFileSystem files(bytes);
  TextFile file(files, bufferSize);
  file.open("LISTING.OUT");
  PatternTable table(file, oneRead ? RecordIndex::kDefaultCapacity : 0);
  std::string text;
  // False when the step raised.
  auto step = [&](const std::function<std::string()>& action) {
    try {
      text += action();
    } catch (const RuntimeError& error) {
      text += "error " + std::to_string(error.code());
      return false;
    }
    text += " at " + std::to_string(file.position()) + "; ";
    return true;
  };
  std::optional<TableExtent> extent;
  const bool located = step([&] {
    extent = table.locatePatternTable();
    return extent ? "table " + std::to_string(extent->firstRecord) + "-" +
                        std::to_string(extent->tableEnd)
                  : std::string("no table");
  });
  if (located && extent) {
    step([&] { return "peak " + bitsOf(table.findPeakGain(*extent)); });
    // The records the walks read after it, by way of the starts the index took on the way.
    step([&] {
      RecordStart next;
      const PatternRecord record =
          table.readRecord(table.skipRecords(table.firstRecord(*extent), 2), next);
      return "record " + bitsOf(record.theta) + " " + bitsOf(record.phi) + " " +
             bitsOf(record.totalGain);
    });
  }
  // A further search begins with the last line the one before read, going on from there or
  // from the start.
  if (located) {
    auto search = [&](const char* name) {
      return step([&] {
        const std::optional<TableExtent> next = table.locatePatternTable();
        return std::string(name) + (next ? " table " + std::to_string(next->firstRecord) : " none");
      });
    };
    if (search("next")) {
      file.seek(1);
      search("again");
    }
  }
  return text;
}

void expectOneReadAsTwo(const std::string& bytes, const std::string& name) {
  const std::string literal = locateAndFindPeak(bytes, false, 0);
  for (const std::size_t buffer : {0, 1, 5, 64}) {
    EXPECT_EQ(locateAndFindPeak(bytes, true, buffer), literal) << name << ", buffer " << buffer;
  }
}

TEST(TablePassTest, OneReadFindsWhatTheTwoPassesFindOnGeneratedListings) {
  ListingShape lf = smallShape(5, 4);
  lf.lineEnding = LineEnding::Lf;
  ListingShape dashed = smallShape(7, 3);
  dashed.heading = testing::HeadingStyle::Nec2c;
  ListingShape nulls = smallShape(4, 6);
  nulls.nullDirections = true;
  const std::pair<const char*, ListingShape> rows[] = {
      {"a 30-degree sphere", smallShape(7, 13)},
      {"a single record", smallShape(1, 1)},
      {"line feeds alone", lf},
      {"the nec2c layout", dashed},
      {"null directions", nulls},
  };
  for (const auto& [name, shape] : rows) {
    expectOneReadAsTwo(testing::makeListing(shape), name);
  }
}

TEST(TablePassTest, ATableOfDataLinesIsReadOnce) {
  // Larger than the reader's blocks hold, so that a second pass would read it again.
  ListingLayout layout;
  const std::string bytes = testing::makeListing(ListingShape::fullSphere(2), &layout);
  ASSERT_GT(bytes.size(), 2'000'000u);
  for (const bool oneRead : {false, true}) {
    FakeFileSystem files;
    files.addFile("/WORK/GRID.OUT", bytes);
    TextFile file(files);
    file.open("GRID.OUT");
    PatternTable table(file, oneRead ? RecordIndex::kDefaultCapacity : 0);
    const std::optional<TableExtent> extent = table.locatePatternTable();
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(bitsOf(table.findPeakGain(*extent)), bitsOf(3.61f));
    const std::size_t tableBytes = layout.tableEnd - layout.firstRecord;
    if (oneRead) {
      EXPECT_LT(files.bytesRead, layout.tableEnd + tableBytes / 10);
    } else {
      EXPECT_GT(files.bytesRead, layout.tableEnd + tableBytes / 2);
    }
  }
}

TEST(TablePassTest, OneReadFindsWhatTheTwoPassesFindWhereTheTableIsOdd) {
  ListingLayout layout;
  const std::string listing = testing::makeListing(smallShape(4, 3), &layout);
  const std::size_t first = layout.firstRecord - 1;     // 0-based
  const std::size_t closing = layout.tableEnd - 1 - 2;  // the CR LF that closes the table
  const std::size_t second = listing.find("\r\n", first) + 2;
  const std::size_t units = listing.rfind("\r\n", first - 3) + 2;  // the last header line
  const std::string headedByHeading =
      listing.substr(0, units) + "     - - - RADIATION PATTERNS - - -" + listing.substr(first - 2);
  const std::size_t headedFirst = headedByHeading.find("\r\n", units) + 2;
  auto withLine = [&](std::size_t at, const std::string& bytes) {
    return listing.substr(0, at) + bytes + listing.substr(at);
  };
  const std::pair<const char*, std::string> rows[] = {
      // A closing line that is more than a line end: the peak search reads it as a record.
      {"blanks in the closing line", withLine(closing, "   ")},
      {"a closing comma", withLine(closing, ",")},
      {"a closing comma and blanks", withLine(closing, "  ,")},
      {"a comma in a data line", withLine(second - 2, ", 1 2 3 4 5")},
      {"a number in another form", withLine(second, "  1E1 0 1 2 3 X\r\n")},
      {"a quoted data line", withLine(second, "\"0 0 0 0 9\"\r\n")},
      {"a NUL in a data line", withLine(second + 3, std::string(1, '\0'))},
      {"a byte 26 in a data line", withLine(second + 3, "\x1a")},
      {"a long data line", withLine(second - 2, std::string(3000, 'x'))},
      {"the data end after a data line", listing.substr(0, second)},
      // The last header line is what a search after that begins with.
      {"the data end after a data line, the header a heading",
       headedByHeading.substr(0, headedByHeading.find("\r\n", headedFirst) + 2)},
      {"the data end inside a data line", listing.substr(0, second - 20)},
      {"no closing line", listing.substr(0, closing)},
      {"no data lines", listing.substr(0, first) + listing.substr(closing)},
      {"a second table after the first", listing + listing},
  };
  for (const auto& [name, bytes] : rows) expectOneReadAsTwo(bytes, name);
}

TEST(TablePassTest, ADataLineTooLongAsATextIsRefusedAsTheSearchRefusesIt) {
  ListingLayout layout;
  const std::string listing = testing::makeListing(smallShape(4, 3), &layout);
  const std::size_t secondLine = listing.find("\r\n", layout.firstRecord - 1) + 2;
  // Its string item is short enough; the whole line, which the search takes as one text, is not.
  const std::string bytes =
      listing.substr(0, secondLine - 2) + std::string(32680, 'x') + listing.substr(secondLine - 2);
  const std::string literal = locateAndFindPeak(bytes, false, 0);
  EXPECT_NE(literal.find("error 5"), std::string::npos) << literal;
  // Blocks that hold the whole line.
  EXPECT_EQ(locateAndFindPeak(bytes, true, 65536), literal);
}

TEST(TablePassTest, OneReadFindsWhatTheTwoPassesFindOnMutatedListings) {
  ListingLayout layout;
  const std::string listing = testing::makeListing(smallShape(5, 5), &layout);
  // The heading stays; the table, its closing line and the text after it are changed.
  const std::size_t first = layout.firstRecord - 1;
  std::mt19937 random(20261223);
  for (int seed = 0; seed < 300; ++seed) {
    const std::string bytes = listing.substr(0, first) +
                              testing::mutateListing(listing.substr(first), random, 1 + seed % 6);
    expectOneReadAsTwo(bytes, "mutation " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace radview
