// A second reader of the listing, written to be obviously right rather than fast: one byte at
// a time from a string, with a put-back, the scanning steps spelled out in order, and a number
// conversion that always goes through the C library. The product reader must agree with it on
// every input; the comparison is exposed for the differential tests and the fuzzers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/text_file.h"

namespace radview::testing {

class LiteralTextFile {
 public:
  explicit LiteralTextFile(std::string contents) : bytes_(std::move(contents)) {}

  float readNumber();
  std::string readString();
  std::string readLine();
  bool atEnd();
  FilePosition position() const { return static_cast<FilePosition>(next_ + 1); }
  void seek(FilePosition position);

 private:
  enum class Kind { Number, String, Line };
  int readByte();  // -1: end of data
  void putBack() { --next_; }
  std::string scan(Kind kind);
  void lineEnd();
  void afterSeparator();

  std::string bytes_;
  std::int64_t next_ = 0;  // offset of the next byte
  bool end_ = false;
};

// The number syntax, transcribed step by step.
float literalParseFloat(std::string_view text, std::size_t* end = nullptr);
std::int16_t literalParseInt16(std::string_view text, std::size_t* end = nullptr);

// Runs a program of operations on both readers over a file holding `contents`, the product
// reader with a buffer of `bufferSize` bytes, and gives the first difference in value,
// position or error code as a readable text; empty when they agree throughout. Each program
// byte is one operation (its value modulo 8):
//   0 readNumber, 1 readString, 2 readLine, 3 atEnd, 4 seek (to a position taken from the three
//   bytes that follow, big-endian, modulo a little more than the file's size: 0, which is
//   refused, to a little past the end), 5 one record (five numbers
//   and a string), 6 position, 7 close and open again.
// The program stops at the first error, which both must raise alike (where an error leaves
// the file is not compared: it ends the program).
std::string compareReaders(std::string_view contents, std::string_view program,
                           std::size_t bufferSize);

// The same driven by one blob, as a fuzzer hands it over: byte 0 picks the buffer size, bytes
// 1 and 2 give the program's length (little-endian), the program follows, and the rest is
// the file.
std::string compareReadersOnInput(std::string_view input);

// Compares both number conversions of `text` (value bits, end, error code); empty when they
// agree.
std::string compareNumberParsers(std::string_view text);

}  // namespace radview::testing
