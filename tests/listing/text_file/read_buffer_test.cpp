// The read buffer on its own: the bytes it hands out, those of the next block held with each
// block included, are the file's at every block size, position and seek; a pinned block is
// never read over.
#include "listing/read_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/fake_file_system.h"

namespace radview::testing {
namespace {

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

struct BufferedFile {
  BufferedFile(std::string bytes, std::size_t blockSize)
      : files(std::move(bytes)),
        file(files.openForReading(FileName{"/WORK", {"LISTING.OUT"}})),
        buffer(blockSize) {
    buffer.reset(file.get());
  }

  FakeFileSystem files;
  std::unique_ptr<ReadableFile> file;
  ReadBuffer buffer;
};

std::string_view view(const unsigned char* from, const unsigned char* to) {
  return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)};
}

// Up to `count` bytes from the position, consumed block by block as the scanner does.
std::string take(ReadBuffer& buffer, std::size_t count) {
  std::string taken;
  while (taken.size() < count && buffer.fill()) {
    const auto n =
        std::min(count - taken.size(), static_cast<std::size_t>(buffer.end() - buffer.next()));
    taken.append(view(buffer.next(), buffer.next() + n));
    buffer.advance(n);
  }
  return taken;
}

TEST(ReadBufferTest, HandsOutTheFilesBytesAtEveryPositionAndSeek) {
  const std::string bytes = randomBytes(20000, 1);
  const auto size = static_cast<std::int64_t>(bytes.size());
  for (const std::size_t blockSize : {1, 2, 3, 16, 777, 0}) {
    BufferedFile buffered(bytes, blockSize);
    ReadBuffer& buffer = buffered.buffer;
    std::mt19937 random(static_cast<unsigned>(blockSize));
    std::int64_t at = 0;
    // Runs of sequential reads between seeks, some of them back into the blocks held, some
    // beyond the end of the file.
    for (int step = 0; step < 2000; ++step) {
      if (const auto kind = random() % 16; kind < 2) {
        at = static_cast<std::int64_t>(random() % (bytes.size() + 50));
        buffer.seek(at);
      } else if (kind == 2) {
        at = std::max<std::int64_t>(0, at - static_cast<std::int64_t>(random() % 300));
        buffer.seek(at);
      }
      ASSERT_EQ(buffer.position(), at) << "block size " << blockSize << ", step " << step;
      const std::size_t count = random() % 600;
      const std::string taken = take(buffer, count);
      const std::string expected =
          at < size ? bytes.substr(static_cast<std::size_t>(at), count) : std::string();
      ASSERT_EQ(taken, expected) << "block size " << blockSize << ", at " << at;
      at += static_cast<std::int64_t>(taken.size());
      ASSERT_EQ(buffer.position(), at);
      // The bytes held past the block's end are the next block's first ones, as many as the
      // file has up to kOverlap.
      if (at <= size && buffer.next() != nullptr && buffer.next() <= buffer.end()) {
        const std::int64_t blockEnd = at + (buffer.end() - buffer.next());
        const auto held = static_cast<std::size_t>(std::min<std::int64_t>(
            ReadBuffer::kOverlap, std::max<std::int64_t>(0, size - blockEnd)));
        ASSERT_EQ(view(buffer.end(), buffer.heldEnd()),
                  std::string_view(bytes).substr(static_cast<std::size_t>(blockEnd), held))
            << "block size " << blockSize << ", at " << at;
      }
    }
  }
}

TEST(ReadBufferTest, APinnedBlockIsNeverReadOver) {
  const std::string bytes = randomBytes(2'000'000, 2);
  BufferedFile buffered(bytes, 64);
  ReadBuffer& buffer = buffered.buffer;
  buffer.seek(1000);
  ASSERT_TRUE(buffer.fill());
  const unsigned char* const pinned = buffer.next();
  const unsigned char* const pinnedEnd = buffer.heldEnd();
  buffer.pin();
  // Random seeks over a file far larger than the buffer: nearly every one reads a block, and
  // the blocks are read into in turn many times.
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    buffer.seek(static_cast<std::int64_t>(random() % bytes.size()));
    ASSERT_EQ(take(buffer, 1).size(), 1u);
  }
  EXPECT_GT(buffered.files.readCalls, 10000u) << "the seeks should miss";
  EXPECT_EQ(view(pinned, pinnedEnd),
            std::string_view(bytes).substr(1000, static_cast<std::size_t>(pinnedEnd - pinned)));
}

}  // namespace
}  // namespace radview::testing
