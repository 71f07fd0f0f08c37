// A buffered, seekable byte source over a ReadableFile: the file is read through a cache of
// fixed-size aligned blocks, and the bytes at the read position are handed out in place, as the
// get area of a std::streambuf is.
//
// The viewer seeks back a lot: a line or two, a phi group, and on every pass of the horizontal
// trace a few hundred places spread over the whole table. So a few hundred blocks are kept,
// found through a hash index and replaced by CLOCK eviction, and a seek to a held block costs
// no read. Sequential reads are detected (misses on consecutive blocks) and served by
// read-ahead into one of two separate areas, so that a sequential pass neither costs a request
// per block nor evicts the blocks that the seeks keep coming back to. All memory is taken when
// the first file is attached and does not depend on the file's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace radview {

class ReadableFile;  // services/file_system.h

class BlockCache {
 public:
  // Each block also holds this many bytes of the block after it (when the file has them), so
  // that a parse that looks a little past a block's end needs no refill.
  static constexpr std::size_t kOverlap = 256;

  // blockSize 0 takes the default. Tests choose tiny blocks so that every refill and every
  // boundary is exercised; what is read never depends on the size.
  explicit BlockCache(std::size_t blockSize = 0);
  ~BlockCache();
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;

  // Starts over on `file` (nullptr: none) at offset 0, with nothing cached.
  void reset(ReadableFile* file);

  // The bytes at the position: [next(), end()) are the rest of the current block, and
  // [end(), heldEnd()) the first bytes of the next block held with it. All three are null when
  // no block is current (after a reset, or a seek to a block that is not held). The pointers
  // stay valid until the next fill() or seek(), and a pinned block's bytes until unpin().
  const unsigned char* next() const { return next_; }
  const unsigned char* end() const { return end_; }
  const unsigned char* heldEnd() const { return heldEnd_; }
  // Consumes the bytes up to `to`, which lies in [next(), heldEnd()], or `count` bytes.
  void advanceTo(const unsigned char* to) { next_ = to; }
  void advance(std::size_t count) { next_ += count; }

  // Makes the byte at the position current, reading its block when it is not held; false at
  // the end of the file. Raises what the file raises.
  bool fill() { return next_ < end_ || fillFromBlock(); }

  // The offset of the next byte: what has been consumed, whatever is buffered after it.
  std::int64_t position() const { return baseOffset_ + (next_ - base_); }
  // Seeks within the held blocks cost no read; any other offset is read on the next fill().
  void seek(std::int64_t offset) {
    // Most seeks go back a line or two, into the current block.
    const std::int64_t index = offset - baseOffset_;
    if (index >= 0 && index < end_ - base_) {
      next_ = base_ + index;
      current_->used = true;
      return;
    }
    seekOtherBlock(offset);
  }

  // Keeps the current block, whose bytes the caller still refers to, from being evicted or
  // overwritten by read-ahead until unpin().
  void pin() { pinned_ = current_; }
  void unpin() { pinned_ = nullptr; }

 private:
#if defined(RADVIEW_NO_BLOCK_CACHE)
  // A plain buffered reader: the current block and the two before it, and no read-ahead.
  static constexpr std::size_t kBlockCount = 3;
  static constexpr std::size_t kMostAhead = 1;
#else
  static constexpr std::size_t kBlockCount = 512;
  // Blocks per read-ahead area, at most.
  static constexpr std::size_t kMostAhead = kBlockCount / 4;
#endif
  // One area is being read while the other may still hold the pinned block.
  static constexpr std::size_t kAheadAreas = 2;
  static constexpr std::size_t kAllBlocks = kBlockCount + kAheadAreas * kMostAhead;
  // Open addressing, at most a quarter full; a power of two, so that a mask wraps the probes.
  static constexpr std::size_t kIndexSize = 4096;
  static_assert(kIndexSize >= 4 * kAllBlocks && (kIndexSize & (kIndexSize - 1)) == 0);

  struct Block {
    std::int64_t start = -1;  // offset of its first byte; -1: holds nothing
    std::size_t length = 0;   // less than the block size only at the end of the file
    std::size_t reach = 0;    // bytes held: its own and the first ones of the next block
    bool used = false;        // CLOCK reference bit
    unsigned char* bytes = nullptr;
  };

  bool fillFromBlock();
  void seekOtherBlock(std::int64_t offset);
  void makeCurrent(Block& block, std::int64_t offset);
  void allocate();
  void forget();

  std::size_t blockStride() const {
    return blockSize_ + kOverlap;
  }
  std::size_t areaSize() const {
    return blockSize_ * readAhead_ + kOverlap;
  }
  unsigned char* areaBytes(std::size_t area) const;
  Block* areaBlocks(std::size_t area) {
    return blocks_.data() + kBlockCount + area * kMostAhead;
  }
  bool inArea(std::size_t area, const Block* block);

  std::int64_t blockStartOf(std::int64_t offset) const;
  std::size_t indexHome(std::int64_t start) const;
  Block* findBlock(std::int64_t start);
  void indexBlock(const Block& block);
  void unindexBlock(const Block& block);

  Block& victim();
  void fill(Block& block, std::int64_t start, std::size_t held);
  Block& blockAt(std::int64_t start);
  std::size_t clearArea(std::size_t area, std::int64_t start);
  Block& takeArea(std::size_t area, std::int64_t start, std::size_t count, std::size_t got);
  std::optional<std::size_t> areaToFill();

  // The get area: base_ is the current block's first byte, at file offset baseOffset_. With no
  // current block all four pointers are null and baseOffset_ is the position.
  const unsigned char* base_ = nullptr;
  const unsigned char* next_ = nullptr;
  const unsigned char* end_ = nullptr;
  const unsigned char* heldEnd_ = nullptr;
  std::int64_t baseOffset_ = 0;
  Block* current_ = nullptr;
  const Block* pinned_ = nullptr;

  ReadableFile* file_ = nullptr;
  std::size_t blockSize_;
  int blockShift_;         // log2 of the block size when it is a power of two, else -1
  std::size_t readAhead_;  // blocks per read-ahead request
  // The blocks' bytes, then each read-ahead area's.
  std::unique_ptr<unsigned char[]> storage_;
  // The CLOCK blocks, then those of each read-ahead area.
  std::array<Block, kAllBlocks> blocks_;
  std::array<std::int32_t, kIndexSize> slotIndex_;
  std::size_t deletedEntries_ = 0;
  std::size_t clockHand_ = 0;
  std::int64_t lastFilled_ = -1;  // start of the block last read from the file
  int streak_ = 0;                // misses in a row, each on the block after the one before
  std::size_t nextArea_ = 0;      // the read-ahead area the next request goes to
};

}  // namespace radview
