/*
 * Reads a file's items one byte at a time and parses numbers by a plain route, as the reference
 * for TextFile and parseNumber. scan() cuts an item out of the bytes, and readNumber() or
 * readString() interprets it; both number parsers share literalNumber(). The comparison functions
 * run the same operations on both sides, turn values and errors into text and return a description
 * of what differs, empty when nothing does. The reader's state is the next offset and an end flag
 * that holds until a seek.
 */
#include "tests/support/literal_text_file.h"

#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>

#include "runtime/number_syntax.h"

#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"

namespace radview::testing {

// ---------------------------------------------------------------------------------------
// Reading, one byte at a time.

int LiteralTextFile::readByte() {
  // Byte 26 ends the file wherever it stands, even with more bytes behind it. The offset does not
  // move past it, and end_ keeps later reads at the end until seek() clears it.
  if (end_) return -1;
  if (next_ >= static_cast<std::int64_t>(bytes_.size()) || bytes_[next_] == 26) {
    end_ = true;
    return -1;
  }
  return static_cast<unsigned char>(bytes_[next_++]);
}

// Called with the CR already read: a LF right after it belongs to the same line end, and any other
// byte goes back for the next item.
void LiteralTextFile::lineEnd() {
  const int c = readByte();
  if (c < 0) return;
  if (c != '\n') putBack();
}

// Finishes an item closed by a quote or a blank, taking at most one comma or line end after the
// blanks. In "1  ,2" the comma goes with the 1; left in place, it would make the next read return
// an empty item.
void LiteralTextFile::afterSeparator() {
  for (;;) {
    const int c = readByte();
    if (c < 0) return;
    if (c == ' ') continue;
    if (c == ',') return;
    if (c == '\r') {
      lineEnd();
      return;
    }
    if (c == '\n') return;
    putBack();
    return;
  }
}

// Returns an item's raw text and consumes its separator. Running out of bytes is an error only
// before the item starts, leading blanks included; after that, the text gathered so far is the
// item.
std::string LiteralTextFile::scan(Kind kind) {
  int c = readByte();
  if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
  if (kind != Kind::Line) {
    while (c == ' ') {
      c = readByte();
      if (c < 0) raiseError(ErrorCode::InputPastEndOfFile);
    }
  }
  std::string text;
  auto take = [&](int byte) {
    text.push_back(static_cast<char>(byte));
    // The check comes after the push, so the longest item that passes has 32766 bytes.
    if (text.size() >= 32767) raiseError(ErrorCode::IllegalFunctionCall);
  };
  bool quoted = false;
  if (kind == Kind::String && c == '"') {
    quoted = true;
    // The opening quote stays in the text so that readString() can recognise a quoted item; the
    // closing quote is dropped. Between them, commas and line ends are ordinary text.
    take(c);
    c = readByte();
    if (c < 0) return text;
  }
  for (;;) {
    // NUL bytes vanish from quoted items too, and do not count towards the length limit.
    if (c == 0) {
      // dropped
    } else if (!quoted && c == '\r') {
      lineEnd();
      return text;
    } else if (!quoted && c == '\n') {
      return text;
    } else if (quoted && c == '"') {
      afterSeparator();
      return text;
    } else if (!quoted && c == ',' && kind != Kind::Line) {
      return text;
    } else if (!quoted && c == ' ' && kind == Kind::Number) {
      afterSeparator();
      return text;
    } else {
      take(c);
    }
    c = readByte();
    if (c < 0) return text;
  }
}

float LiteralTextFile::readNumber() {
  // An empty item, as between the commas of "1,,2", parses as 0. The item is consumed whole before
  // parsing, so in "12x,3" the x is lost and the next read starts at the 3.
  return literalParseFloat(scan(Kind::Number));
}

std::string LiteralTextFile::readString() {
  const std::string text = scan(Kind::String);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // A tab before the quote is skipped here but not by scan(), which then treats the item as
  // unquoted: a tab followed by "a,b" ends at the comma and yields a.
  if (i < text.size() && text[i] == '"') {
    std::string value;
    for (std::size_t j = i + 1; j < text.size() && text[j] != '"'; ++j) value.push_back(text[j]);
    return value;
  }
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  return text.substr(i, end - i);
}

std::string LiteralTextFile::readLine() {
  return scan(Kind::Line);
}

bool LiteralTextFile::atEnd() {
  if (end_) return true;
  if (readByte() < 0) return true;
  putBack();
  return false;
}

// Positions count from 1. One beyond the end is accepted here, and the next read then meets the
// end of the file.
void LiteralTextFile::seek(FilePosition position) {
  if (position < 1) raiseError(ErrorCode::BadRecordNumber);
  end_ = false;
  next_ = position - 1;
}

// ---------------------------------------------------------------------------------------
// The number syntax.

namespace {

struct LiteralNumber {
  double value = 0;
  bool whole = false;           // an exact whole number without point or exponent...
  std::int64_t wholeValue = 0;  // ...of this value, when it fits 32 bits
  // Index just after the last character that counted. Blanks behind the number are included only
  // when a suffix follows them: "12  x" gives 2, "12 !" gives 4.
  std::size_t end = 0;
};

bool blankInDecimal(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes one type suffix, if present, and moves the end past it. The suffixes ! and # fit any
// number and leave its value alone; % and & demand a whole one.
void applySuffix(std::string_view text, std::size_t& i, bool skipBlanks, LiteralNumber& number,
                 bool& ampersand) {
  std::size_t j = i;
  if (skipBlanks) {
    while (j < text.size() && blankInDecimal(text[j])) ++j;
  }
  if (j >= text.size()) return;
  const char c = text[j];
  if (c != '!' && c != '#' && c != '%' && c != '&') return;
  i = j + 1;
  number.end = i;
  // Both 40000% and 1.0% are refused: the first is outside 16 bits, the second has a point and so
  // is not whole.
  if (c == '%' && !(number.whole && number.wholeValue >= -32768 && number.wholeValue <= 32767)) {
    raiseError(ErrorCode::TypeMismatch);
  }
  if (c == '&') {
    ampersand = true;
    if (!number.whole) raiseError(ErrorCode::TypeMismatch);
  }
}

// Missing digits are no error: text without a number gives 0, and the end shows how little was
// used. What raises is a value too large or a suffix that does not fit.
LiteralNumber literalNumber(std::string_view text) {
  LiteralNumber number;
  // CR is not skipped here, although the decimal branch skips it. A CR before &H10 therefore leads
  // to the decimal branch, which finds no digits and takes the & as a suffix: the value is 0 and
  // the end is 2.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  number.end = i;

  if (i < text.size() && text[i] == '&') {
    ++i;
    // Octal unless an H follows, so &17 and &O17 are both 15.
    int base = 8;
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
      base = 16;
      ++i;
    } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
      ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const char* digits = base == 16 ? "0123456789ABCDEFabcdef" : "01234567";
    std::uint64_t magnitude = 0;
    // strchr also finds the terminator of its string, so without the NUL test a NUL in the text
    // would pass for a digit.
    while (i < text.size() && text[i] != '\0' && std::strchr(digits, text[i]) != nullptr) {
      const char c = text[i++];
      const int digit = c <= '9' ? c - '0' : (c <= 'F' ? c - 'A' + 10 : c - 'a' + 10);
      magnitude = magnitude * base + digit;
      // Checking after each digit keeps the magnitude below 2^32 before the next multiplication,
      // so 64 bits cannot wrap however long the text is.
      if (magnitude >= (std::uint64_t{1} << 32)) raiseError(ErrorCode::Overflow);
    }
    number.end = i;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // A negative constant becomes its 32-bit two's complement pattern: &H-1 gives FFFFFFFF, which
    // is read back as -1 below.
    std::uint64_t bits = static_cast<std::uint64_t>(signedValue) & 0xFFFFFFFFu;
    bool ampersand = false;
    const bool hasAmpersand = i < text.size() && text[i] == '&';
    std::int64_t value = bits >= 0x80000000u
                             ? static_cast<std::int64_t>(bits) - (std::int64_t{1} << 32)
                             : static_cast<std::int64_t>(bits);
    // Patterns that fit 16 bits are signed 16-bit values unless an & follows: &HFFFF is -1, but
    // &HFFFF& is 65535. The suffix must be looked at here, before applySuffix() consumes it.
    if (bits < 0x10000u && !hasAmpersand)
      value = bits >= 0x8000u ? static_cast<std::int64_t>(bits) - 0x10000
                              : static_cast<std::int64_t>(bits);
    number.value = static_cast<double>(value);
    number.whole = true;
    number.wholeValue = value;
    applySuffix(text, i, false, number, ampersand);
    return number;
  }

  // Decimal: gather the parts first, ignoring blanks, tabs, CRs and LFs.
  bool negative = false;
  std::string mantissa;              // every mantissa digit, in order
  std::optional<std::size_t> point;  // digits before the point
  bool letter = false;
  bool exponentNegative = false;
  std::string exponentDigits;
  auto skip = [&] {
    while (i < text.size() && blankInDecimal(text[i])) ++i;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    number.end = ++i;
  }
  for (;;) {
    skip();
    if (i >= text.size()) break;
    if (text[i] >= '0' && text[i] <= '9') {
      mantissa.push_back(text[i]);
    } else if (text[i] == '.' && !point) {
      // A second point ends the number: "1.2.3" gives 1.2 with the end at 3.
      point = mantissa.size();
    } else {
      break;
    }
    number.end = ++i;
  }
  if (i < text.size() && std::strchr("EeDd", text[i]) != nullptr && text[i] != '\0') {
    // The letter counts even without digits after it: "5E" is 5 with the end at 2. It is no longer
    // whole, though, so "5E%" is a type mismatch.
    letter = true;
    number.end = ++i;
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      number.end = ++i;
    }
    for (;;) {
      skip();
      if (i >= text.size() || text[i] < '0' || text[i] > '9') break;
      exponentDigits.push_back(text[i]);
      number.end = ++i;
    }
  }

  // Value: 18 significant digits, later ones only move the point.
  std::int64_t exponent = 0;
  // The cap keeps a long run of exponent digits from overflowing the integer, and is still far
  // beyond what a double can hold.
  for (const char c : exponentDigits)
    exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
  if (exponentNegative) exponent = -exponent;
  // For 12.50E1 the digits are 1250 with two before the point, so the power is 2 - 4 + 1 = -1, and
  // 1250e-1 is 125.
  const std::size_t beforePoint = point.value_or(mantissa.size());
  std::size_t firstSignificant = 0;
  while (firstSignificant < mantissa.size() && mantissa[firstSignificant] == '0')
    ++firstSignificant;
  std::string significant = mantissa.substr(firstSignificant);
  // value = int(mantissa) * 10^(beforePoint - mantissa.size() + exponent)
  std::int64_t power = static_cast<std::int64_t>(beforePoint) -
                       static_cast<std::int64_t>(mantissa.size()) + exponent;
  if (significant.size() > 18) {
    power += static_cast<std::int64_t>(significant.size() - 18);
    significant.resize(18);
  }
  double magnitude = 0;
  // With only zeros, or no digits at all, the exponent is ignored, so 0E999 is 0 and not an
  // overflow.
  if (!significant.empty()) {
    // The text handed to strtod has no decimal point, so the locale's choice of point cannot
    // affect it.
    const std::string decimal = significant + "e" + std::to_string(power);
    magnitude = std::strtod(decimal.c_str(), nullptr);
    if (std::isinf(magnitude) || magnitude >= DBL_MAX) raiseError(ErrorCode::Overflow);
  }
  // "-0" keeps its sign as negative zero, while a lone "-" gives plain zero. show() tells the two
  // apart.
  number.value = negative && !mantissa.empty() ? -magnitude : magnitude;
  // Ten digits are enough for any 32-bit value and cannot overflow stoll. The range test below
  // then settles the rest: 2147483648 is not whole, -2147483648 is.
  number.whole = !point && !letter && significant.size() <= 10;
  if (number.whole) {
    number.wholeValue = significant.empty() ? 0 : std::stoll(significant);
    if (negative) number.wholeValue = -number.wholeValue;
    number.whole = number.wholeValue >= INT32_MIN && number.wholeValue <= INT32_MAX;
  }
  bool ampersand = false;
  applySuffix(text, i, true, number, ampersand);
  return number;
}

}  // namespace

float literalParseFloat(std::string_view text, std::size_t* end) {
  const LiteralNumber number = literalNumber(text);
  const float value = static_cast<float>(number.value);
  // A number can fit a double and still be too large here, such as 1E39. On any error, *end is
  // left unwritten.
  if (std::isinf(value)) raiseError(ErrorCode::Overflow);
  if (end != nullptr) *end = number.end;
  return value;
}

std::int16_t literalParseInt16(std::string_view text, std::size_t* end) {
  const LiteralNumber number = literalNumber(text);
  double rounded = 0;
  if (number.whole) {
    rounded = static_cast<double>(number.wholeValue);
  } else {
    const double below = std::floor(number.value);
    const double fraction = number.value - below;
    if (fraction > 0.5) {
      rounded = below + 1;
    } else if (fraction < 0.5) {
      rounded = below;
    } else {
      // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
      rounded = std::fmod(below, 2.0) == 0 ? below : below + 1;
    }
  }
  // The range is tested after rounding: 32767.5 rounds to 32768 and overflows, while -32768.5
  // rounds to -32768 and passes.
  if (!(rounded >= -32768 && rounded <= 32767)) raiseError(ErrorCode::Overflow);
  if (end != nullptr) *end = number.end;
  return static_cast<std::int16_t>(rounded);
}

// ---------------------------------------------------------------------------------------
// Comparing the readers.

namespace {

// What one operation gave: its value as text, or the error code.
template <class Operation>
std::string outcome(Operation operation) {
  // An error becomes a result like any other, so both sides must raise the same code. Exceptions
  // other than RuntimeError pass through.
  try {
    return operation();
  } catch (const RuntimeError& error) {
    return "error " + std::to_string(error.code());
  }
}

// The bit pattern makes the comparison exact: 0 and -0 differ in it even though they compare equal
// as floats.
std::string show(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::ostringstream out;
  out.precision(9);
  out << value << " (bits " << std::hex << bits << ")";
  return out.str();
}

std::string show(const std::string& text) {
  std::string shown = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127 || c == '\\' || c == '"') {
      shown +=
          "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) + "0123456789abcdef"[byte & 15];
    } else {
      shown.push_back(c);
    }
  }
  return shown + "\"";
}

std::string showOperation(int operation, FilePosition target) {
  // The order must match the cases of the switch in compareReaders(), because the same number
  // selects both.
  static const char* const kNames[] = {"readNumber", "readString", "readLine", "atEnd",
                                       "seek",       "record",     "position", "reopen"};
  std::string name = kNames[operation];
  if (operation == 4) name += "(" + std::to_string(target) + ")";
  return name;
}

}  // namespace

// Each program byte modulo 8 selects an operation, and a seek also uses up the three bytes after
// it. The first disagreement in result or position is returned at once.
std::string compareReaders(std::string_view contents, std::string_view program,
                           std::size_t bufferSize) {
  FakeFileSystem files;
  files.addFile("/WORK/LISTING.OUT", std::string(contents));
  TextFile product(files, bufferSize);
  product.open("LISTING.OUT");
  LiteralTextFile literal{std::string(contents)};
  const auto seekRange = static_cast<unsigned>(contents.size()) + 4;

  for (std::size_t step = 0; step < program.size(); ++step) {
    const int operation = static_cast<unsigned char>(program[step]) % 8;
    FilePosition target = 0;
    if (operation == 4) {
      unsigned raw = 0;
      for (int k = 0; k < 3; ++k) {
        // The bytes form a big-endian number, with 0 for those missing at the program's end. Bytes
        // 0, 1, 2 give 258; with 10 bytes of contents the range is 14, and the target is 258 % 14
        // = 6.
        raw =
            raw * 256 + (++step < program.size() ? static_cast<unsigned char>(program[step]) : 0u);
      }
      target = static_cast<FilePosition>(raw % seekRange);  // 0 (refused) to past the end
    }
    auto run = [&](auto& reader) {
      return outcome([&]() -> std::string {
        switch (operation) {
          case 0:
            return show(reader.readNumber());
          case 1:
            return show(reader.readString());
          case 2:
            return show(reader.readLine());
          case 3:
            return reader.atEnd() ? "true" : "false";
          case 4:
            reader.seek(target);
            return "";
          case 5: {
            // A record. The product takes its line at once where it can, and else its five
            // numbers as one run; the string item's text is compared by the string reads, and
            // here only where it ends.
            std::array<float, 5> numbers;
            bool line = false;
            bool run = false;
            // Only the product tries its fast paths. When both decline, the plain reads below must
            // still find the record's start, or the result will differ from the literal one.
            if constexpr (std::is_same_v<std::decay_t<decltype(reader)>, TextFile>) {
              line = reader.readDataLine(numbers);
              run = line || reader.readNumberRun(numbers);
            }
            if (!run) {
              for (float& number : numbers) number = reader.readNumber();
            }
            std::string record;
            for (const float number : numbers) record += show(number) + " ";
            if (!line) reader.readString();
            return record + "to " + std::to_string(reader.position());
          }
          case 6:
            return std::to_string(reader.position());
          default:
            return "";
        }
      });
    };
    // Both sides start again at the beginning; the switch does nothing for this operation, so only
    // the positions are compared.
    if (operation == 7) {
      product.close();
      product.open("LISTING.OUT");
      literal = LiteralTextFile{std::string(contents)};
    }
    const std::string expected = run(literal);
    const std::string actual = run(product);
    // Testing the literal side is enough, since a product that behaves otherwise already differs
    // in text. Strings are shown in quotes, so no value read can pass for an error.
    const bool failed = expected.rfind("error ", 0) == 0;
    // An error ends the program: where it leaves the file does not matter.
    const FilePosition expectedPosition = failed ? 0 : literal.position();
    const FilePosition actualPosition = failed ? 0 : product.position();
    if (expected != actual || expectedPosition != actualPosition) {
      std::ostringstream out;
      out << "step " << step << " " << showOperation(operation, target) << " with buffer "
          << bufferSize << ": literal " << expected << " at " << expectedPosition << ", product "
          << actual << " at " << actualPosition;
      return out.str();
    }
    // Reached only when both sides raised the same error, which counts as agreement.
    if (failed) break;
  }
  return {};
}

// Splits one input into buffer choice, program and contents, so arbitrary bytes make a test case.
// Bytes 4, 2, 0 mean a buffer of 8 and a program of 2 bytes, low byte first; the rest is the file.
// A program length beyond the input is cut to what there is, leaving the file empty.
std::string compareReadersOnInput(std::string_view input) {
  static constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 8, 13, 64, 4096, 0};
  if (input.size() < 3) return {};
  const std::size_t bufferSize =
      kBufferSizes[static_cast<unsigned char>(input[0]) % std::size(kBufferSizes)];
  const std::size_t programLength =
      static_cast<unsigned char>(input[1]) + 256u * static_cast<unsigned char>(input[2]);
  input.remove_prefix(3);
  const std::string_view program = input.substr(0, std::min(programLength, input.size()));
  input.remove_prefix(program.size());
  return compareReaders(input, program, bufferSize);
}

std::string compareNumberParsers(std::string_view text) {
  std::string difference;
  auto compare = [&](const char* target, auto literal, auto product) {
    std::size_t literalEnd = 0;
    std::size_t productEnd = 0;
    const std::string expected = outcome([&] { return literal(&literalEnd); });
    const std::string actual = outcome([&] { return product(&productEnd); });
    // Both ends start at 0 and the literal parser writes its own only on success, so a product
    // that raises the right error but has moved its end is reported too.
    if (expected != actual || literalEnd != productEnd) {
      difference += std::string(target) + " of " + show(std::string(text)) + ": literal " +
                    expected + " end " + std::to_string(literalEnd) + ", product " + actual +
                    " end " + std::to_string(productEnd) + "\n";
    }
  };
  compare(
      "float", [&](std::size_t* end) { return show(literalParseFloat(text, end)); },
      [&](std::size_t* end) { return show(parseNumber<float>(text, end)); });
  compare(
      "int16", [&](std::size_t* end) { return std::to_string(literalParseInt16(text, end)); },
      [&](std::size_t* end) { return std::to_string(parseNumber<std::int16_t>(text, end)); });
  return difference;
}

}  // namespace radview::testing
