// Reads one text file, the listing (file number 1): number items, string items and whole
// lines, with positions to seek back to. A line ends with CR, CR LF, or an LF alone (listings
// written on Unix); inside a quoted string item CR and LF are characters. Byte 26 ends the
// data. Every failure is thrown as a RuntimeError. What it refuses depends on its limits: the
// dialogue's by default, which the listing format has always had, or the command line's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "listing/file_identity.h"

namespace radview {

// 1-based position of the next byte to be read (1 plus the bytes consumed). Held in 64 bits;
// the dialogue's limits allow no more than a 32-bit signed count.
using FilePosition = std::int64_t;

class FileSystem;  // listing/file_system.h

// What the reader refuses.
struct TextFileLimits {
  // Narrow: positions are 32-bit signed counts, as the listing format has them: one past the
  // largest throws Overflow when it is asked for (TextFile::position). Wide: any position a
  // file can have.
  enum class Positions { Narrow, Wide } positions = Positions::Narrow;
  // Refused: a text of TextFile::kTextLimit characters or more throws IllegalFunctionCall. Cut:
  // its first kTextLimit - 1 characters are the text, the rest of it is consumed unseen, and
  // TextFile::textWasCut reports it; the caller decides what such a text means.
  enum class LongTexts { Refused, Cut } longTexts = LongTexts::Refused;
};
// The dialogue's: the listing format's own limits.
inline constexpr TextFileLimits kDialogueLimits{};
// The command line's: listings of any size, lines of any length.
inline constexpr TextFileLimits kCommandLineLimits{TextFileLimits::Positions::Wide,
                                                   TextFileLimits::LongTexts::Cut};

class TextFile {
 public:
  // A text may not reach this many characters.
  static constexpr std::size_t kTextLimit = 32767;

  // What a data line read whole (readDataLine) takes after its numbers: the string item
  // (up to a comma or the line end), or the rest of the line through its end.
  enum class LineRest { StringItem, WholeLine };

  // bufferSize is the block size of the ReadBuffer the file is read through (0: the default).
  // Results never depend on it; tests choose tiny blocks so that every refill and boundary is
  // exercised.
  explicit TextFile(FileSystem& files, std::size_t bufferSize = 0 /* 0: the default */);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // kDialogueLimits until set.
  void setLimits(const TextFileLimits& limits);
  const TextFileLimits& limits() const;
  // Sets a function called before each read from the file itself, which may have to wait (the
  // reads from the buffer call nothing): a caller that holds back its output while the reader
  // works from memory writes it out then. What it throws comes out of the read. None by default.
  void setBeforeFileRead(std::function<void()> hook);

  void open(std::string_view name);
  // Opens the file at `path` as typed, with no name rules: the command line's way. Throws
  // PathRefused (listing/file_system.h) when the file system refuses it.
  void openPath(const std::string& path);
  float readNumber();
  // Fast path for the numbers at the start of a data line: reads values.size() number items
  // exactly as that many readNumber calls would, when they are plain decimals separated by
  // blanks within the next 64 bytes and another item follows on the same line. Otherwise
  // returns false and consumes nothing. Only values[k] with bit k set in `wanted` are written.
  bool readNumberRun(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0});
  // The same numbers and then the string item after them (the rest of a data line, up to a
  // comma or the line end), as readNumberRun and readString would, when readNumberRun would
  // take the numbers and the string item is unquoted and ends within the bytes the buffer
  // holds at once (the rest of its block and the first ones of the next). Otherwise returns
  // false and consumes nothing.
  // With LineRest::WholeLine the rest of the line is taken through its line end instead, and
  // must end within those bytes at a line end.
  bool readDataLine(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0},
                    LineRest rest = LineRest::StringItem);
  std::string readString();
  // readString without a copy; the view is valid until the next call on this file.
  std::string_view readStringView();
  std::string readLine();
  // readLine without a copy; the view is valid until the next call on this file.
  std::string_view readLineView();
  // Returns whether the text of the last number item, string item or line reached kTextLimit
  // and was cut there (LongTexts::Cut only).
  bool textWasCut() const;
  bool atEnd();
  FilePosition position();
  void seek(FilePosition position);
  // Counts the line ends in [from, to) as the scanner reads them (a CR, a CR LF, an LF alone),
  // up to the end of the data: the number of lines before `to` when `from` is 1. Leaves the
  // position where it was.
  std::int64_t countLineEnds(FilePosition from, FilePosition to);
  void close();
  bool isOpen() const;
  // Returns which file is open; nothing is known when none is.
  FileIdentity identity() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace radview
