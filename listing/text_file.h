// Reads one text file, the listing (file number 1): number items, string items and whole
// lines, with positions to seek back to. A line ends with CR, CR LF, or an LF alone (listings
// written on Unix); inside a quoted string item CR and LF are characters. Byte 26 ends the
// data. Every failure is raised as a RuntimeError.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "listing/file_identity.h"

namespace radview {

// 1-based position of the next byte to be read (1 plus the bytes consumed).
using FilePosition = std::int32_t;

class FileSystem;  // services/file_system.h

class TextFile {
 public:
  // bufferSize is the block size of the BlockCache the file is read through (0: the default).
  // Results never depend on it; tests choose tiny blocks so that every refill and boundary is
  // exercised.
  explicit TextFile(FileSystem& files, std::size_t bufferSize = 0 /* 0: the default */);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void open(std::string_view name);
  // Opens the file at `path` as given, with no name rules: the command line's way. Raises
  // PathRefused (services/file_system.h) when the file system refuses it.
  void openPath(const std::string& path);
  float readNumber();
  // Fast path for the numbers at the start of a data line: reads values.size() number items
  // exactly as that many readNumber calls would, when they are plain decimals separated by
  // blanks within the next 64 bytes and another item follows on the same line. Otherwise
  // returns false and consumes nothing. Only values[k] with bit k set in `wanted` are written.
  bool readNumberRun(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0});
  // The same numbers and then the string item after them (the rest of a data line, up to a
  // comma or the line end), as readNumberRun and readString would, when readNumberRun would
  // take the numbers and the string item is unquoted and ends within the next few hundred
  // bytes. Otherwise returns false and consumes nothing.
  bool readDataLine(std::span<float> values, std::uint32_t wanted = ~std::uint32_t{0});
  std::string readString();
  // readString without a copy; the view is valid until the next call on this file.
  std::string_view readStringView();
  std::string readLine();
  bool atEnd();
  FilePosition position();
  void seek(FilePosition position);
  // The line ends in [from, to) as the scanner takes them (a CR, a CR LF, an LF alone), up to
  // the end of the data: how many lines lie before `to` when `from` is 1. Leaves the position
  // where it was.
  std::int64_t countLineEnds(FilePosition from, FilePosition to);
  void close();
  bool isOpen() const;
  // Which file is open; nothing known when none is.
  FileIdentity identity() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace radview
