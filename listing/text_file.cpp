// The item scanner of the listing: number items, string items and lines, read through a
// ReadBuffer.
//
// Scanning, for the three kinds of read (separators: number item blank and comma, string item
// comma, line none):
//   1. Read a byte; end of data raises InputPastEndOfFile. Items skip blanks first (end of data
//      there raises the same).
//   2. A string item whose first byte is a double quote is quoted: the quote is the text's first
//      character, the next quote is its only separator, CR and LF are characters.
//   3. Byte by byte: NUL is dropped; CR ends the text at a line end; LF ends the text and the
//      line (outside quotes an LF is a line end of its own, so that listings with Unix line
//      ends read as CR LF ones do); a separator ends the text; anything else, tab included, is
//      taken. End of data ends the read without error.
//   4. After a comma the read is over. After a blank or a closing quote, blanks are skipped;
//      then a comma is consumed and ends the read, a CR is a line end, an LF is consumed and
//      ends the read, and anything else is left for the next read.
//   5. At a line end (a consumed CR) an LF that follows is consumed too; anything else stays.
// An LF followed by a CR is one line end, and the CR the end of the next (empty) line. An LF is
// part of a CR LF only when this scan has just taken the CR as a line end: a read that starts
// on the LF (after a seek between the two) meets it as a line end of its own.
// End of data is the end of the file or a byte 26, which is never consumed.
//
// Texts are returned in place from the buffer's block when they lie in one block without a NUL,
// and copied only otherwise. The common items have fast paths that return the same results as
// the full scan and decline (consuming nothing) whatever they do not cover: a plain decimal
// number, an unquoted string ended by a comma or a line end, and the numbers at the start of a
// data line, read at once by DecimalRunScanner.
#include "listing/text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "listing/decimal_run.h"
#include "listing/file_system.h"
#include "listing/read_buffer.h"
#include "listing/text_file_name.h"
#include "runtime/number_syntax.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

// The data-line fast path reads the numbers' window in place, past the block's end if need be.
static_assert(ReadBuffer::kOverlap >= kDecimalRunReach);
constexpr std::size_t kTextLimit = TextFile::kTextLimit;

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

// The open file as the buffer reads it, calling the caller's hook first (setBeforeFileRead).
class HookedFile final : public ReadableFile {
 public:
  ReadableFile* file = nullptr;
  std::function<void()> before;

  std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
    if (before) before();
    return file->readAt(offset, into, size);
  }
  void close() override { file->close(); }
};

}  // namespace

struct TextFile::State {
  FileSystem* files;
  std::unique_ptr<ReadableFile> file;
  HookedFile hooked;
  ReadBuffer buffer;
  bool endFlag = false;
  TextFileLimits limits;
  bool textCut = false;  // the last text read reached kTextLimit (LongTexts::Cut)
  // A text that does not lie in one block, or holds a NUL, is collected here.
  std::string scratch;
  DecimalRunScanner runs;

  State(FileSystem& fileSystem, std::size_t blockSize) : files(&fileSystem), buffer(blockSize) {}

  void requireOpen() const {
    if (!file) raiseError(ErrorCode::BadFileNameOrNumber);
  }

  void attach(ReadableFile* opened) {
    hooked.file = opened;
    buffer.reset(opened != nullptr ? &hooked : nullptr);
    endFlag = false;
  }

  // Blanks are the commonest bytes between items: step over those in the current block at
  // once.
  void skipBlanksInBlock() {
    const unsigned char* next = buffer.next();
    const unsigned char* const end = buffer.end();
    while (next < end && *next == ' ') ++next;
    buffer.advanceTo(next);
  }

  // The next byte, not consumed; -1 at the end of data, which sets the end flag.
  int peek() {
    const unsigned char* const next = buffer.next();
    if (!endFlag && next < buffer.end() && *next != kEndOfData) return *next;
    return peekAcrossBlocks();
  }

  int peekAcrossBlocks() {
    if (endFlag) return -1;
    if (!buffer.fill() || *buffer.next() == kEndOfData) {
      endFlag = true;
      return -1;
    }
    return *buffer.next();
  }

  // A line end whose CR is consumed: an LF right after it belongs to it.
  void finishLineEnd() {
    if (peek() == '\n') buffer.advance(1);
  }

  // After a blank or a closing quote.
  void finishAfterSeparator() {
    for (;;) {
      skipBlanksInBlock();
      const int c = peek();
      if (c == ' ') {
        buffer.advance(1);
      } else if (c == ',' || c == '\n') {
        buffer.advance(1);
        return;
      } else if (c == '\r') {
        buffer.advance(1);
        finishLineEnd();
        return;
      } else {
        return;
      }
    }
  }

  void finishScan(unsigned char stop) {
    if (stop == '\r') {
      finishLineEnd();
    } else if (stop == ' ' || stop == '"') {
      finishAfterSeparator();
    }
    // A comma or an LF ends the read where it is.
  }

  // The usual number item, [-]digits[.digits] ended by a blank, a comma or a line end within
  // the current block, parsed in place; false, with nothing consumed, for anything else.
  bool readPlainNumber(float& value) {
    const unsigned char* next = buffer.next();
    const unsigned char* const end = buffer.end();
    if (endFlag || next >= end) return false;
    while (next < end && *next == ' ') ++next;
    const std::optional<PlainDecimal> plain =
        scanPlainDecimal(reinterpret_cast<const char*>(next), static_cast<std::size_t>(end - next));
    if (!plain) return false;
    next += plain->stop;
    // Leading zeros are no significant digits, but they count towards the text's length.
    if (next >= end || plain->stop >= kTextLimit) return false;
    const unsigned char stop = *next;
    if (stop != ' ' && stop != ',' && stop != '\r' && stop != '\n') return false;
    value = plain->value;
    buffer.advanceTo(next + 1);
    buffer.unpin();
    if (stop == ' ') {
      // Between the numbers of a data line there are only blanks: the next item's first byte
      // ends the read, and everything else is left to the full rule.
      skipBlanksInBlock();
      if (buffer.next() < end) {
        const unsigned char following = *buffer.next();
        if (following != ',' && following != '\r' && following != '\n' && following != kEndOfData) {
          return true;
        }
      }
    }
    finishScan(stop);
    return true;
  }

  // The numbers at the start of a data line, read at once: where the next item starts,
  // relative to the position, or kRefused, with nothing consumed.
  std::size_t scanNumberRun(std::span<float> values, std::uint32_t wanted) {
    // The peek makes the block of the next byte current, as the first number's read would.
    if (peek() < 0 ||
        static_cast<std::size_t>(buffer.heldEnd() - buffer.next()) < kDecimalRunReach) {
      return kRefused;
    }
    const unsigned char* const text = buffer.next();
    const std::size_t next = runs.scan(text, values, wanted);
    // The blanks after the last number are skipped as after any number; what comes next must
    // be an item of the same line.
    if (next == kRefused) return kRefused;
    const unsigned char c = text[next];
    if (c == ',' || c == '\r' || c == '\n' || c == kEndOfData) return kRefused;
    return next;
  }

  bool readNumberRun(std::span<float> values, std::uint32_t wanted) {
    textCut = false;
    const std::size_t next = scanNumberRun(values, wanted);
    if (next == kRefused) return false;
    buffer.advance(next);
    buffer.unpin();
    return true;
  }

  // The numbers, then the string item after them as takePlainString takes it: nothing is
  // consumed unless both take their fast path.
  bool readDataLine(std::span<float> values, std::uint32_t wanted, LineRest rest) {
    textCut = false;
    const std::size_t next = scanNumberRun(values, wanted);
    if (next == kRefused) return false;
    if (rest == LineRest::WholeLine) return takeRestOfLine(buffer.next() + next);
    std::string_view text;
    return takePlainString(buffer.next() + next, text);
  }

  // The rest of a line from `start` through its line end, when that lies in the current block
  // or among the bytes of the next one held with it and holds no NUL or byte 26; false, with
  // nothing consumed, otherwise.
  bool takeRestOfLine(const unsigned char* start) {
    const auto available = static_cast<std::size_t>(buffer.heldEnd() - start);
    const std::size_t length = findStop<Scan::Line>(start, available, kLineStops);
    if (length == available || length >= kTextLimit) return false;
    const unsigned char stop = start[length];
    if (stop != '\r' && stop != '\n') return false;  // NUL, byte 26
    buffer.advanceTo(start + length + 1);
    buffer.unpin();
    if (stop == '\r') finishLineEnd();
    return true;
  }

  // The usual string item, the rest of a data line: unquoted, and ended by a comma or a line
  // end within the current block. The same text and the same end as the full scan.
  bool scanPlainString(std::string_view& text) {
    if (endFlag || buffer.next() == nullptr) return false;
    skipBlanksInBlock();  // as the full scan would; it goes on from there
    if (buffer.next() >= buffer.end()) return false;
    return takePlainString(buffer.next(), text);
  }

  // The same from `start`, a byte that is not a blank, in the current block or among the
  // bytes of the next one held with it; false, with nothing consumed, when the item is quoted
  // or does not end within them.
  bool takePlainString(const unsigned char* start, std::string_view& text) {
    if (start[0] == '"') return false;
    const auto available = static_cast<std::size_t>(buffer.heldEnd() - start);
    const std::size_t length = findStop<Scan::String>(start, available, kStringStops);
    if (length == available || length >= kTextLimit) return false;
    const unsigned char stop = start[length];
    if (stop != ',' && stop != '\r' && stop != '\n') return false;  // NUL, byte 26
    text = {reinterpret_cast<const char*>(start), length};
    buffer.advanceTo(start + length + 1);
    buffer.pin();
    if (stop == '\r') finishLineEnd();
    return true;
  }

  // Scans one item or line; the text stays valid until the next read.
  std::string_view scan(Scan scan) {
    requireOpen();
    textCut = false;
    if (std::string_view text; scan == Scan::String && scanPlainString(text)) return text;
    buffer.unpin();
    int c = peek();
    if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
    if (scan != Scan::Line) {
      while (c == ' ') {
        skipBlanksInBlock();
        c = peek();
        if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
      }
    }
    // While the text lies in the current block without a dropped NUL it is
    // [textStart, buffer.next()); from then on it is collected in scratch. The block cannot
    // change before the text leaves it, since the buffer is only refilled at the block's end.
    const unsigned char* const textStart = buffer.next();
    bool inPlace = true;
    scratch.clear();
    if (scan == Scan::String && c == '"') {
      scan = Scan::Quoted;
      buffer.advance(1);
    }
    auto textLength = [&] {
      return inPlace ? static_cast<std::size_t>(buffer.next() - textStart) : scratch.size();
    };
    auto leaveBlock = [&] {
      if (!inPlace) return;
      scratch.assign(reinterpret_cast<const char*>(textStart),
                     static_cast<std::size_t>(buffer.next() - textStart));
      inPlace = false;
    };
    for (;;) {
      if (buffer.next() >= buffer.end()) leaveBlock();
      if (!buffer.fill()) {
        endFlag = true;
        break;
      }
      const unsigned char* const bytes = buffer.next();
      const auto available = static_cast<std::size_t>(buffer.end() - bytes);
      const std::size_t run = findStop(scan, bytes, available);
      if (textCut) {
        // Past the limit the text is consumed, not kept.
      } else if (textLength() + run >= kTextLimit) {
        if (limits.longTexts == TextFileLimits::LongTexts::Refused) {
          // Up to the character that reaches the limit, wherever the blocks end.
          buffer.advance(kTextLimit - textLength());
          raiseError(ErrorCode::IllegalFunctionCall);
        }
        leaveBlock();
        scratch.append(reinterpret_cast<const char*>(bytes), kTextLimit - 1 - scratch.size());
        textCut = true;
      } else if (!inPlace) {
        scratch.append(reinterpret_cast<const char*>(bytes), run);
      }
      buffer.advance(run);
      if (run == available) continue;
      const unsigned char stop = bytes[run];
      if (stop == kEndOfData) {
        endFlag = true;
        break;
      }
      if (stop == 0) {
        leaveBlock();
        buffer.advance(1);
        continue;
      }
      buffer.advance(1);
      if (inPlace) {
        // The rest of the read may move to the next block; this one must stay.
        buffer.pin();
        const std::string_view text(reinterpret_cast<const char*>(textStart),
                                    static_cast<std::size_t>(bytes + run - textStart));
        finishScan(stop);
        return text;
      }
      finishScan(stop);
      return scratch;
    }
    if (inPlace) {
      return {reinterpret_cast<const char*>(textStart),
              static_cast<std::size_t>(buffer.next() - textStart)};
    }
    return scratch;
  }
};

TextFile::TextFile(FileSystem& files, std::size_t bufferSize)
    : state_(std::make_unique<State>(files, bufferSize)) {}

TextFile::~TextFile() {
  if (!state_->file) return;
  try {
    state_->file->close();
  } catch (const RuntimeError&) {
    // Nothing can be reported from a destructor; the file is released all the same.
  }
}

void TextFile::open(std::string_view name) {
  if (name.empty()) raiseError(ErrorCode::BadFileNameOrNumber);
  const FileName mapped = mapFileName(name, *state_->files);
  if (state_->file) raiseError(ErrorCode::FileAlreadyOpen);
  if (mapped.components.empty()) raiseError(ErrorCode::PathFileAccessError);  // a directory
  state_->file = state_->files->openForReading(mapped);
  state_->attach(state_->file.get());
}

void TextFile::openPath(const std::string& path) {
  if (state_->file) raiseError(ErrorCode::FileAlreadyOpen);
  state_->file = state_->files->openPath(path);
  state_->attach(state_->file.get());
}

void TextFile::setLimits(const TextFileLimits& limits) {
  state_->limits = limits;
}

const TextFileLimits& TextFile::limits() const {
  return state_->limits;
}

void TextFile::setBeforeFileRead(std::function<void()> hook) {
  state_->hooked.before = std::move(hook);
}

float TextFile::readNumber() {
  state_->requireOpen();
  float value = 0.0f;
  state_->textCut = false;
  if (state_->readPlainNumber(value)) return value;
  return parseNumber<float>(state_->scan(Scan::Number));
}

bool TextFile::readNumberRun(std::span<float> values, std::uint32_t wanted) {
  state_->requireOpen();
  return state_->readNumberRun(values, wanted);
}

bool TextFile::readDataLine(std::span<float> values, std::uint32_t wanted, LineRest rest) {
  state_->requireOpen();
  return state_->readDataLine(values, wanted, rest);
}

std::string TextFile::readString() {
  return std::string(readStringView());
}

std::string_view TextFile::readStringView() {
  return stringValue(state_->scan(Scan::String));
}

std::string TextFile::readLine() {
  return std::string(readLineView());
}

std::string_view TextFile::readLineView() {
  return state_->scan(Scan::Line);
}

bool TextFile::textWasCut() const {
  return state_->textCut;
}

bool TextFile::atEnd() {
  state_->requireOpen();
  return state_->peek() < 0;
}

FilePosition TextFile::position() {
  state_->requireOpen();
  const FilePosition position = state_->buffer.position() + 1;
  if (state_->limits.positions == TextFileLimits::Positions::Narrow &&
      position > std::numeric_limits<std::int32_t>::max()) {
    raiseError(ErrorCode::Overflow);
  }
  return position;
}

void TextFile::seek(FilePosition position) {
  state_->requireOpen();
  if (position < 1) raiseError(ErrorCode::BadRecordNumber);
  state_->endFlag = false;
  state_->buffer.seek(position - 1);
}

std::int64_t TextFile::countLineEnds(FilePosition from, FilePosition to) {
  State& state = *state_;
  state.requireOpen();
  const std::int64_t kept = state.buffer.position();
  const bool keptEnd = state.endFlag;
  std::int64_t ends = 0;
  bool afterCarriageReturn = false;
  state.buffer.seek(std::max<std::int64_t>(from, 1) - 1);
  std::int64_t remaining = to - std::max<FilePosition>(from, 1);
  while (remaining > 0 && state.buffer.fill()) {
    const unsigned char* const next = state.buffer.next();
    const auto available = static_cast<std::int64_t>(state.buffer.end() - next);
    const auto size = static_cast<std::size_t>(std::min(available, remaining));
    const auto* endOfData = static_cast<const unsigned char*>(std::memchr(next, kEndOfData, size));
    const unsigned char* const stop = endOfData != nullptr ? endOfData : next + size;
    // Every LF and every CR ends a line, but the LF of a CR LF belongs to the CR's end.
    ends += std::count(next, stop, '\n');
    if (afterCarriageReturn && next < stop && *next == '\n') --ends;
    afterCarriageReturn = false;
    for (const unsigned char* at = next;
         (at = static_cast<const unsigned char*>(std::memchr(at, '\r', stop - at))) != nullptr;) {
      ++at;
      if (at == stop) {
        ++ends;
        afterCarriageReturn = true;
        break;
      }
      if (*at != '\n') ++ends;
    }
    if (stop != next + size) break;
    state.buffer.advance(size);
    remaining -= static_cast<std::int64_t>(size);
  }
  state.buffer.seek(kept);
  state.endFlag = keptEnd;
  return ends;
}

void TextFile::close() {
  if (!state_->file) return;
  auto file = std::move(state_->file);
  state_->attach(nullptr);
  file->close();
}

bool TextFile::isOpen() const {
  return state_->file != nullptr;
}

FileIdentity TextFile::identity() const {
  return state_->file ? state_->file->identity() : FileIdentity{};
}

}  // namespace radview
