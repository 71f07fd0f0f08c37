#include "listing/block_cache.h"

#include <algorithm>
#include <bit>

#include "listing/file_system.h"

namespace radview {

namespace {

#if defined(RADVIEW_NO_BLOCK_CACHE)
constexpr std::size_t kDefaultBlockSize = 64 * 1024;
#else
constexpr std::size_t kDefaultBlockSize = 2048;
#endif
// Bytes per read-ahead request.
constexpr std::size_t kReadAheadBytes = 64 * 1024;
// Misses in a row, each on the block after the last one read, that start read-ahead. Fewer
// would take a line that merely crosses into the next block for a sequential read.
constexpr int kSequentialMisses = 3;
constexpr std::int32_t kEmptyEntry = -1;
constexpr std::int32_t kDeletedEntry = -2;

}  // namespace

BlockCache::BlockCache(std::size_t blockSize)
    : blockSize_(blockSize == 0 ? kDefaultBlockSize : blockSize),
      blockShift_(std::has_single_bit(blockSize_) ? std::countr_zero(blockSize_) : -1),
      readAhead_(std::clamp<std::size_t>(kReadAheadBytes / blockSize_, 1, kMostAhead)) {
  slotIndex_.fill(kEmptyEntry);
}

BlockCache::~BlockCache() = default;

void BlockCache::reset(ReadableFile* file) {
  if (file != nullptr) allocate();
  file_ = file;
  forget();
}

void BlockCache::allocate() {
  if (storage_) return;
  storage_ =
      std::make_unique<unsigned char[]>(blockStride() * kBlockCount + kAheadAreas * areaSize());
  for (std::size_t i = 0; i < kBlockCount; ++i) {
    blocks_[i].bytes = storage_.get() + i * blockStride();
  }
  // An area's blocks lie one after another, so that one request fills them all and each
  // block's overlap is simply the start of the next one.
  for (std::size_t area = 0; area < kAheadAreas; ++area) {
    for (std::size_t k = 0; k < readAhead_; ++k) {
      areaBlocks(area)[k].bytes = areaBytes(area) + k * blockSize_;
    }
  }
}

void BlockCache::forget() {
  for (auto& block : blocks_) {
    block.start = -1;
    block.used = false;
  }
  slotIndex_.fill(kEmptyEntry);
  deletedEntries_ = 0;
  lastFilled_ = -1;
  streak_ = 0;
  nextArea_ = 0;
  current_ = nullptr;
  pinned_ = nullptr;
  base_ = next_ = end_ = heldEnd_ = nullptr;
  baseOffset_ = 0;
}

unsigned char* BlockCache::areaBytes(std::size_t area) const {
  return storage_.get() + blockStride() * kBlockCount + area * areaSize();
}

bool BlockCache::inArea(std::size_t area, const Block* block) {
  const Block* first = areaBlocks(area);
  return block >= first && block < first + kMostAhead;
}

void BlockCache::makeCurrent(Block& block, std::int64_t offset) {
  current_ = &block;
  base_ = block.bytes;
  baseOffset_ = block.start;
  next_ = base_ + (offset - block.start);
  end_ = base_ + block.length;
  heldEnd_ = base_ + block.reach;
}

void BlockCache::seekOtherBlock(std::int64_t offset) {
  if (Block* block = findBlock(blockStartOf(offset))) {
    makeCurrent(*block, offset);
    block->used = true;
    return;
  }
  current_ = nullptr;
  base_ = next_ = end_ = heldEnd_ = nullptr;
  baseOffset_ = offset;
}

bool BlockCache::fillFromBlock() {
  // A short block is the file's last.
  if (current_ != nullptr && current_->length < blockSize_) return false;
  const std::int64_t at = position();
  makeCurrent(blockAt(blockStartOf(at)), at);
  return next_ < end_;
}

// The default block size is a power of two: a shift instead of a 64-bit division, which costs
// tens of cycles on every seek to another block.
std::int64_t BlockCache::blockStartOf(std::int64_t offset) const {
  if (blockShift_ >= 0) return offset >> blockShift_ << blockShift_;
  return offset - offset % static_cast<std::int64_t>(blockSize_);
}

std::size_t BlockCache::indexHome(std::int64_t start) const {
  // Fibonacci hashing of the block number.
  const auto at = static_cast<std::uint64_t>(start);
  const std::uint64_t number = blockShift_ >= 0 ? at >> blockShift_ : at / blockSize_;
  return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15u) >> 32) % kIndexSize;
}

BlockCache::Block* BlockCache::findBlock(std::int64_t start) {
  for (std::size_t i = indexHome(start);; i = (i + 1) % kIndexSize) {
    const std::int32_t entry = slotIndex_[i];
    if (entry == kEmptyEntry) return nullptr;
    if (entry >= 0 && blocks_[static_cast<std::size_t>(entry)].start == start) {
      return &blocks_[static_cast<std::size_t>(entry)];
    }
  }
}

void BlockCache::indexBlock(const Block& block) {
  std::size_t i = indexHome(block.start);
  while (slotIndex_[i] >= 0) i = (i + 1) % kIndexSize;
  if (slotIndex_[i] == kDeletedEntry) --deletedEntries_;
  slotIndex_[i] = static_cast<std::int32_t>(&block - blocks_.data());
}

void BlockCache::unindexBlock(const Block& block) {
  const auto slot = static_cast<std::int32_t>(&block - blocks_.data());
  for (std::size_t i = indexHome(block.start);; i = (i + 1) % kIndexSize) {
    if (slotIndex_[i] == slot) {
      slotIndex_[i] = kDeletedEntry;
      ++deletedEntries_;
      break;
    }
  }
  // Tombstones lengthen the probes: past a quarter of the index it is rebuilt.
  if (deletedEntries_ > kIndexSize / 4) {
    slotIndex_.fill(kEmptyEntry);
    deletedEntries_ = 0;
    for (const auto& kept : blocks_) {
      if (kept.start >= 0) indexBlock(kept);
    }
  }
}

// CLOCK eviction over the cache's own blocks (never a read-ahead area's), sparing the current
// and the pinned block.
BlockCache::Block& BlockCache::victim() {
  for (;;) {
    Block& block = blocks_[clockHand_];
    clockHand_ = (clockHand_ + 1) % kBlockCount;
    if (&block == pinned_ || &block == current_) continue;
    if (block.used) {
      block.used = false;
      continue;
    }
    if (block.start >= 0) unindexBlock(block);
    block.start = -1;
    return block;
  }
}

// `held` bytes from `start` have been read into the block: its own and perhaps some of the
// next.
void BlockCache::fill(Block& block, std::int64_t start, std::size_t held) {
  block.reach = std::min(held, blockStride());
  block.start = start;
  block.length = std::min(held, blockSize_);
  block.used = true;
  indexBlock(block);
  lastFilled_ = start;
}

BlockCache::Block& BlockCache::blockAt(std::int64_t start) {
  if (Block* block = findBlock(start)) {
    block->used = true;
    return *block;
  }
  const auto size = static_cast<std::int64_t>(blockSize_);
  streak_ = lastFilled_ >= 0 && lastFilled_ + size == start ? streak_ + 1 : 0;
  const bool sequential = streak_ >= kSequentialMisses && readAhead_ > 1;
  const std::optional<std::size_t> area = sequential ? areaToFill() : std::nullopt;
  if (!area) {
    Block& block = victim();
    fill(block, start, file_->readAt(start, reinterpret_cast<char*>(block.bytes), blockStride()));
    return block;
  }
  // This block and the following ones not yet held, in one request, into a read-ahead area:
  // a sequential pass goes through the areas alone and leaves the CLOCK blocks to the places
  // that are read again and again.
  const std::size_t count = clearArea(*area, start);
  const std::size_t got = file_->readAt(start, reinterpret_cast<char*>(areaBytes(*area)),
                                        count * blockSize_ + kOverlap);
  return takeArea(*area, start, count, got);
}

// Drops what the area held, so that none of it cuts a request into it short, and counts the
// blocks from `start` on that are not held: those the request is for.
std::size_t BlockCache::clearArea(std::size_t area, std::int64_t start) {
  Block* const areaBlock = areaBlocks(area);
  for (std::size_t k = 0; k < readAhead_; ++k) {
    if (areaBlock[k].start >= 0) unindexBlock(areaBlock[k]);
    areaBlock[k].start = -1;
  }
  const auto size = static_cast<std::int64_t>(blockSize_);
  std::size_t count = 1;
  while (count < readAhead_ &&
         findBlock(start + static_cast<std::int64_t>(count) * size) == nullptr) {
    ++count;
  }
  return count;
}

// The blocks that a request of `count` blocks from `start` brought into the area.
BlockCache::Block& BlockCache::takeArea(std::size_t area, std::int64_t start, std::size_t count,
                                        std::size_t got) {
  const auto size = static_cast<std::int64_t>(blockSize_);
  Block* const areaBlock = areaBlocks(area);
  fill(areaBlock[0], start, got);
  for (std::size_t k = 1; k < count && k * blockSize_ < got; ++k) {
    fill(areaBlock[k], start + static_cast<std::int64_t>(k) * size, got - k * blockSize_);
  }
  nextArea_ = (area + 1) % kAheadAreas;
  return areaBlock[0];
}

// The next read-ahead area that holds neither the current nor the pinned block; none when
// both areas are in use.
std::optional<std::size_t> BlockCache::areaToFill() {
  for (std::size_t k = 0; k < kAheadAreas; ++k) {
    const std::size_t area = (nextArea_ + k) % kAheadAreas;
    if (!inArea(area, current_) && !inArea(area, pinned_)) return area;
  }
  return std::nullopt;
}

}  // namespace radview
