// Reading the listing: number items, string items and lines, by byte position.
//
// Scanning, for the three kinds of read (separators: number item blank and comma, string
// item comma, line none):
//   1. Read a byte; end of data raises InputPastEndOfFile. Items skip blanks first (end of
//      data there raises the same).
//   2. A string item whose first byte is a double quote is quoted: the quote is the text's
//      first character, the next quote is its only separator, CR and LF are characters.
//   3. Byte by byte: NUL is dropped; CR ends the text at a line end; LF ends the text and the
//      line (outside quotes, an LF is a line end of its own, so that listings written with
//      Unix line ends read as CR LF ones do); a separator ends the text; anything else, tab
//      included, is taken. End of data ends the read without error.
//   4. After a comma the read is over. After a blank or a closing quote, blanks are skipped;
//      then a comma is consumed and ends the read, a CR is a line end, an LF is consumed and
//      ends the read, and anything else is left for the next read.
//   5. At a line end (a consumed CR) an LF that follows is consumed too; anything else stays.
// An LF followed by a CR is one line end, and the CR the end of the next (empty) line. An LF
// is part of a CR LF only when this scan has just taken the CR as a line end: a read that
// starts on the LF (a seek between the two) meets it as a line end of its own.
//
// The file is read in small aligned blocks, a few hundred of which are kept, so that the seeks
// back of the tracer are served from memory: the horizontal walk reads one line of every phi
// group on each pass, and what it needs again on the next pass is the line after each of them,
// a few hundred places spread over the whole table. Reading straight on, the blocks after a
// missing one are read with it in one request, into one of two read-ahead areas that serve
// them from there, so that reading straight through leaves the other blocks alone. Blocks are
// found through a small index and
// given up by the clock rule; all of it is taken when the file opens, and memory stays the same
// whatever the size of the listing. Each block also holds the first bytes of the next one, so
// that a line that crosses into it is still in one place. Reads of ordinary data take the
// item's text straight from the block and look for the bytes that stop it sixteen (or eight) at
// a time; the numbers at the start of a data line are read all at once
// (services/decimal_run.h).
#include "services/text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "services/decimal_run.h"
#include "services/file_system.h"
#include "services/number_syntax.h"
#include "services/runtime_error.h"
#include "services/text_file_name.h"

namespace radview {

namespace {

constexpr std::size_t kDefaultBlockSize = 2048;
constexpr std::size_t kBlockCount = 512;
constexpr std::size_t kReadAheadBytes = 64 * 1024;
// Each block also holds this many bytes of the block after it, so that the fast reads of a line
// that crosses into the next block need not go byte by byte.
constexpr std::size_t kOverlap = 256;
static_assert(kOverlap >= kDecimalRunReach);
// Misses in a row, each on the block after the last one read, that tell reading straight on
// from a line that merely crosses into the next block.
constexpr int kStraightOnMisses = 3;
// Blocks read ahead at most in one request, and the blocks of the two read-ahead areas: the
// one being read and the one that may still hold the text of the last read.
constexpr std::size_t kMostAhead = kBlockCount / 4;
constexpr std::size_t kAheadAreas = 2;
constexpr std::size_t kAllBlocks = kBlockCount + kAheadAreas * kMostAhead;
// The index from a block's start to its slot: open addressing, at most a quarter full.
constexpr std::size_t kIndexSize = 4 * kAllBlocks;
constexpr std::int32_t kEmptyEntry = -1;
constexpr std::int32_t kDeletedEntry = -2;
// A text may not reach this many characters.
constexpr std::size_t kTextLimit = 32767;

constexpr unsigned char kEndOfData = 26;

enum class Scan { Number, String, Quoted, Line };

using StopTable = std::array<bool, 256>;

constexpr StopTable stopTable(Scan scan) {
  StopTable table{};
  table[0] = true;
  table[kEndOfData] = true;
  if (scan == Scan::Quoted) {
    table['"'] = true;
    return table;
  }
  table['\r'] = true;
  table['\n'] = true;
  if (scan == Scan::Number) table[' '] = true;
  if (scan == Scan::Number || scan == Scan::String) table[','] = true;
  return table;
}

constexpr StopTable kNumberStops = stopTable(Scan::Number);
constexpr StopTable kStringStops = stopTable(Scan::String);
constexpr StopTable kQuotedStops = stopTable(Scan::Quoted);
constexpr StopTable kLineStops = stopTable(Scan::Line);

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Whether some byte of the word is below n (n at most 128).
constexpr std::uint64_t hasByteBelow(std::uint64_t word, std::uint64_t n) {
  return (word - kOnes * n) & ~word & kHighs;
}
constexpr std::uint64_t hasByte(std::uint64_t word, std::uint64_t value) {
  return hasByteBelow(word ^ (kOnes * value), 1);
}

// Whether a word may hold a stop byte of the scan; false positives are sorted out bytewise.
template <Scan scan>
bool mayStop(std::uint64_t word) {
  // Every stop byte but the comma and the quote is below 27.
  if constexpr (scan == Scan::String) {
    return (hasByteBelow(word, kEndOfData + 1) | hasByte(word, ',')) != 0;
  } else if constexpr (scan == Scan::Quoted) {
    return (hasByteBelow(word, kEndOfData + 1) | hasByte(word, '"')) != 0;
  } else {
    return hasByteBelow(word, kEndOfData + 1) != 0;
  }
}

// The index of the first stop byte of the scan in [bytes, bytes + size), or size.
template <Scan scan>
std::size_t findStop(const unsigned char* bytes, std::size_t size, const StopTable& stops) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (scan != Scan::Number) {
    // Sixteen bytes at a time: every byte up to 26 and the scan's own separator are candidates.
    const __m128i highestControl = _mm_set1_epi8(static_cast<char>(kEndOfData));
    const __m128i separator = _mm_set1_epi8(scan == Scan::Quoted ? '"' : ',');
    for (; i + 16 <= size; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      __m128i candidates = _mm_cmpeq_epi8(_mm_min_epu8(chunk, highestControl), chunk);
      if constexpr (scan != Scan::Line) {
        candidates = _mm_or_si128(candidates, _mm_cmpeq_epi8(chunk, separator));
      }
      for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidates)); mask != 0;
           mask &= mask - 1) {
        const std::size_t j = i + static_cast<std::size_t>(std::countr_zero(mask));
        if (stops[bytes[j]]) return j;
      }
    }
  }
#endif
  if constexpr (scan != Scan::Number) {  // number texts are short: no use in words
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof word);
      if (!mayStop<scan>(word)) continue;
      for (std::size_t j = i; j < i + 8; ++j) {
        if (stops[bytes[j]]) return j;
      }
    }
  }
  for (; i < size; ++i) {
    if (stops[bytes[i]]) return i;
  }
  return size;
}

std::size_t findStop(Scan scan, const unsigned char* bytes, std::size_t size) {
  switch (scan) {
    case Scan::Number:
      return findStop<Scan::Number>(bytes, size, kNumberStops);
    case Scan::String:
      return findStop<Scan::String>(bytes, size, kStringStops);
    case Scan::Quoted:
      return findStop<Scan::Quoted>(bytes, size, kQuotedStops);
    case Scan::Line:
      break;
  }
  return findStop<Scan::Line>(bytes, size, kLineStops);
}

std::string_view stringValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
    return text.substr(0, text.find('"'));
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

struct TextFile::State {
  struct Block {
    std::int64_t start = -1;  // byte offset of its first byte; -1: holds nothing
    std::size_t length = 0;   // less than the block size only at the end of the file
    std::size_t reach = 0;    // bytes held: its own and the first ones of the next block
    bool used = false;        // since the clock hand last passed it
    unsigned char* bytes = nullptr;
  };

  FileSystem* files;
  std::size_t blockSize;
  std::size_t readAhead;  // blocks per request when reading straight on
  std::unique_ptr<ReadableFile> file;
  // Every block's bytes and the read-ahead areas, taken once, when the first file opens.
  std::unique_ptr<unsigned char[]> storage;
  // The clock's blocks, then those of each read-ahead area.
  std::array<Block, kAllBlocks> blocks;
  std::array<std::int32_t, kIndexSize> slotIndex;
  std::size_t deletedEntries = 0;
  std::size_t clockHand = 0;
  std::int64_t lastFilled = -1;  // start of the block last read from the file
  int streak = 0;                // misses in a row, each on the block after the one before
  std::size_t nextArea = 0;      // the read-ahead area the next request goes to
  // The next byte is current->bytes[index]; without a current block it is at `offset`.
  Block* current = nullptr;
  std::size_t index = 0;
  std::int64_t offset = 0;
  bool endFlag = false;
  // The block that holds the text of the last read, which must stay until the text is used.
  const Block* pinned = nullptr;
  std::string scratch;
  DecimalRunScanner runs;

  State(FileSystem& fileSystem, std::size_t size)
      : files(&fileSystem),
        blockSize(size == 0 ? kDefaultBlockSize : size),
        readAhead(std::clamp<std::size_t>(kReadAheadBytes / blockSize, 1, kMostAhead)) {
    slotIndex.fill(kEmptyEntry);
  }

  void requireOpen() const {
    if (!file) raiseError(ErrorCode::BadFileNameOrNumber);
  }

  std::int64_t nextOffset() const {
    return current != nullptr ? current->start + static_cast<std::int64_t>(index) : offset;
  }

  void allocate() {
    if (storage) return;
    storage =
        std::make_unique<unsigned char[]>(blockStride() * kBlockCount + kAheadAreas * areaSize());
    for (std::size_t k = 0; k < kBlockCount; ++k) {
      blocks[k].bytes = storage.get() + k * blockStride();
    }
    for (std::size_t area = 0; area < kAheadAreas; ++area) {
      for (std::size_t k = 0; k < readAhead; ++k) {
        areaBlocks(area)[k].bytes = areaBytes(area) + k * blockSize;
      }
    }
  }

  std::size_t blockStride() const { return blockSize + kOverlap; }
  // A read-ahead area holds its blocks one after another, each followed by the first bytes of
  // the next, and the last by those of the block after the area.
  std::size_t areaSize() const { return blockSize * readAhead + kOverlap; }
  unsigned char* areaBytes(std::size_t area) const {
    return storage.get() + blockStride() * kBlockCount + area * areaSize();
  }
  Block* areaBlocks(std::size_t area) { return blocks.data() + kBlockCount + area * kMostAhead; }
  bool inArea(std::size_t area, const Block* block) {
    const Block* first = areaBlocks(area);
    return block >= first && block < first + kMostAhead;
  }

  void forget() {
    for (auto& block : blocks) {
      block.start = -1;
      block.used = false;
    }
    slotIndex.fill(kEmptyEntry);
    deletedEntries = 0;
    lastFilled = -1;
    streak = 0;
    nextArea = 0;
    current = nullptr;
    pinned = nullptr;
    index = 0;
    offset = 0;
    endFlag = false;
  }

  std::size_t indexHome(std::int64_t start) const {
    const auto number = static_cast<std::uint64_t>(start) / blockSize;
    return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15u) >> 32) % kIndexSize;
  }

  Block* findBlock(std::int64_t start) {
    for (std::size_t i = indexHome(start);; i = (i + 1) % kIndexSize) {
      const std::int32_t entry = slotIndex[i];
      if (entry == kEmptyEntry) return nullptr;
      if (entry >= 0 && blocks[static_cast<std::size_t>(entry)].start == start) {
        return &blocks[static_cast<std::size_t>(entry)];
      }
    }
  }

  void indexBlock(const Block& block) {
    std::size_t i = indexHome(block.start);
    while (slotIndex[i] >= 0) i = (i + 1) % kIndexSize;
    if (slotIndex[i] == kDeletedEntry) --deletedEntries;
    slotIndex[i] = static_cast<std::int32_t>(&block - blocks.data());
  }

  void unindexBlock(const Block& block) {
    const auto slot = static_cast<std::int32_t>(&block - blocks.data());
    for (std::size_t i = indexHome(block.start);; i = (i + 1) % kIndexSize) {
      if (slotIndex[i] == slot) {
        slotIndex[i] = kDeletedEntry;
        ++deletedEntries;
        break;
      }
    }
    // Deleted entries lengthen the searches; past a quarter of the index it is laid anew.
    if (deletedEntries > kIndexSize / 4) {
      slotIndex.fill(kEmptyEntry);
      deletedEntries = 0;
      for (const auto& kept : blocks) {
        if (kept.start >= 0) indexBlock(kept);
      }
    }
  }

  // A block that may be given up, by the clock rule; the blocks in use are spared.
  Block& victim() {
    for (;;) {
      Block& block = blocks[clockHand];  // never one of an area
      clockHand = (clockHand + 1) % kBlockCount;
      if (&block == pinned || &block == current) continue;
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
  void fill(Block& block, std::int64_t start, std::size_t held) {
    block.reach = std::min(held, blockStride());
    block.start = start;
    block.length = std::min(held, blockSize);
    block.used = true;
    indexBlock(block);
    lastFilled = start;
  }

  Block& blockAt(std::int64_t start) {
    if (Block* block = findBlock(start)) {
      block->used = true;
      return *block;
    }
    const auto size = static_cast<std::int64_t>(blockSize);
    streak = lastFilled >= 0 && lastFilled + size == start ? streak + 1 : 0;
    const bool straightOn = streak >= kStraightOnMisses && readAhead > 1;
    const std::optional<std::size_t> area = straightOn ? areaToFill() : std::nullopt;
    if (!area) {
      Block& block = victim();
      fill(block, start, file->readAt(start, reinterpret_cast<char*>(block.bytes), blockStride()));
      return block;
    }
    // Reading straight on: this block and those after it that are not here yet, in one
    // request, into a read-ahead area, and served from there. Such reading passes through the
    // areas alone, and leaves the clock's blocks to the places read again and again.
    const std::size_t count = clearArea(*area, start);
    const std::size_t got = file->readAt(start, reinterpret_cast<char*>(areaBytes(*area)),
                                         count * blockSize + kOverlap);
    return takeArea(*area, start, count, got);
  }

  // Gives up what the area held, so that none of it ends a request into it early, and counts
  // the blocks from `start` on that are not here: those the request is for.
  std::size_t clearArea(std::size_t area, std::int64_t start) {
    Block* const areaBlock = areaBlocks(area);
    for (std::size_t k = 0; k < readAhead; ++k) {
      if (areaBlock[k].start >= 0) unindexBlock(areaBlock[k]);
      areaBlock[k].start = -1;
    }
    const auto size = static_cast<std::int64_t>(blockSize);
    std::size_t count = 1;
    while (count < readAhead &&
           findBlock(start + static_cast<std::int64_t>(count) * size) == nullptr) {
      ++count;
    }
    return count;
  }

  // The blocks a request of `count` blocks from `start` brought into the area.
  Block& takeArea(std::size_t area, std::int64_t start, std::size_t count, std::size_t got) {
    const auto size = static_cast<std::int64_t>(blockSize);
    Block* const areaBlock = areaBlocks(area);
    fill(areaBlock[0], start, got);
    for (std::size_t k = 1; k < count && k * blockSize < got; ++k) {
      fill(areaBlock[k], start + static_cast<std::int64_t>(k) * size, got - k * blockSize);
    }
    nextArea = (area + 1) % kAheadAreas;
    return areaBlock[0];
  }

  // The next read-ahead area that holds neither the block being read nor the text of the last
  // read; none when both are in use.
  std::optional<std::size_t> areaToFill() {
    for (std::size_t k = 0; k < kAheadAreas; ++k) {
      const std::size_t area = (nextArea + k) % kAheadAreas;
      if (!inArea(area, current) && !inArea(area, pinned)) return area;
    }
    return std::nullopt;
  }

  // Makes the next byte of the file current; false at the end of the file.
  bool ensure() {
    if (current != nullptr && index < current->length) return true;
    return moveToNextBlock();
  }

  bool moveToNextBlock() {
    if (current != nullptr && current->length < blockSize) return false;
    const std::int64_t at = nextOffset();
    const auto size = static_cast<std::int64_t>(blockSize);
    Block& block = blockAt(at - at % size);
    current = &block;
    index = static_cast<std::size_t>(at - block.start);
    return index < block.length;
  }

  // Blanks are the commonest bytes between items: step over those in the current block at
  // once.
  void skipBlanksInBlock() {
    const unsigned char* bytes = current->bytes;
    while (index < current->length && bytes[index] == ' ') ++index;
  }

  // The next byte, not consumed; -1 at the end of data, which sets the end flag.
  int peek() {
    if (!endFlag && current != nullptr && index < current->length &&
        current->bytes[index] != kEndOfData) {
      return current->bytes[index];
    }
    return peekAcrossBlocks();
  }

  int peekAcrossBlocks() {
    if (endFlag) return -1;
    if (!ensure() || current->bytes[index] == kEndOfData) {
      endFlag = true;
      return -1;
    }
    return current->bytes[index];
  }

  // A line end whose CR is consumed: an LF right after it belongs to it.
  void finishLineEnd() {
    if (peek() == '\n') ++index;
  }

  // After a blank or a closing quote.
  void finishAfterSeparator() {
    for (;;) {
      if (current != nullptr) skipBlanksInBlock();
      const int c = peek();
      if (c == ' ') {
        ++index;
      } else if (c == ',' || c == '\n') {
        ++index;
        return;
      } else if (c == '\r') {
        ++index;
        finishLineEnd();
        return;
      } else {
        return;
      }
    }
  }

  // The usual number item, [-]digits[.digits] ended by a blank, a comma or a line end within
  // the current block, read straight from the block; false, with nothing consumed, for
  // anything else, which the full scan then reads.
  bool readPlainNumber(float& value) {
    if (endFlag || current == nullptr || index >= current->length) return false;
    const unsigned char* bytes = current->bytes;
    const std::size_t length = current->length;
    std::size_t i = index;
    while (i < length && bytes[i] == ' ') ++i;
    const std::size_t start = i;
    const std::optional<PlainDecimal> plain =
        scanPlainDecimal(reinterpret_cast<const char*>(bytes + start), length - start);
    if (!plain) return false;
    i = start + plain->stop;
    // Leading zeros do not count as digits, but they do count against the longest text.
    if (i >= length || plain->stop >= kTextLimit) return false;
    const unsigned char stop = bytes[i];
    if (stop != ' ' && stop != ',' && stop != '\r' && stop != '\n') return false;
    value = plain->value;
    index = i + 1;
    pinned = nullptr;
    if (stop == ' ') {
      // Between the numbers of a data line there are only blanks: the next item's first byte
      // ends the read, and everything else is left to the full rule.
      skipBlanksInBlock();
      if (index < length) {
        const unsigned char next = bytes[index];
        if (next != ',' && next != '\r' && next != '\n' && next != kEndOfData) return true;
      }
    }
    finishScan(stop);
    return true;
  }

  // The numbers of a data line, as one run: where the next item starts, relative to index, or
  // kRefused, with nothing consumed.
  std::size_t scanNumberRun(std::span<float> values, std::uint32_t wanted) {
    // The peek makes the block of the next byte current, as the first number's read would.
    if (peek() < 0 || current->reach - index < kDecimalRunReach) return kRefused;
    const unsigned char* text = current->bytes + index;
    const std::size_t next = runs.scan(text, values, wanted);
    // The blanks after the last number are skipped as after any number; what comes next must
    // be an item of the same line.
    if (next == kRefused) return kRefused;
    const unsigned char c = text[next];
    if (c == ',' || c == '\r' || c == '\n' || c == kEndOfData) return kRefused;
    return next;
  }

  bool readNumberRun(std::span<float> values, std::uint32_t wanted) {
    const std::size_t next = scanNumberRun(values, wanted);
    if (next == kRefused) return false;
    index += next;
    pinned = nullptr;
    return true;
  }

  // The run, then the string item after it as scanPlainString takes it: nothing is consumed
  // unless both are of the usual form.
  bool readDataLine(std::span<float> values, std::uint32_t wanted) {
    const std::size_t next = scanNumberRun(values, wanted);
    if (next == kRefused) return false;
    std::string_view text;
    return takePlainString(index + next, text);
  }

  // The usual string item, the rest of a data line: unquoted, and ended by a comma or a line end
  // within the current block. The same text and the same end as the full scan, which takes
  // everything else.
  bool scanPlainString(std::string_view& text) {
    if (endFlag || current == nullptr) return false;
    skipBlanksInBlock();  // as the full scan would; it goes on from there
    if (index >= current->length) return false;
    return takePlainString(index, text);
  }

  // The same from `start`, a byte that is not a blank, in the current block or among the bytes
  // of the next one that it holds; false, with nothing consumed, when the item is not of that
  // form or does not end within them.
  bool takePlainString(std::size_t start, std::string_view& text) {
    const unsigned char* bytes = current->bytes + start;
    if (bytes[0] == '"') return false;
    const std::size_t available = current->reach - start;
    const std::size_t run = findStop<Scan::String>(bytes, available, kStringStops);
    if (run == available || run >= kTextLimit) return false;
    const unsigned char stop = bytes[run];
    if (stop != ',' && stop != '\r' && stop != '\n') return false;  // NUL, byte 26
    text = {reinterpret_cast<const char*>(bytes), run};
    index = start + run + 1;
    pinned = current;
    if (stop == '\r') finishLineEnd();
    return true;
  }

  // Scans one item or line; the text stays valid until the next read.
  std::string_view scan(Scan scan) {
    requireOpen();
    if (std::string_view text; scan == Scan::String && scanPlainString(text)) return text;
    pinned = nullptr;
    int c = peek();
    if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
    if (scan != Scan::Line) {
      while (c == ' ') {
        skipBlanksInBlock();
        c = peek();
        if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
      }
    }
    // The text is the run [textStart, index) of textBlock as long as it lies in one block
    // without a dropped NUL; from then on it is collected in scratch.
    const Block* textBlock = current;
    std::size_t textStart = index;
    bool contiguous = true;
    scratch.clear();
    if (scan == Scan::String && c == '"') {
      scan = Scan::Quoted;
      ++index;
    }
    auto textLength = [&] { return contiguous ? index - textStart : scratch.size(); };
    auto leaveBlock = [&] {
      if (!contiguous) return;
      scratch.assign(reinterpret_cast<const char*>(textBlock->bytes) + textStart,
                     index - textStart);
      contiguous = false;
    };
    for (;;) {
      if (index >= current->length) leaveBlock();
      if (!ensure()) {
        endFlag = true;
        break;
      }
      const unsigned char* bytes = current->bytes + index;
      const std::size_t available = current->length - index;
      const std::size_t run = findStop(scan, bytes, available);
      if (textLength() + run >= kTextLimit) raiseError(ErrorCode::IllegalFunctionCall);
      if (!contiguous) scratch.append(reinterpret_cast<const char*>(bytes), run);
      index += run;
      if (run == available) continue;
      const unsigned char stop = bytes[run];
      if (stop == kEndOfData) {
        endFlag = true;
        break;
      }
      if (stop == 0) {
        leaveBlock();
        ++index;
        continue;
      }
      const std::size_t textEnd = index;
      ++index;
      if (contiguous) {
        pinned = textBlock;
        const char* start = reinterpret_cast<const char*>(textBlock->bytes) + textStart;
        const std::string_view text(start, textEnd - textStart);
        finishScan(stop);
        return text;
      }
      finishScan(stop);
      return scratch;
    }
    if (contiguous) {
      return {reinterpret_cast<const char*>(textBlock->bytes) + textStart, index - textStart};
    }
    return scratch;
  }

  void finishScan(unsigned char stop) {
    if (stop == '\r') {
      finishLineEnd();
    } else if (stop == ' ' || stop == '"') {
      finishAfterSeparator();
    }
    // A comma or an LF ends the read where it is.
  }
};

TextFile::TextFile(FileSystem& files, std::size_t bufferSize)
    : state_(std::make_unique<State>(files, bufferSize)) {}

TextFile::~TextFile() {
  if (!state_->file) return;
  try {
    state_->file->close();
  } catch (const RuntimeError&) {
    // Nothing can be reported from here; the file is released all the same.
  }
}

void TextFile::open(std::string_view name) {
  if (name.empty()) raiseError(ErrorCode::BadFileNameOrNumber);
  const FileName mapped = mapFileName(name, *state_->files);
  if (state_->file) raiseError(ErrorCode::FileAlreadyOpen);
  state_->allocate();
  if (mapped.components.empty()) raiseError(ErrorCode::PathFileAccessError);  // a directory
  state_->file = state_->files->openForReading(mapped);
  state_->forget();
}

float TextFile::readNumber() {
  state_->requireOpen();
  float value = 0.0f;
  if (state_->readPlainNumber(value)) return value;
  return parseNumber<float>(state_->scan(Scan::Number));
}

bool TextFile::readNumberRun(std::span<float> values, std::uint32_t wanted) {
  state_->requireOpen();
  return state_->readNumberRun(values, wanted);
}

bool TextFile::readDataLine(std::span<float> values, std::uint32_t wanted) {
  state_->requireOpen();
  return state_->readDataLine(values, wanted);
}

std::string TextFile::readString() {
  return std::string(readStringView());
}

std::string_view TextFile::readStringView() {
  return stringValue(state_->scan(Scan::String));
}

std::string TextFile::readLine() {
  return std::string(state_->scan(Scan::Line));
}

bool TextFile::atEnd() {
  state_->requireOpen();
  return state_->peek() < 0;
}

FilePosition TextFile::position() {
  state_->requireOpen();
  const std::int64_t position = state_->nextOffset() + 1;
  if (position > std::numeric_limits<FilePosition>::max()) raiseError(ErrorCode::Overflow);
  return static_cast<FilePosition>(position);
}

void TextFile::seek(FilePosition position) {
  State& state = *state_;
  state.requireOpen();
  if (position < 1) raiseError(ErrorCode::BadRecordNumber);
  state.endFlag = false;
  const std::int64_t offset = position - 1;
  // The walks seek back a line or two: mostly into the block they are reading.
  if (State::Block* block = state.current;
      block != nullptr && offset >= block->start &&
      offset < block->start + static_cast<std::int64_t>(block->length)) {
    state.index = static_cast<std::size_t>(offset - block->start);
    block->used = true;
    return;
  }
  const auto size = static_cast<std::int64_t>(state.blockSize);
  state.current = nullptr;
  state.offset = offset;
  if (State::Block* block = state.findBlock(offset - offset % size)) {
    state.current = block;
    state.index = static_cast<std::size_t>(offset - block->start);
    block->used = true;
  }
}

void TextFile::close() {
  if (!state_->file) return;
  auto file = std::move(state_->file);
  state_->forget();
  file->close();
}

bool TextFile::isOpen() const {
  return state_->file != nullptr;
}

}  // namespace radview
