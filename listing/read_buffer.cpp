/*
 * Maps a file offset to one of three blocks that start at multiples of the block size, and points
 * the get area into it. A seek outside the held blocks only records the offset. The next fill
 * rounds it down to a block start and reads that block unless it is held. A file must be set by
 * reset before the first fill, since the blocks get their memory there.
 */
#include "listing/read_buffer.h"

#include <algorithm>

#include "listing/file_system.h"

namespace radview {

namespace {

// Large enough that a sequential pass costs few requests, small enough that a seek elsewhere
// costs little.
constexpr std::size_t kDefaultBlockSize = 64 * 1024;

}  // namespace

ReadBuffer::ReadBuffer(std::size_t blockSize)
    : blockSize_(blockSize == 0 ? kDefaultBlockSize : blockSize) {}

ReadBuffer::~ReadBuffer() = default;

void ReadBuffer::reset(ReadableFile* file) {
  if (file != nullptr && !storage_) {
    const std::size_t stride = blockSize_ + kOverlap;
    storage_ = std::make_unique<unsigned char[]>(stride * kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) blocks_[i].bytes = storage_.get() + i * stride;
  }
  file_ = file;
  // Only the contents are forgotten; the memory serves the next file.
  for (Block& block : blocks_) block.start = -1;
  nextVictim_ = 0;
  current_ = nullptr;
  pinned_ = nullptr;
  base_ = next_ = end_ = heldEnd_ = nullptr;
  baseOffset_ = 0;
}

void ReadBuffer::makeCurrent(Block& block, std::int64_t offset) {
  current_ = &block;
  base_ = block.bytes;
  baseOffset_ = block.start;
  next_ = base_ + (offset - block.start);
  end_ = base_ + block.length;
  heldEnd_ = base_ + block.reach;
}

void ReadBuffer::seekOtherBlock(std::int64_t offset) {
  for (Block& block : blocks_) {
    if (block.start >= 0 && offset >= block.start &&
        offset < block.start + static_cast<std::int64_t>(block.length)) {
      makeCurrent(block, offset);
      return;
    }
  }
  current_ = nullptr;
  base_ = next_ = end_ = heldEnd_ = nullptr;
  baseOffset_ = offset;
}

bool ReadBuffer::fillFromBlock() {
  // A short block is the file's last.
  if (current_ != nullptr && current_->length < blockSize_) return false;
  // Bytes consumed from the overlap put the position past end_: with 65536-byte blocks, 65540
  // gives the block at 65536 and its index 4.
  const std::int64_t at = position();
  const auto size = static_cast<std::int64_t>(blockSize_);
  makeCurrent(blockAt(at - at % size), at);
  // False when the position is at or past the file's end; it is kept all the same.
  return next_ < end_;
}

ReadBuffer::Block* ReadBuffer::heldBlock(std::int64_t start) {
  for (Block& block : blocks_) {
    if (block.start == start) return &block;
  }
  return nullptr;
}

ReadBuffer::Block& ReadBuffer::blockAt(std::int64_t start) {
  if (Block* held = heldBlock(start)) return *held;
  // The next in turn that is neither current nor pinned: of three, one always is.
  Block* block = &blocks_[nextVictim_];
  // Sparing the current block keeps the get area valid if the read throws.
  while (block == current_ || block == pinned_) {
    nextVictim_ = (nextVictim_ + 1) % kBlocks;
    block = &blocks_[nextVictim_];
  }
  nextVictim_ = (nextVictim_ + 1) % kBlocks;
  block->start = -1;  // nothing, should the read raise
  const std::size_t held =
      file_->readAt(start, reinterpret_cast<char*>(block->bytes), blockSize_ + kOverlap);
  block->start = start;
  // The overlap is left out of the length, so a full block is never taken for the last.
  block->length = std::min(held, blockSize_);
  block->reach = held;
  return *block;
}

}  // namespace radview
