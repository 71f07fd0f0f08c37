// The record memory against the literal reads: on generated listings, on listings mutated with
// the bytes that make the item rules interesting (commas, quotes, NUL, byte 26, odd line ends,
// numbers that overflow or have suffixes), and on the edges where the data ends. Every step of a
// random walk of seeks, skips and reads must leave both readers at the same position, with the
// same values and the same errors.
#include "viewer/record_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "services/runtime_error.h"
#include "services/text_file.h"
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

// A record read as the viewer reads it, without the memory hearing of it.
std::string describe(const PatternRecord& r) {
  std::ostringstream out;
  out.precision(9);
  out << "record " << r.theta << " " << r.phi << " " << r.totalGain;
  return out.str();
}

// One reader of the listing. The reference skips with the six literal reads per record; the
// others go through the memory: the viewer's table, and a memory so small that it forgets all
// the time.
class Reader {
 public:
  enum class Kind { Literal, Table, TinyMemory };

  Reader(Kind kind, const std::string& bytes, std::size_t bufferSize)
      : kind_(kind), files_(bytes), file_(files_, bufferSize), table_(file_), tiny_(4) {
    file_.open("LISTING.OUT");
  }

  TextFile& file() { return file_; }

  void skip(std::int32_t n) {
    switch (kind_) {
      case Kind::Literal:
        skipRecordsLiterally(file_, n);
        break;
      case Kind::Table:
        table_.skipRecords(n);
        break;
      case Kind::TinyMemory:
        tiny_.skip(file_, n);
        break;
    }
  }

  PatternRecord read() {
    switch (kind_) {
      case Kind::Literal:
        return readRecordLiterally(file_);
      case Kind::Table:
        return table_.readRecord();
      case Kind::TinyMemory: {
        const FilePosition start = file_.position();
        PatternRecord r = readRecordLiterally(file_);
        tiny_.noteRecord(start, file_.position());
        return r;
      }
    }
    return {};
  }

 private:
  Kind kind_;
  FakeFileSystem files_;
  TextFile file_;
  PatternTable table_;
  RecordMemory tiny_;
};

// What one step did, as text: its value or its error, and where the file stands after it.
template <class Step>
std::string outcome(Reader& reader, Step step, bool askAtEnd) {
  std::string text;
  try {
    text = step(reader);
  } catch (const RuntimeError& error) {
    text = "error " + std::to_string(error.code());
  }
  try {
    text += " at " + std::to_string(reader.file().position());
    if (askAtEnd) text += reader.file().atEnd() ? " end" : " more";
  } catch (const RuntimeError& error) {
    text += " then error " + std::to_string(error.code());
  }
  return text;
}

// Seeks, skips and reads at random, the same on every reader; the first difference fails.
void walkAndCompare(const std::string& bytes, std::uint32_t seed, int steps, int thetaCount) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::size_t buffers[] = {1, 2, 3, 7, 64, 0};
  std::vector<std::unique_ptr<Reader>> readers;
  readers.push_back(std::make_unique<Reader>(Reader::Kind::Literal, bytes, 0));
  readers.push_back(std::make_unique<Reader>(Reader::Kind::Table, bytes, buffers[pick(6)]));
  readers.push_back(std::make_unique<Reader>(Reader::Kind::TinyMemory, bytes, buffers[pick(6)]));

  std::vector<FilePosition> visited{1};
  const std::int32_t counts[] = {0, 1, 1, 1, 2, 3, 5, -3, 32767};
  std::string log;
  for (int step = 0; step < steps; ++step) {
    std::function<std::string(Reader&)> action;
    const int kind = pick(20);
    if (kind < 5) {
      // Back to a place visited before (the walks' seeks), or anywhere, even past the end.
      const FilePosition to =
          pick(3) ? visited[static_cast<std::size_t>(pick(static_cast<int>(visited.size())))]
                  : static_cast<FilePosition>(1 + pick(static_cast<int>(bytes.size()) + 3));
      action = [to](Reader& r) {
        r.file().seek(to);
        return std::string("seek ") + std::to_string(to);
      };
    } else if (kind < 12) {
      const std::int32_t n =
          pick(4) == 0 ? thetaCount + pick(3) - 1 : counts[static_cast<std::size_t>(pick(9))];
      action = [n](Reader& r) {
        r.skip(n);
        return "skip " + std::to_string(n);
      };
    } else if (kind < 16) {
      action = [](Reader& r) { return describe(r.read()); };
    } else if (kind == 16) {
      action = [](Reader& r) { return "number " + std::to_string(r.file().readNumber()); };
    } else if (kind == 17) {
      action = [](Reader& r) { return "string [" + r.file().readString() + "]"; };
    } else if (kind == 18) {
      action = [](Reader& r) { return "line [" + r.file().readLine() + "]"; };
    } else {
      action = [](Reader& r) { return std::string(r.file().atEnd() ? "atEnd" : "not atEnd"); };
    }
    const bool askAtEnd = pick(4) == 0;
    const std::string expected = outcome(*readers[0], action, askAtEnd);
    log += expected + "\n";
    for (std::size_t k = 1; k < readers.size(); ++k) {
      const std::string got = outcome(*readers[k], action, askAtEnd);
      ASSERT_EQ(got, expected) << "reader " << k << ", seed " << seed << ", step " << step
                               << "; the steps so far:\n"
                               << log;
    }
    try {
      visited.push_back(readers[0]->file().position());
    } catch (const RuntimeError&) {
    }
  }
}

TEST(RecordMemoryTest, SkipsAgreeWithTheLiteralReadsOnGeneratedListings) {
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
    for (int walk = 0; walk < 6; ++walk) {
      walkAndCompare(bytes, seed++, 300, row.shape.thetaCount);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(RecordMemoryTest, SkipsAgreeWithTheLiteralReadsOnMutatedListings) {
  const std::string original = testing::makeListing(smallShape(5, 5));
  // The table and a little around it: mutations land where the records are.
  const std::string table = original.substr(original.size() / 2 - 300, 1400);
  std::mt19937 random(20240601);
  for (std::uint32_t seed = 1000; seed < 1150; ++seed) {
    const std::string bytes =
        testing::mutateListing(seed % 3 ? table : original, random, 1 + static_cast<int>(seed % 9));
    walkAndCompare(bytes, seed, 200, 5);
    if (HasFatalFailure()) return;
  }
}

TEST(RecordMemoryTest, SkipsAgreeWhereTheDataEnds) {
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
      walkAndCompare(bytes, seed++, 120, 2);
      if (HasFatalFailure()) return;
    }
  }
}

// The memory does what it is for: once a stretch of records is known, skips over it read
// nothing; it never holds more than its capacity; and past the end of the data a skip of any
// length reads nothing at all.
TEST(RecordMemoryTest, KnownRecordsAreSkippedWithoutReadingThem) {
  ListingShape shape = smallShape(10, 30);
  testing::ListingLayout layout;
  FakeFileSystem files(testing::makeListing(shape, &layout));
  TextFile file(files);
  file.open("LISTING.OUT");
  const auto first = static_cast<FilePosition>(layout.firstRecord);
  const auto records = static_cast<std::int32_t>(layout.records);

  struct Row {
    const char* name;
    std::size_t capacity;
    std::uint64_t literalForAnotherCount;  // records read literally by a skip one shorter
  };
  const Row rows[] = {
      {"everything fits", 1024, 0},
      // A memory shorter than the table forgets its start: only the same skip again is known.
      {"a memory of 64 starts", 64, static_cast<std::uint64_t>(records - 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordMemory memory(row.capacity);
    file.seek(first);
    memory.skip(file, records);
    EXPECT_EQ(memory.recordsRead(), static_cast<std::uint64_t>(records));
    EXPECT_LE(memory.size(), row.capacity);
    const FilePosition end = file.position();

    file.seek(first);
    memory.skip(file, records);
    EXPECT_EQ(file.position(), end);
    EXPECT_EQ(memory.recordsRead(), static_cast<std::uint64_t>(records));

    file.seek(first);
    memory.skip(file, records - 1);
    EXPECT_EQ(memory.recordsRead() - records, row.literalForAnotherCount);
    EXPECT_LE(memory.size(), row.capacity);
  }

  // Records the tracer reads teach the memory too.
  RecordMemory memory;
  file.seek(first);
  for (int k = 0; k < 15; ++k) {
    const FilePosition start = file.position();
    readRecordLiterally(file);
    memory.noteRecord(start, file.position());
  }
  const FilePosition afterFifteen = file.position();
  file.seek(first);
  memory.skip(file, 15);
  EXPECT_EQ(file.position(), afterFifteen);
  EXPECT_EQ(memory.recordsRead(), 0u);

  // Past the end: the first skip finds the end, every later one stops there at once.
  file.seek(first);
  memory.skip(file, 32767);
  const std::uint64_t toTheEnd = memory.recordsRead();
  EXPECT_GE(toTheEnd, static_cast<std::uint64_t>(records - 15));  // not the fifteen it knew
  const auto fileEnd = static_cast<FilePosition>(layout.bytes + 1);
  EXPECT_TRUE(file.atEnd());
  EXPECT_EQ(file.position(), fileEnd);
  for (std::int32_t n : {32767, records + 50}) {
    file.seek(first);
    memory.skip(file, n);
    EXPECT_TRUE(file.atEnd()) << n;
    EXPECT_EQ(file.position(), fileEnd) << n;
  }
  EXPECT_EQ(memory.recordsRead(), toTheEnd);
  // Beyond the end of the file there is nothing to read either.
  file.seek(fileEnd + 10);
  memory.skip(file, 32767);
  EXPECT_EQ(file.position(), fileEnd + 10);
}

// The horizontal walk over a table far longer than the run: after its first row, each skip of
// a phi group follows from the row before, and the walk reads only the records it draws.
TEST(RecordMemoryTest, TheHorizontalWalkOverALongTableReadsLittleBeyondItsRecords) {
  const int thetaCount = 12;
  ListingShape shape = smallShape(thetaCount, 40);
  testing::ListingLayout layout;
  FakeFileSystem files(testing::makeListing(shape, &layout));
  const auto first = static_cast<FilePosition>(layout.firstRecord);
  const auto tableEnd = static_cast<FilePosition>(layout.tableEnd);

  // The walk of the tracer, giving the positions of every pair of records it joins.
  auto walk = [&](TextFile& file, auto skip, auto read) {
    std::vector<std::pair<FilePosition, FilePosition>> segments;
    auto more = [&] { return file.position() < tableEnd - 2; };
    file.seek(first);
    for (int i = 2; i <= thetaCount - 1; ++i) {
      const FilePosition rowStart = file.position();
      for (;;) {
        const FilePosition p = file.position();
        if (!more()) break;
        read();
        file.seek(p);
        skip(thetaCount);
        if (!more()) break;
        const FilePosition q = file.position();
        read();
        segments.emplace_back(p, q);
        file.seek(p);
        skip(thetaCount);
      }
      file.seek(rowStart);
      skip(1);
    }
    return segments;
  };

  TextFile literal(files);
  literal.open("LISTING.OUT");
  const auto expected = walk(
      literal, [&](std::int32_t n) { skipRecordsLiterally(literal, n); },
      [&] { readRecordLiterally(literal); });

  TextFile file(files);
  file.open("LISTING.OUT");
  RecordMemory memory(64);
  const auto got = walk(
      file, [&](std::int32_t n) { memory.skip(file, n); },
      [&] {
        const FilePosition start = file.position();
        readRecordLiterally(file);
        memory.noteRecord(start, file.position());
      });
  EXPECT_EQ(got, expected);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>((thetaCount - 2) * (shape.phiCount - 1)));
  // The first row crosses the table once; the later ones each read a record or two past its
  // end. The literal walk would read a phi group for every skip.
  EXPECT_LE(memory.recordsRead(), layout.records + 2 * static_cast<std::size_t>(thetaCount));
  EXPECT_GT(memory.skipsRecalled(), expected.size());
}

}  // namespace
}  // namespace radview
