// Sequential reading of one text file (the listing, file number 1): number items, string
// items and whole lines, by byte position. A line ends with CR, CR LF, or an LF alone (the
// listings of Unix engines); inside a quoted string item CR and LF are characters. Byte 26
// ends the data. Every failure is raised as a RuntimeError.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace radview {

// 1-based position of the next byte to be read (1 plus the bytes consumed).
using FilePosition = std::int32_t;

class FileSystem;  // services/file_system.h

class TextFile {
 public:
  // Tests hand in a fake file system and may choose a tiny buffer so that every refill and
  // boundary is exercised. The file is read in blocks of bufferSize bytes, of which a few
  // hundred are kept for seeks back; results never depend on the size.
  explicit TextFile(FileSystem& files, std::size_t bufferSize = 0 /* 0: the default */);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void open(std::string_view name);
  float readNumber();
  // Reads values.size() number items at once, as as many readNumber calls would, when they are
  // plain decimals apart by blanks within the next few dozen bytes and another item follows
  // them on the same line: the usual start of a data line. Otherwise false, with nothing
  // consumed, and the items are for readNumber. Only the items whose bit is set in `wanted`
  // (bit k for values[k]) are given their value.
  bool readNumberRun(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0});
  // Reads values.size() number items and the string item after them (the rest of a data line,
  // up to a comma or the line end), as readNumberRun or the number reads and then readString
  // would, when the numbers make a run and the string item is unquoted and ends within the next
  // few hundred bytes. Otherwise false, with nothing consumed.
  bool readDataLine(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0});
  std::string readString();
  // The same item without a copy, for readers that only look at it or skip it; the text stays
  // valid until the next call on this file.
  std::string_view readStringView();
  std::string readLine();
  bool atEnd();
  FilePosition position();
  void seek(FilePosition position);
  void close();
  bool isOpen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace radview
