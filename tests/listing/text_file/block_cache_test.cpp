// The block cache on its own: the bytes it hands out, those of the next block held with each
// block included, are the file's at every block size, position and seek; a pinned block
// survives eviction.
#include "listing/block_cache.h"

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

struct CachedFile {
  CachedFile(std::string bytes, std::size_t blockSize)
      : files(std::move(bytes)),
        file(files.openForReading(FileName{"/WORK", {"LISTING.OUT"}})),
        cache(blockSize) {
    cache.reset(file.get());
  }

  FakeFileSystem files;
  std::unique_ptr<ReadableFile> file;
  BlockCache cache;
};

std::string_view view(const unsigned char* from, const unsigned char* to) {
  return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)};
}

// Up to `count` bytes from the position, consumed block by block as the scanner does.
std::string take(BlockCache& cache, std::size_t count) {
  std::string taken;
  while (taken.size() < count && cache.fill()) {
    const auto n =
        std::min(count - taken.size(), static_cast<std::size_t>(cache.end() - cache.next()));
    taken.append(view(cache.next(), cache.next() + n));
    cache.advance(n);
  }
  return taken;
}

TEST(BlockCacheTest, HandsOutTheFilesBytesAtEveryPositionAndSeek) {
  const std::string bytes = randomBytes(20000, 1);
  const auto size = static_cast<std::int64_t>(bytes.size());
  for (const std::size_t blockSize : {1, 2, 3, 16, 777, 0}) {
    CachedFile cached(bytes, blockSize);
    BlockCache& cache = cached.cache;
    std::mt19937 random(static_cast<unsigned>(blockSize));
    std::int64_t at = 0;
    // Runs of sequential reads (long enough to start read-ahead) between seeks, some of them
    // beyond the end of the file.
    for (int step = 0; step < 2000; ++step) {
      if (random() % 8 == 0) {
        at = static_cast<std::int64_t>(random() % (bytes.size() + 50));
        cache.seek(at);
      }
      ASSERT_EQ(cache.position(), at) << "block size " << blockSize << ", step " << step;
      const std::size_t count = random() % 600;
      const std::string taken = take(cache, count);
      const std::string expected =
          at < size ? bytes.substr(static_cast<std::size_t>(at), count) : std::string();
      ASSERT_EQ(taken, expected) << "block size " << blockSize << ", at " << at;
      at += static_cast<std::int64_t>(taken.size());
      ASSERT_EQ(cache.position(), at);
      // The bytes held past the block's end are the next block's first ones, as many as the
      // file has up to kOverlap.
      if (at <= size && cache.next() != nullptr && cache.next() <= cache.end()) {
        const std::int64_t blockEnd = at + (cache.end() - cache.next());
        const auto held = static_cast<std::size_t>(std::min<std::int64_t>(
            BlockCache::kOverlap, std::max<std::int64_t>(0, size - blockEnd)));
        ASSERT_EQ(view(cache.end(), cache.heldEnd()),
                  std::string_view(bytes).substr(static_cast<std::size_t>(blockEnd), held))
            << "block size " << blockSize << ", at " << at;
      }
    }
  }
}

TEST(BlockCacheTest, APinnedBlockSurvivesEviction) {
  const std::string bytes = randomBytes(2'000'000, 2);
  CachedFile cached(bytes, 64);
  BlockCache& cache = cached.cache;
  cache.seek(1000);
  ASSERT_TRUE(cache.fill());
  const unsigned char* const pinned = cache.next();
  const unsigned char* const pinnedEnd = cache.heldEnd();
  cache.pin();
  // Random seeks over a file far larger than the cache: nearly every one misses, and CLOCK
  // goes round the blocks many times.
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    cache.seek(static_cast<std::int64_t>(random() % bytes.size()));
    ASSERT_EQ(take(cache, 1).size(), 1u);
  }
  EXPECT_GT(cached.files.readCalls, 10000u) << "the seeks should miss";
  EXPECT_EQ(view(pinned, pinnedEnd),
            std::string_view(bytes).substr(1000, static_cast<std::size_t>(pinnedEnd - pinned)));
}

}  // namespace
}  // namespace radview::testing
