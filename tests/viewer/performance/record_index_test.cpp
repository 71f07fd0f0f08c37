// The record index against the literal reads: on generated listings, on listings mutated with
// the bytes that make the item rules interesting (commas, quotes, NUL, byte 26, odd line ends,
// numbers that overflow or have suffixes), and on the edges where the data ends. Every step of a
// random walk of skips and reads by record number, with plain reads of the file in between,
// must give every reader the same record, the same place, the same file position and the same
// error as the reads the rules spell out; the index must also read no more than it needs.
#include "viewer/record_index.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "tests/support/listing_mutation.h"
#include "tests/support/literal_record.h"
#include "viewer/pattern_table.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::HeadingStyle;
using testing::LineEnding;
using testing::ListingShape;
using testing::readRecordLiterally;
using testing::smallShape;

std::string describe(const PatternRecord& r) {
  std::ostringstream out;
  out.precision(9);
  out << "record " << r.theta << " " << r.phi << " " << r.totalGain;
  return out.str();
}

std::string describe(RecordStart at) {
  return "record " + std::to_string(at.number) + " at " + std::to_string(at.position);
}

// The six guarded reads per record, as the rules write them, from the file's position: the
// number of the record reached is the count of records started before the data ended.
RecordStart skipLiterally(TextFile& file, RecordStart from, std::int32_t n) {
  file.seek(from.position);
  RecordNumber k = from.number;
  for (std::int32_t j = 0; j < n && !file.atEnd(); ++j, ++k) {
    for (int item = 0; item < 5; ++item) {
      if (!file.atEnd()) file.readNumber();
    }
    if (!file.atEnd()) file.readString();
  }
  return {k, file.position()};
}

// One reader of the listing: the literal reads, or the viewer's table with an index of some
// capacity.
class Reader {
 public:
  // capacity < 0: the literal reads.
  Reader(const std::string& bytes, long capacity, std::size_t bufferSize)
      : literal_(capacity < 0),
        files_(bytes),
        file_(files_, bufferSize),
        table_(file_, literal_ ? 0 : static_cast<std::size_t>(capacity)) {
    file_.open("LISTING.OUT");
  }

  TextFile& file() { return file_; }

  // The table pass, which fills the index with the starts of the plain data lines it reads.
  void locate() {
    if (literal_) return;
    try {
      table_.locatePatternTable();
    } catch (const RuntimeError&) {
    }
  }

  RecordStart first(const TableExtent& extent) {
    return literal_ ? RecordStart{0, extent.firstRecord} : table_.firstRecord(extent);
  }
  RecordStart skip(RecordStart from, std::int32_t n) {
    return literal_ ? skipLiterally(file_, from, n) : table_.skipRecords(from, n);
  }
  PatternRecord read(RecordStart at, RecordStart& next) {
    if (!literal_) return table_.readRecord(at, next);
    file_.seek(at.position);
    const PatternRecord record = readRecordLiterally(file_);
    next = {at.number + 1, file_.position()};
    return record;
  }

 private:
  bool literal_;
  FakeFileSystem files_;
  TextFile file_;
  PatternTable table_;
};

// What one step did, as text: its value or its error, and where the file stands after it. A
// skip that the index answers does not move the file (the walks seek to the place they read
// from, and to their end): where the file stands counts after a skip only when it raised.
std::string outcome(Reader& reader, const std::function<std::string(Reader&)>& step, bool askAtEnd,
                    bool skips) {
  std::string text;
  try {
    text = step(reader);
    if (skips) return text;
  } catch (const RuntimeError& error) {
    text = "error " + std::to_string(error.code());
  }
  try {
    text += "; file at " + std::to_string(reader.file().position());
    if (askAtEnd) text += reader.file().atEnd() ? " end" : " more";
  } catch (const RuntimeError& error) {
    text += " then error " + std::to_string(error.code());
  }
  return text;
}

// Skips and reads at random from the places found so far, the same on every reader, with plain
// reads and seeks of the file in between; the first difference fails. With `located`, the
// indexes start with what the table pass found.
void walkAndCompare(const std::string& bytes, FilePosition firstRecord, std::uint32_t seed,
                    int steps, int thetaCount, bool located = false) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::size_t buffers[] = {1, 2, 3, 7, 64, 0};
  // The literal reads first; then indexes that keep everything, that wrap at once, and that
  // keep one start.
  std::vector<std::unique_ptr<Reader>> readers;
  for (const long capacity : {-1L, 0L, static_cast<long>(RecordIndex::kDefaultCapacity), 4L, 1L}) {
    readers.push_back(std::make_unique<Reader>(bytes, capacity, buffers[pick(6)]));
    if (located) readers.back()->locate();
  }
  const TableExtent extent{firstRecord, 0};

  std::vector<RecordStart> places{readers[0]->first(extent)};
  for (std::size_t k = 1; k < readers.size(); ++k) {
    ASSERT_EQ(readers[k]->first(extent), places[0]);
  }
  const std::int32_t counts[] = {0, 1, 1, 1, 2, 3, 5, -3, 32767};
  std::string log;
  for (int step = 0; step < steps; ++step) {
    // Mostly from one of the last places, as the walks go; sometimes from any.
    const std::size_t count = places.size();
    const std::size_t from =
        pick(2) != 0
            ? count - 1 -
                  static_cast<std::size_t>(pick(static_cast<int>(std::min<std::size_t>(count, 3))))
            : static_cast<std::size_t>(pick(static_cast<int>(count)));
    const RecordStart at = places[from];
    std::vector<RecordStart> found(readers.size());
    std::function<std::string(Reader&, RecordStart&)> action;
    const int kind = pick(20);
    const bool skips = kind < 9;
    if (skips) {
      const std::int32_t n =
          pick(3) == 0 ? thetaCount + pick(3) - 1 : counts[static_cast<std::size_t>(pick(9))];
      action = [at, n](Reader& r, RecordStart& place) {
        place = r.skip(at, n);
        return "skip " + std::to_string(n) + " from " + describe(at) + " to " + describe(place);
      };
    } else if (kind < 16) {
      action = [at](Reader& r, RecordStart& place) {
        return "read " + describe(at) + ": " + describe(r.read(at, place)) + ", next " +
               describe(place);
      };
    } else {
      // A plain read from a place of the walk or from anywhere, even past the end: the index
      // must not depend on where the file was left.
      const auto to = pick(2) != 0
                          ? at.position
                          : static_cast<FilePosition>(1 + pick(static_cast<int>(bytes.size()) + 3));
      const int read = kind - 16;
      action = [to, read](Reader& r, RecordStart&) {
        TextFile& file = r.file();
        file.seek(to);
        const std::string seek = "seek " + std::to_string(to);
        switch (read) {
          case 0:
            return seek + ", number " + std::to_string(file.readNumber());
          case 1:
            return seek + ", string [" + file.readString() + "]";
          case 2:
            return seek + ", line [" + file.readLine() + "]";
          default:
            return seek;
        }
      };
    }
    const bool askAtEnd = pick(4) == 0;
    bool noPlace = false;  // the step raised, or was a plain read
    std::string expected;
    for (std::size_t k = 0; k < readers.size(); ++k) {
      RecordStart& place = found[k];
      place = {-1, 0};
      const std::string got = outcome(
          *readers[k], [&](Reader& r) { return action(r, place); }, askAtEnd, skips);
      if (k == 0) {
        expected = got;
        log += expected + "\n";
        noPlace = place.number < 0;
        continue;
      }
      ASSERT_EQ(got, expected) << "reader " << k << ", seed " << seed << ", step " << step
                               << "; the steps so far:\n"
                               << log;
    }
    if (!noPlace) places.push_back(found[0]);
  }
}

// Where the first data line starts, or 1 when there is no table.
FilePosition firstRecordOf(const std::string& bytes) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.open("LISTING.OUT");
  PatternTable table(file);
  try {
    if (const std::optional<TableExtent> extent = table.locatePatternTable()) {
      return extent->firstRecord;
    }
  } catch (const RuntimeError&) {
  }
  return 1;
}

TEST(RecordIndexTest, AgreesWithTheLiteralReadsOnGeneratedListings) {
  struct Row {
    const char* name;
    ListingShape shape;
  };
  ListingShape lf = smallShape(5, 4);
  lf.lineEnding = LineEnding::Lf;
  ListingShape dashed = smallShape(7, 3);
  dashed.heading = HeadingStyle::Nec2c;
  ListingShape nulls = smallShape(4, 6);
  nulls.nullDirections = true;
  const Row rows[] = {
      {"a 30-degree sphere", smallShape(7, 13)},
      {"a single group", smallShape(9, 1)},
      {"a single record", smallShape(1, 1)},
      {"line feeds alone", lf},
      {"the nec2c layout", dashed},
      {"null directions", nulls},
  };
  std::uint32_t seed = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = testing::makeListing(row.shape);
    const FilePosition first = firstRecordOf(bytes);
    for (int walk = 0; walk < 6; ++walk) {
      // From the table's first line, with the indexes empty or filled by the table pass, and
      // from the top of the listing, whose lines read as records of another kind.
      walkAndCompare(bytes, walk % 3 == 2 ? 1 : first, seed++, 300, row.shape.thetaCount,
                     walk % 3 == 1);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(RecordIndexTest, AgreesWithTheLiteralReadsOnMutatedListings) {
  const std::string original = testing::makeListing(smallShape(5, 5));
  // The table and a little around it: mutations land where the records are.
  const std::string table = original.substr(original.size() / 2 - 300, 1400);
  std::mt19937 random(20240601);
  for (std::uint32_t seed = 1000; seed < 1150; ++seed) {
    const std::string bytes =
        testing::mutateListing(seed % 3 ? table : original, random, 1 + static_cast<int>(seed % 9));
    const FilePosition first =
        seed % 3 ? static_cast<FilePosition>(1 + seed % 97) : firstRecordOf(bytes);
    walkAndCompare(bytes, first, seed, 200, 5, seed % 3 == 0 && seed % 2 == 0);
    if (HasFatalFailure()) return;
  }
}

TEST(RecordIndexTest, AgreesWithTheLiteralReadsWhereTheDataEnds) {
  const std::string line = "   10.00    20.00    1.00   2.00   3.00  LINEAR  x\r\n";
  const std::string rows[] = {
      "",
      "\x1a",
      "\x1a" + line,
      line,
      line + line,
      line + line.substr(0, line.size() - 2),                 // last line without its end
      line + "   10.00    20.00    1.00",                     // ends inside the numbers
      line + "   10.00    20.00    1.00   2.00   3.00     ",  // blanks to the end
      line + "\x1a" + line,                                   // end of data in the middle
      line + "   10.00  \x1a  20.00\r\n",
      line + "\"an open quote\r\n" + line,                 // a quote that never closes
      line + "1E39 2 3 4 5 x\r\n" + line,                  // overflow in a record
      line + "1 2 3 4 1.5% x\r\n" + line,                  // type mismatch
      line + "1,2,3,4,5,6,7\r\n" + line,                   // commas
      line + std::string("1 2\0 3 4 5 x\r\n", 14) + line,  // NUL
      line + "1 2 3 4 5 x\n\r\n" + line,                   // LF before a CR
      line + "1 2 3 4 5 x\r\r\n" + line,                   // CR alone
      std::string(200, ' '),
  };
  std::uint32_t seed = 7000;
  for (const std::string& bytes : rows) {
    SCOPED_TRACE(::testing::Message() << "listing of " << bytes.size() << " bytes");
    for (int walk = 0; walk < 8; ++walk) {
      walkAndCompare(bytes, 1, seed++, 120, 2);
      if (HasFatalFailure()) return;
    }
  }
}

// The index does what it is for: a skip over records whose starts it keeps reads nothing; one
// from a start it has lost reads on from the walk's own place, as the literal skip would, and
// is known from then on; with capacity 0 every skip reads all its records; and past the end of
// the data a skip of any length reads nothing once the end is known.
TEST(RecordIndexTest, KnownStartsAreSkippedToWithoutReading) {
  testing::ListingLayout layout;
  FakeFileSystem files(testing::makeListing(smallShape(10, 30), &layout));
  const TableExtent extent{static_cast<FilePosition>(layout.firstRecord),
                           static_cast<FilePosition>(layout.tableEnd)};
  const auto records = static_cast<std::int32_t>(layout.records);

  struct Row {
    const char* name;
    std::size_t capacity;
    std::int32_t again;          // records read by the same skip again
    std::int32_t toTheTenth;     // by a skip of ten from the first record after those
    std::int32_t toTheTenthToo;  // and by the same again
  };
  const Row rows[] = {
      {"everything fits", 1024, 0, 0, 0},
      // The ring holds the last 64 starts: the tenth is gone, and read to once.
      {"a ring of 64 starts", 64, 0, 10, 0},
      {"no index", 0, records, 10, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TextFile file(files);
    file.open("LISTING.OUT");
    PatternTable table(file, row.capacity);
    const RecordStart first = table.firstRecord(extent);
    const RecordStart end = table.skipRecords(first, records);
    EXPECT_EQ(table.recordsReadOn(), static_cast<std::uint64_t>(records));
    EXPECT_EQ(end.number, records);
    EXPECT_EQ(end.position, extent.tableEnd - 2);  // the closing line's start

    std::uint64_t before = table.recordsReadOn();
    EXPECT_EQ(table.skipRecords(first, records), end);
    EXPECT_EQ(table.recordsReadOn() - before, static_cast<std::uint64_t>(row.again));

    before = table.recordsReadOn();
    const RecordStart tenth = table.skipRecords(first, 10);
    EXPECT_EQ(table.recordsReadOn() - before, static_cast<std::uint64_t>(row.toTheTenth));
    before = table.recordsReadOn();
    EXPECT_EQ(table.skipRecords(first, 10), tenth);
    EXPECT_EQ(table.recordsReadOn() - before, static_cast<std::uint64_t>(row.toTheTenthToo));
    // From a later place, as far: the ring, or reading on from the last start known.
    before = table.recordsReadOn();
    EXPECT_EQ(table.skipRecords(tenth, records - 10), end);
    EXPECT_EQ(table.recordsReadOn() - before,
              static_cast<std::uint64_t>(row.capacity == 0 ? records - 10 : 0));
  }

  // The records a walk reads teach the index too, and the file stands after the last of them.
  TextFile file(files);
  file.open("LISTING.OUT");
  PatternTable table(file);
  RecordStart at = table.firstRecord(extent);
  for (int k = 0; k < 15; ++k) table.readRecord(at, at);
  EXPECT_EQ(at.position, file.position());
  EXPECT_EQ(table.skipRecords(table.firstRecord(extent), 15), at);
  EXPECT_EQ(table.recordsReadOn(), 0u);

  // Past the end: the first skip finds the end, every later one stops there at once.
  const RecordStart fileEnd = table.skipRecords(at, 32767);
  const std::uint64_t toTheEnd = table.recordsReadOn();
  EXPECT_GE(toTheEnd, static_cast<std::uint64_t>(records - 15));  // not the fifteen it knew
  EXPECT_EQ(fileEnd.position, static_cast<FilePosition>(layout.bytes + 1));
  EXPECT_TRUE(file.atEnd());
  for (std::int32_t n : {32767, INT32_MAX}) {
    EXPECT_EQ(table.skipRecords(table.firstRecord(extent), n), fileEnd) << n;
  }
  for (std::int32_t n : {1, 32767, INT32_MAX}) {
    EXPECT_EQ(table.skipRecords(fileEnd, n), fileEnd) << n;
  }
  EXPECT_EQ(table.recordsReadOn(), toTheEnd);
}

// The horizontal walk over a table far longer than the ring: after its first rows, each skip of
// a phi group follows from a start that the row before read, and the walk reads little beyond
// the records it draws.
TEST(RecordIndexTest, TheHorizontalWalkOverALongTableReadsLittleBeyondItsRecords) {
  const int thetaCount = 12;
  const ListingShape shape = smallShape(thetaCount, 40);
  testing::ListingLayout layout;
  FakeFileSystem files(testing::makeListing(shape, &layout));
  const TableExtent extent{static_cast<FilePosition>(layout.firstRecord),
                           static_cast<FilePosition>(layout.tableEnd)};

  // The tracer's walk, giving the places of every pair of records it joins, and the records
  // read on by its skips.
  auto walk = [&](std::size_t capacity, bool located) {
    TextFile file(files);
    file.open("LISTING.OUT");
    PatternTable table(file, capacity);
    if (located) table.locatePatternTable();
    const std::uint64_t readByThePass = table.recordsReadOn();
    std::vector<std::pair<RecordStart, RecordStart>> segments;
    RecordStart rowStart = table.firstRecord(extent);
    for (int i = 2; i <= thetaCount - 1; ++i) {
      for (RecordStart p = rowStart; PatternTable::hasRecord(extent, p);) {
        RecordStart next;
        table.readRecord(p, next);
        const RecordStart q = table.skipRecords(p, thetaCount);
        if (!PatternTable::hasRecord(extent, q)) break;
        table.readRecord(q, next);
        segments.emplace_back(p, q);
        p = q;
      }
      rowStart = table.skipRecords(rowStart, 1);
    }
    return std::make_pair(segments, table.recordsReadOn() - readByThePass);
  };

  constexpr std::size_t kCapacity = 64;
  const auto thetaCounts = static_cast<std::size_t>(thetaCount);
  const auto [expected, readLiterally] = walk(0, false);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>((thetaCount - 2) * (shape.phiCount - 1)));
  // The literal walk reads a phi group for every skip.
  EXPECT_GT(readLiterally, 5 * layout.records);
  // After the table pass, as the viewer walks: the ring has wrapped before the walk begins, so
  // that every start a read finds is cached for the next row. The first row crosses the table
  // once, the later ones read a record or two past its end.
  const auto [afterThePass, readAfterThePass] = walk(kCapacity, true);
  EXPECT_EQ(afterThePass, expected);
  EXPECT_LE(readAfterThePass, layout.records + 2 * thetaCounts);
  // From an empty index, the second row also reads on from its own places where the ring had
  // not yet wrapped when the first row read them: within a ring's length of the start.
  const auto [fromNothing, readFromNothing] = walk(kCapacity, false);
  EXPECT_EQ(fromNothing, expected);
  EXPECT_LE(readFromNothing, layout.records + kCapacity + 2 * thetaCounts);
}

}  // namespace
}  // namespace radview
