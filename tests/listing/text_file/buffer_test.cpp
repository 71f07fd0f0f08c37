// The reader's buffer, seen through TextFile: seeks back are served from memory, a sequential
// read reads the file once, and memory does not grow with the listing or with a huge line.
#include <gtest/gtest.h>

#include <vector>

#include "listing/read_buffer.h"
#include "tests/listing/text_file/text_file_test_support.h"
#include "tests/support/counting_new.h"

namespace radview::testing {
namespace {

// What was asked for in pieces of 1 KiB or more while it lived.
struct LargeAllocations {
  std::size_t startBytes = largeAllocatedBytes();
  LargeAllocations() { forgetLargestPiece(); }
  std::size_t bytes() const { return largeAllocatedBytes() - startBytes; }
  std::size_t largest() const { return largestPiece(); }
};

// Reads records (five numbers and a string), each read guarded as the table reader guards
// its skips, up to the end; gives how many.
int readAllRecords(TextFile& file) {
  int records = 0;
  while (!file.atEnd()) {
    ++records;
    for (int i = 0; i < 5 && !file.atEnd(); ++i) file.readNumber();
    if (!file.atEnd()) file.readString();
  }
  return records;
}

TEST(BufferTest, SeeksBackAreServedFromMemory) {
  const std::string bytes = listingOfLines(3000);  // about 300 KB
  FakeFileSystem files;
  files.addFile("/WORK/GRID.OUT", bytes);
  TextFile file(files);
  file.open("GRID.OUT");
  // Go well into the file, then back and forth over the last few hundred lines, as the
  // tracer does with a phi group and with pairs of lines.
  std::vector<FilePosition> starts;
  for (int line = 0; line < 2000; ++line) {
    starts.push_back(file.position());
    file.readLine();
  }
  const std::size_t readsBefore = files.readCalls;
  for (const int back : {1, 2, 37, 181, 361, 400}) {
    const FilePosition target = starts[starts.size() - static_cast<std::size_t>(back)];
    ASSERT_LT(starts.back() - target, 50000) << "the test means seeks of tens of KB";
    file.seek(target);
    for (int line = 0; line < back; ++line) file.readLine();
  }
  EXPECT_EQ(files.readCalls, readsBefore);
  // What is read from memory is what the file holds: change the file behind the reader's back,
  // and the lines read again are still the old ones.
  const std::string old = files.contents("/WORK/GRID.OUT");
  for (std::size_t i = static_cast<std::size_t>(starts[1900]) - 1; i < old.size(); ++i) {
    files.contents("/WORK/GRID.OUT")[i] = 'x';
  }
  file.seek(starts[1900]);
  const std::string line = file.readLine();
  EXPECT_EQ(line, old.substr(static_cast<std::size_t>(starts[1900]) - 1, line.size()));
  EXPECT_EQ(line.find('x'), std::string::npos);
}

TEST(BufferTest, ReadingStraightThroughReadsEveryByteOnce) {
  const std::string bytes = listingOfLines(20000);  // about 2 MB
  // Each request also reads the first bytes of the block after its last (the overlap); nothing
  // else is read twice.
  constexpr std::size_t kOverlap = ReadBuffer::kOverlap;
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}, std::size_t{777}}) {
    FakeFileSystem files;
    files.addFile("/WORK/GRID.OUT", bytes);
    TextFile file(files, size);
    file.open("GRID.OUT");
    readAllRecords(file);
    EXPECT_EQ(file.position(), static_cast<FilePosition>(bytes.size()) + 1);
    EXPECT_GE(files.bytesRead, bytes.size()) << "buffer " << size;
    EXPECT_LE(files.bytesRead, bytes.size() + files.readCalls * kOverlap) << "buffer " << size;
    // The default blocks are large: a sequential read takes few requests.
    if (size == 0) {
      EXPECT_LT(files.readCalls, bytes.size() / 16000);
    }
  }
}

TEST(BufferTest, ATextStaysWhileItsReadGoesOnFarBeyondItsBlock) {
  // Blocks of 16 bytes. The quoted item lies in one block; the blanks after it, which its read
  // consumes, run on through hundreds of blocks, each read into the buffer's blocks in turn.
  constexpr std::size_t kSize = 16;
  const std::size_t lineLength = kSize * 40 - 10;
  const std::string bytes =
      std::string(lineLength, 'x') + "\r\n\"ABC\"" + std::string(5000, ' ') + ",\"DEF\"\r\n";
  FakeFileSystem files;
  files.addFile("/WORK/AREAS.OUT", bytes);
  TextFile file(files, kSize);
  file.open("AREAS.OUT");
  EXPECT_EQ(file.readLine().size(), lineLength);
  const std::string_view text = file.readStringView();
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(file.position(), static_cast<FilePosition>(bytes.size() - 6));
  EXPECT_EQ(file.readStringView(), "DEF");
  EXPECT_TRUE(file.atEnd());
}

TEST(BufferTest, MemoryDoesNotGrowWithTheListing) {
  std::size_t asked[2] = {};
  const int lines[2] = {2000, 40000};  // about 200 KB and 4 MB
  for (int i = 0; i < 2; ++i) {
    const std::string bytes = listingOfLines(lines[i]);
    FakeFileSystem files;
    files.addFile("/WORK/GRID.OUT", bytes);
    TextFile file(files);
    file.open("GRID.OUT");
    const LargeAllocations probe;
    readAllRecords(file);
    file.seek(1);
    readAllRecords(file);
    asked[i] = probe.bytes();
  }
  // The buffer's blocks, once; nothing that grows with the file.
  EXPECT_LE(asked[0], 300'000u);
  EXPECT_EQ(asked[1], asked[0]);
}

TEST(BufferTest, AHugeLineIsRefusedWithoutCollectingIt) {
  const std::string bytes = std::string(1'000'000, 'a') + "\r\n";
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}}) {
    for (const char read : std::string_view("lsn")) {
      FakeFileSystem files;
      files.addFile("/WORK/HUGE.OUT", bytes);
      TextFile file(files, size);
      file.open("HUGE.OUT");
      const LargeAllocations probe;
      EXPECT_EQ(transcript(file, std::string(1, read)), "E5");
      // At most the blocks and a text of 32767 characters.
      EXPECT_LT(probe.bytes(), 400'000u) << read << " with buffer " << size;
      EXPECT_LT(probe.largest(), 70'000u) << read << " with buffer " << size;
      // And nothing of it had to be read beyond the limit.
      EXPECT_LT(files.bytesRead, 200'000u);
    }
  }
}

TEST(BufferTest, ACutLineIsConsumedWithoutBeingHeld) {
  const std::string bytes = std::string(3'000'000, 'a') + "\r\nnext\r\n";
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}}) {
    FakeFileSystem files;
    files.addFile("/WORK/HUGE.OUT", bytes);
    TextFile file(files, size);
    file.setLimits(kCommandLineLimits);
    file.open("HUGE.OUT");
    const LargeAllocations probe;
    EXPECT_EQ(file.readLineView().size(), TextFile::kTextLimit - 1);
    EXPECT_TRUE(file.textWasCut());
    EXPECT_EQ(file.readLine(), "next");
    // The blocks and a text of 32767 characters, whatever the line's length.
    EXPECT_LT(probe.bytes(), 400'000u) << "buffer " << size;
    EXPECT_LT(probe.largest(), 70'000u) << "buffer " << size;
  }
}

}  // namespace
}  // namespace radview::testing
