// A buffered, seekable byte source over a ReadableFile: the file is read in blocks of 64 KiB,
// and the bytes at the read position are handed out in place, as the get area of a
// std::streambuf is. The position is the block's offset plus the bytes consumed of it.
//
// The current block and the two read before it are kept. So the seeks back of the table's
// walks, a line or a phi group, cost no read, and the block that holds a text handed out in
// place can stay (pin) while the read goes on into the blocks after it. Any other seek reads
// the block it lands in. Memory does not depend on the file's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace radview {

class ReadableFile;  // listing/file_system.h

class ReadBuffer {
 public:
  // Each block also holds this many bytes of the block after it (when the file has them), so
  // that a parse that looks a little past a block's end needs no refill.
  static constexpr std::size_t kOverlap = 256;

  // blockSize 0 takes the default. Tests choose tiny blocks so that every refill and every
  // boundary is exercised; what is read never depends on the size.
  explicit ReadBuffer(std::size_t blockSize = 0);
  ~ReadBuffer();
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;

  // Starts over on `file` (nullptr: none) at offset 0, with nothing held.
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
      return;
    }
    seekOtherBlock(offset);
  }

  // Keeps the current block, whose bytes the caller still refers to, from being read over
  // until unpin().
  void pin() { pinned_ = current_; }
  void unpin() { pinned_ = nullptr; }

 private:
  // The current block, the pinned one, and one to read into.
  static constexpr std::size_t kBlocks = 3;

  struct Block {
    std::int64_t start = -1;  // offset of its first byte; -1: holds nothing
    std::size_t length = 0;   // less than the block size only at the end of the file
    std::size_t reach = 0;    // bytes held: its own and the first ones of the next block
    unsigned char* bytes = nullptr;
  };

  bool fillFromBlock();
  void seekOtherBlock(std::int64_t offset);
  void makeCurrent(Block& block, std::int64_t offset);
  Block* heldBlock(std::int64_t start);
  Block& blockAt(std::int64_t start);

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
  std::unique_ptr<unsigned char[]> storage_;
  std::array<Block, kBlocks> blocks_;
  std::size_t nextVictim_ = 0;  // the blocks are read into in turn
};

}  // namespace radview
