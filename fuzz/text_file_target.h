// Item reads and parseNumber on arbitrary bytes.
//
// The input is a listing and a script of reads on it. The script runs on two readers of the
// same bytes, one with a buffer of a few bytes and one with the default buffer: every result,
// every position and every error must be the same, since the buffer must never show. Errors
// must be among those the reads can raise. A third reader, with the command line's limits, must
// give the same results up to the first text that the dialogue's limits refuse, which it cuts
// instead, never refusing one. The same bytes also go through parseNumber as a typed answer
// would, for both targets.
//
// Input: byte 0 chooses the small buffer (1 to 16 bytes) and, by its top bit, the second
// comparison: the product reader against the literal one of the tests, which spells out every
// scanning step (the rest of the input then goes to that comparison whole, as it reads it).
// Byte 1 gives the number of script steps (up to 64), then one byte per step, then the
// listing.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "listing/text_file.h"
#include "runtime/number_syntax.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/literal_text_file.h"

namespace radview::fuzzing::text_file_target {

inline bool readMayRaise(int code) {
  switch (code) {
    case 5:   // a text of 32767 characters or more
    case 6:   // a number beyond the range of a float
    case 13:  // a percent or ampersand suffix outside its rule
    case 14:  // out of string space
    case 52:  // a read after close
    case 62:  // input past end of file
    case 63:  // seek to a position below 1
      return true;
    default:
      return false;
  }
}

[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "fuzz_text_file: %s\n", what);
  std::abort();
}

// What one step read, as text, and the code of the error that ended it (0 for none), so that
// two readers can be compared; a step may read something before it raises.
struct Step {
  std::string out;
  int error = 0;
  friend bool operator==(const Step&, const Step&) = default;
  std::string shown() const { return error == 0 ? out : out + "E" + std::to_string(error); }
};

// One step of the script on one reader.
inline Step step(TextFile& file, std::uint8_t op, FilePosition size) {
  std::string out;
  try {
    switch (op & 7) {
      case 0:
        out = "N" + std::to_string(std::bit_cast<std::uint32_t>(file.readNumber()));
        break;
      case 1:
        out = "S" + file.readString();
        break;
      case 2:
        out = "L" + file.readLine();
        break;
      case 3:
        out = file.atEnd() ? "T" : "F";
        break;
      case 4:
        out = "P" + std::to_string(file.position());
        break;
      case 5: {
        // 0 is refused; the rest spread over the file and a little beyond its end.
        const FilePosition to = (op >> 3) == 0 ? 0 : 1 + (op >> 3) * (size + 2) / 31;
        file.seek(to);
        out = "K" + std::to_string(to);
        break;
      }
      case 6: {
        // A record: five numbers and the rest of the line, at once where they can be, else the
        // numbers as one run where they can be.
        std::array<float, 5> numbers;
        const bool line = file.readDataLine(numbers);
        if (!line && !file.readNumberRun(numbers)) {
          for (float& number : numbers) number = file.readNumber();
        }
        for (const float number : numbers) {
          out += std::to_string(std::bit_cast<std::uint32_t>(number)) + ",";
        }
        // Where the string item ends, which is the same however it was read; its text is for
        // the string reads to compare.
        if (!line) file.readString();
        out += "@" + std::to_string(file.position());
        break;
      }
      case 7:
        if ((op >> 3) == 31) {
          file.close();
          out = "C";
        } else {
          out = "P" + std::to_string(file.position());
        }
        break;
    }
  } catch (const RuntimeError& error) {
    if (!readMayRaise(error.code())) fault("a read raised an error it cannot raise");
    return {out, error.code()};
  }
  return {out};
}

inline void parseTyped(std::string_view text) {
  std::size_t end = 0;
  try {
    const float value = radview::parseNumber<float>(text, &end);
    (void)value;
    if (end > text.size()) fault("parseNumber<float> ends beyond its text");
  } catch (const RuntimeError& error) {
    if (error.code() != 6 && error.code() != 13) fault("parseNumber<float> raised a stray code");
  }
  try {
    end = 0;
    const std::int16_t value = radview::parseNumber<std::int16_t>(text, &end);
    (void)value;
    if (end > text.size()) fault("parseNumber<int16> ends beyond its text");
  } catch (const RuntimeError& error) {
    if (error.code() != 6 && error.code() != 13) fault("parseNumber<int16> raised a stray code");
  }
}

// One input, as libFuzzer hands it over; 0 when it passed every check.
inline int run(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if (data[0] & 0x80) {
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string difference = radview::testing::compareReadersOnInput(rest);
    if (difference.empty()) difference = radview::testing::compareNumberParsers(rest);
    if (!difference.empty()) {
      std::fprintf(stderr, "%s\n", difference.c_str());
      fault("the product reader and the literal one differ");
    }
    return 0;
  }
  const std::size_t smallBuffer = 1 + data[0] % 16;
  const std::size_t steps = std::min<std::size_t>(data[1] % 65, size - 2);
  const std::uint8_t* script = data + 2;
  const std::string listing(reinterpret_cast<const char*>(script + steps), size - 2 - steps);

  parseTyped(listing);

  radview::testing::FakeFileSystem smallFiles(listing), wideFiles(listing), cutFiles(listing);
  TextFile small(smallFiles, smallBuffer), wide(wideFiles), cut(cutFiles);
  small.open("LISTING.OUT");
  wide.open("LISTING.OUT");
  cut.setLimits(kCommandLineLimits);
  cut.open("LISTING.OUT");
  bool cutAlike = true;  // until the dialogue's limits refuse a text
  const auto fileSize = static_cast<FilePosition>(listing.size());
  for (std::size_t i = 0; i < steps; ++i) {
    const Step a = step(small, script[i], fileSize);
    const Step b = step(wide, script[i], fileSize);
    if (a != b) {
      std::fprintf(stderr, "step %zu (op %u): small buffer \"%s\", default buffer \"%s\"\n", i,
                   script[i], a.shown().c_str(), b.shown().c_str());
      fault("the buffer size shows in the results");
    }
    const Step c = step(cut, script[i], fileSize);
    constexpr int kTooLong = 5;
    if (c.error == kTooLong) fault("the command line's limits refused a long text");
    // Also when the step read something before the text it refused (a record's numbers).
    if (b.error == kTooLong) cutAlike = false;
    if (cutAlike && c != b) {
      std::fprintf(stderr, "step %zu (op %u): dialogue's limits \"%s\", command line's \"%s\"\n", i,
                   script[i], b.shown().c_str(), c.shown().c_str());
      fault("the command line's limits change a read that the dialogue's take");
    }
    if (small.isOpen()) {
      const FilePosition p = small.position();
      if (p < 1) fault("a position below 1");
    }
  }
  return 0;
}

}  // namespace radview::fuzzing::text_file_target
