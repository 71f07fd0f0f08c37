// The numbers of a data line read as one run must be exactly what five number items give: the
// same values, bit for bit, and the same place in the file after them; where the run cannot
// tell, it must leave the file untouched for the item reads.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "runtime/number_syntax.h"
#include "runtime/runtime_error.h"
#include "tests/listing/text_file/text_file_test_support.h"
#include "tests/support/literal_text_file.h"

namespace radview::testing {
namespace {

TEST(PlainDecimalToFloat, EveryShortSignificandRoundsAsTheQuotientDoes) {
  constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  std::string failures;
  for (std::size_t fraction = 0; fraction < std::size(kPowers); ++fraction) {
    for (std::uint64_t significand = 0; significand < (std::uint64_t{1} << 24); ++significand) {
      const float quotient =
          static_cast<float>(static_cast<double>(significand) / kPowers[fraction]);
      if (std::bit_cast<std::uint32_t>(plainDecimalToFloat(significand, fraction)) !=
          std::bit_cast<std::uint32_t>(quotient)) {
        failures = std::to_string(significand) + " / 10^" + std::to_string(fraction);
        break;
      }
    }
    if (!failures.empty()) break;
  }
  EXPECT_EQ(failures, "");
}

TEST(PlainDecimalToFloat, LongerSignificandsAndFractionsStillDivide) {
  std::mt19937_64 random(3);
  for (int k = 0; k < 200000; ++k) {
    const std::uint64_t significand = random() % 1'000'000'000'000'000;  // up to 15 digits
    const std::size_t fraction = random() % (kPlainFraction + 1);
    double power = 1;
    for (std::size_t j = 0; j < fraction; ++j) power *= 10;  // exact up to 10^22
    const float quotient = static_cast<float>(static_cast<double>(significand) / power);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(plainDecimalToFloat(significand, fraction)),
              std::bit_cast<std::uint32_t>(quotient))
        << significand << " / 10^" << fraction;
  }
}

// Reads `line` (placed after `offset` bytes of blank lines, so that it falls at every place in a
// block) once as a run and once as five items, and tells the first difference.
std::string compareRun(const std::string& line, std::size_t offset, std::size_t bufferSize,
                       std::uint32_t wanted, bool& taken) {
  std::string contents(offset, ' ');
  if (offset > 0) contents[offset - 1] = '\n';
  contents += line;
  contents += std::string(200, ' ') + "\r\n";  // room for the window past a short line
  FakeFileSystem files;
  files.addFile("/WORK/LISTING.OUT", contents);
  TextFile run(files, bufferSize);
  run.open("LISTING.OUT");
  LiteralTextFile items{contents};
  const auto start = static_cast<FilePosition>(offset + 1);
  run.seek(start);
  items.seek(start);
  std::array<float, 5> values{};
  taken = run.readNumberRun(values, wanted);
  if (!taken) return run.position() == start ? "" : "a refused run moved the file";
  for (std::size_t k = 0; k < values.size(); ++k) {
    const float expected = items.readNumber();
    if (((wanted >> k) & 1) != 0 &&
        std::bit_cast<std::uint32_t>(values[k]) != std::bit_cast<std::uint32_t>(expected)) {
      return "number " + std::to_string(k) + ": run " + std::to_string(values[k]) + ", items " +
             std::to_string(expected);
    }
  }
  if (run.position() != items.position()) {
    return "run ends at " + std::to_string(run.position()) + ", items at " +
           std::to_string(items.position());
  }
  if (run.readString() != items.readString()) return "the rest of the line differs";
  return "";
}

TEST(NumberRunTest, DataLinesAreTakenAndAgreeWithTheItems) {
  // The lines of classic and Unix engines' tables, and lines at the edges of the form.
  const std::string lines[] = {
      "    0.00      0.00   -999.99  -999.99  -999.99      0.0000      0.00         0.0000E+00",
      "   90.00    180.00      1.92  -999.99     1.92     0.00000    -90.00  LINEAR    2.79E-01",
      "  -90.00     -0.00     -0.00    -.5      5.     LINEAR",
      "1 2 3 4 5 6",
      "12345678 -1234567 .1234567 1234567. 0.000001 x",
      "00000001 -0000000 0 -0 -0. \"quoted, rest\"",
      "1 2 3 4 5 ,",  // a comma after the blanks is not the next item: refused below
  };
  for (const std::string& line : lines) {
    for (std::size_t offset = 0; offset < 140; offset += 7) {
      for (const std::size_t size :
           {std::size_t{5}, std::size_t{64}, std::size_t{100}, std::size_t{0}}) {
        bool taken = false;
        const std::string difference = compareRun(line, offset, size, 0b11111, taken);
        ASSERT_EQ(difference, "") << escaped(line) << " at " << offset << ", buffer " << size;
        // An ordinary line is taken as a run wherever it lies, also where it runs into the next
        // block: each block holds the first bytes of the next one too.
        if (line.back() != ',') {
          EXPECT_TRUE(taken) << escaped(line) << " at " << offset;
        }
      }
    }
  }
}

TEST(NumberRunTest, AnythingOutsideTheShortFormIsLeftToTheItems) {
  const std::string lines[] = {
      "1 2 3 4 5\r\nnext line",          // the fifth number ends the line
      "1 2 3 4 5   \r\n",                // blanks, then the line end
      "1 2 3 4 5\n",                     // an LF of its own
      "1,2 3 4 5 x",                     // a comma separates
      "1 2 3 4,5 x",                     //
      "1\t2 3 4 5 x",                    // a tab is part of the number
      "123456789 2 3 4 5 x",             // nine characters
      "-12345678. 2 3 4 5 x",            //
      "1.2.3 2 3 4 5 x",                 // a second point
      "--1 2 3 4 5 x",                   // a second sign
      "1- 2 3 4 5 x",                    //
      "- 2 3 4 5 x",                     // no digit
      ". 2 3 4 5 x",                     //
      "1e3 2 3 4 5 x",                   // an exponent
      "1D2 2 3 4 5 x",                   //
      "+1 2 3 4 5 x",                    // a plus sign
      "&H1F 2 3 4 5 x",                  // another base
      "12% 2 3 4 5 x",                   // a suffix
      std::string("1 2\0 3 4 5 x", 12),  // NUL is dropped by the items
      "1 2 3 \x1a 4 5 x",                // the end of the data
      "1 2 3 4 5\x1a",                   //
      "\r\n1 2 3 4 5 x",                 // an empty line first
      "1 2 3 4                                                            5 x",  // too far
  };
  for (const std::string& line : lines) {
    for (std::size_t offset = 0; offset < 80; offset += 5) {
      bool taken = false;
      const std::string difference = compareRun(line, offset, 0, 0b11111, taken);
      ASSERT_EQ(difference, "") << escaped(line) << " at " << offset;
      EXPECT_FALSE(taken) << escaped(line) << " at " << offset;
    }
  }
}

// Read whole, a data line's rest goes through its line end, comma or not; a rest that does not
// end within the bytes held, or ends in something else, is left to the caller.
TEST(NumberRunTest, ADataLineReadWholeTakesTheRestThroughItsLineEnd) {
  struct Row {
    std::string line;
    bool taken;
  };
  const Row rows[] = {
      {"1 2 3 4 5 rest\r\n", true},
      {"1 2 3 4 5 rest, with a comma\r\n", true},
      {"1 2 3 4 5 \"quoted\r\n", true},
      {"1 2 3 4 5 rest\n", true},
      {"1 2 3 4 5 rest\r", true},
      // Longer than a text may be, and than any block.
      {"1 2 3 4 5 " + std::string(70000, 'x') + "\r\n", false},
      {std::string("1 2 3 4 5 a\0b\r\n", 16), false},
      {"1 2 3 4 5 rest\x1a", false},
  };
  for (const Row& row : rows) {
    for (const std::size_t size : {std::size_t{16}, std::size_t{0}}) {
      SCOPED_TRACE(escaped(row.line) + ", buffer " + std::to_string(size));
      FakeFileSystem files;
      // Room for the numbers' window past a short line.
      files.addFile("/WORK/LISTING.OUT", row.line + "next" + std::string(200, ' ') + "\r\n");
      TextFile file(files, size);
      file.open("LISTING.OUT");
      std::array<float, 5> values{};
      EXPECT_EQ(file.readDataLine(values, 0b11111, TextFile::LineRest::WholeLine), row.taken);
      if (!row.taken) {
        EXPECT_EQ(file.position(), 1);
        continue;
      }
      EXPECT_EQ(values, (std::array<float, 5>{1, 2, 3, 4, 5}));
      EXPECT_EQ(file.position(), static_cast<FilePosition>(row.line.size() + 1));
    }
  }
}

TEST(NumberRunTest, NumbersThatAreNotWantedAreStillChecked) {
  // Only theta, phi and the total gain are wanted; a malformed gain between them still refuses.
  bool taken = false;
  EXPECT_EQ(compareRun("1 2 3 4 5 x", 0, 0, 0b10011, taken), "");
  EXPECT_TRUE(taken);
  EXPECT_EQ(compareRun("1 2 3e1 4 5 x", 0, 0, 0b10011, taken), "");
  EXPECT_FALSE(taken);
  EXPECT_EQ(compareRun("1 2 3 4 5 x", 0, 0, 0, taken), "");
  EXPECT_TRUE(taken);
  // Of digits, points and signs an unwanted number cannot fail: taken, and the items agree.
  for (const char* line : {"1 2 1.2.3 4 5 x", "1 2 - . 5 x", "1 2 -. 12345678 5 x"}) {
    EXPECT_EQ(compareRun(line, 0, 0, 0b10011, taken), "") << line;
    EXPECT_TRUE(taken) << line;
  }
  // A long one could overflow: left to the items, which refuse it.
  EXPECT_EQ(compareRun("1 2 " + std::string(40, '9') + " 4 5 x", 0, 0, 0b10011, taken), "");
  EXPECT_FALSE(taken);
}

TEST(NumberRunTest, RandomLinesAgreeWithTheItems) {
  const std::string_view pieces[] = {"0",        "1",
                                     "9",        "-",
                                     ".",        "0.00",
                                     "-999.99",  "180.00",
                                     "12345678", "123456789",
                                     " ",        "  ",
                                     "    ",     "\t",
                                     ",",        "\r",
                                     "\n",       "E",
                                     "+",        "\"",
                                     "x",        std::string_view("\0", 1)};
  std::mt19937 random(11);
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) {
      // Mostly numbers apart by blanks, so that many lines are runs.
      const std::size_t pick = random() % 12 == 0 ? random() % std::size(pieces) : random() % 11;
      line += pieces[pick];
      if (random() % 8 != 0) line += ' ';
    }
    const std::size_t offset = random() % 64;
    const auto wanted = static_cast<std::uint32_t>(random() % 32);
    bool took = false;
    const std::string difference = compareRun(line, offset, 0, wanted, took);
    ASSERT_EQ(difference, "") << escaped(line) << " at " << offset;
    taken += took ? 1 : 0;
  }
  // The comparison means little unless the run is often taken.
  EXPECT_GT(taken, 500);
}

// Reads the line at `start` as the table reads a record (the run and the string item at once,
// else the run and the item, else the items) and as five items and a string item, and tells the
// first difference in values, errors and where the reads end. `taken`: read at once.
std::string compareLine(TextFile& product, LiteralTextFile& items, FilePosition start,
                        std::uint32_t wanted, bool& taken) {
  product.seek(start);
  items.seek(start);
  std::array<float, 5> values{};
  std::array<float, 5> expected{};
  int productError = 0;
  int itemsError = 0;
  taken = false;
  try {
    taken = product.readDataLine(values, wanted);
    if (!taken) {
      if (!product.readNumberRun(values, wanted)) {
        for (float& value : values) value = product.readNumber();
      }
      product.readString();
    }
  } catch (const RuntimeError& error) {
    productError = error.code();
  }
  try {
    for (float& value : expected) value = items.readNumber();
    items.readString();
  } catch (const RuntimeError& error) {
    itemsError = error.code();
  }
  if (productError != itemsError) {
    return "error " + std::to_string(productError) + ", items " + std::to_string(itemsError);
  }
  if (itemsError != 0) return "";
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (((wanted >> j) & 1) != 0 &&
        std::bit_cast<std::uint32_t>(values[j]) != std::bit_cast<std::uint32_t>(expected[j])) {
      return "number " + std::to_string(j) + ": " + std::to_string(values[j]) + ", items " +
             std::to_string(expected[j]);
    }
  }
  if (product.position() != items.position()) {
    return "ends at " + std::to_string(product.position()) + ", items at " +
           std::to_string(items.position());
  }
  return "";
}

// Every line of `contents`, from its start in `starts`, read by one file and compared as
// compareLine does, with wantedOf(k) the numbers wanted of line k; gives how many lines were read
// at once, or -1 after reporting the first difference.
int compareTable(const std::string& contents, const std::vector<FilePosition>& starts,
                 std::size_t bufferSize,
                 const std::function<std::uint32_t(std::size_t)>& wantedOf) {
  FakeFileSystem files;
  files.addFile("/WORK/TABLE.OUT", contents);
  TextFile product(files, bufferSize);
  product.open("TABLE.OUT");
  LiteralTextFile items{contents};
  int lines = 0;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    bool taken = false;
    const std::string difference = compareLine(product, items, starts[k], wantedOf(k), taken);
    if (!difference.empty()) {
      ADD_FAILURE() << "line " << k << " with buffer " << bufferSize << ": " << difference;
      return -1;
    }
    if (taken) ++lines;
  }
  return lines;
}

// The lines of one table, printed in fixed columns, read one after another by one file: the run
// learns their few layouts from some lines and reads the others by them, so a line that matches
// a layout in its blanks, points and signs but not in its digits must still be read afresh.
TEST(NumberRunTest, TheLinesOfATableReadOneAfterAnotherAgreeWithTheItems) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> angle(-360, 360);
  std::uniform_real_distribution<double> gain(-1000, 100);
  const char mutations[] = {'x', '.', '-', ',', '\t', '\0', '\x1a', '"', '\r', '\n', 'E', '5', ' '};
  std::string contents;
  std::vector<FilePosition> starts;
  for (int k = 0; k < 3000; ++k) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%8.2f %9.2f %10.2f %8.2f %8.2f %11.5f %8.2f  %-6s %12.5E %9.2f %12.5E %9.2f",
                  angle(random), angle(random), gain(random), gain(random), gain(random),
                  gain(random) / 1000, angle(random), k % 3 == 0 ? "LINEAR" : "RIGHT",
                  gain(random) * 1e-3, angle(random), gain(random) * 1e-5, angle(random));
    std::string text = line;
    // Now and then a byte that the run must refuse, or that changes the items.
    if (random() % 6 == 0) text[random() % 60] = mutations[random() % std::size(mutations)];
    starts.push_back(static_cast<FilePosition>(contents.size() + 1));
    contents += text + (k % 2 == 0 ? "\r\n" : "\n");
  }
  contents += "\r\n";
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{7}}) {
    const int lines = compareTable(contents, starts, size, [](std::size_t k) {
      return k % 3 == 0 ? 0b10011u : k % 3 == 1 ? 0u : 0b11111u;
    });
    ASSERT_GE(lines, 0);
    // Most lines are ordinary and are read at once with the default buffer.
    if (size == 0) {
      EXPECT_GT(lines, 2000);
    }
  }
}

// A line read right after one of the same columns is checked byte for byte against that line's
// form, and read by it: it must still be refused, or read afresh, wherever it leaves the form.
TEST(NumberRunTest, ALineAfterOneOfTheSameFormIsReadOnlyWhenItKeepsTheForm) {
  const std::string form =
      "   10.00     20.00     -1.00    -2.00    -3.00     0.00000     0.00  LINEAR";
  const std::size_t lastEnd = form.find("-3.00") + 5;  // the blank after the numbers
  auto changed = [&](std::size_t at, const std::string& bytes) {
    std::string line = form;
    line.replace(at, bytes.size(), bytes);
    return line;
  };
  const std::string lines[] = {
      // The same form: read by it, with its own digits.
      "   99.99     35.70     -4.25    -7.00    -9.99     1.00000     5.00  RIGHT",
      // The blank after the numbers taken by the last number, or by what follows it.
      changed(lastEnd, "1"),
      changed(lastEnd, "E1"),
      changed(lastEnd, "."),
      changed(lastEnd, "-"),
      changed(lastEnd, ","),
      // A byte of a number that is no longer a digit, point or sign of the form.
      changed(4, "x"),
      changed(4, "."),
      changed(4, "-"),
      changed(5, ","),
      changed(5, std::string(1, '\0')),
      changed(5, "\x1a"),
      changed(5, "\""),
      changed(5, "\t"),
      changed(lastEnd - 1, "\r"),
      // Blanks and signs moved: another form.
      changed(2, "-1"),
      changed(3, " "),
      // The item after the numbers a column nearer to them, or further away.
      changed(lastEnd + 1, "1"),
      changed(lastEnd + 4, " "),
      changed(lastEnd + 4, "  "),
      // Nothing after the numbers within the window.
      form.substr(0, lastEnd) + std::string(60, ' ') + "LINEAR",
  };
  const std::uint32_t masks[] = {0b10011, 0b11111};
  for (const std::string& line : lines) {
    for (const std::uint32_t wanted : masks) {
      for (const std::size_t size : {std::size_t{0}, std::size_t{7}}) {
        const std::string contents = form + "\r\n" + line + "\r\n" + std::string(200, ' ') + "\r\n";
        FakeFileSystem files;
        files.addFile("/WORK/TABLE.OUT", contents);
        TextFile product(files, size);
        product.open("TABLE.OUT");
        LiteralTextFile items{contents};
        bool taken = false;
        ASSERT_EQ(compareLine(product, items, 1, wanted, taken), "");
        ASSERT_TRUE(taken || size != 0);
        const auto second = static_cast<FilePosition>(form.size() + 3);
        ASSERT_EQ(compareLine(product, items, second, wanted, taken), "")
            << escaped(line) << ", wanted " << wanted << ", buffer " << size;
        // The run alone stops where the five number items stop.
        ASSERT_EQ(compareLine(product, items, 1, wanted, taken), "");
        product.seek(second);
        items.seek(second);
        std::array<float, 5> values{};
        if (product.readNumberRun(values, wanted)) {
          for (float& value : values) value = items.readNumber();
          EXPECT_EQ(product.position(), items.position()) << escaped(line);
        }
      }
    }
  }
}

// The lines of a table of few forms, as a real one has, each read with the same numbers wanted
// as the line before it, and now and then one changed.
TEST(NumberRunTest, TheLinesOfATableOfFewFormsAgreeWithTheItems) {
  std::mt19937 random(11);
  const char mutations[] = {'x', '.', '-', ',', '\t', '\0', '\x1a', '"', '\r', '\n', 'E', '5', ' '};
  std::string contents;
  std::vector<FilePosition> starts;
  for (int k = 0; k < 3000; ++k) {
    char line[200];
    // Theta and phi in whole degrees, gains mostly of two digits before the point.
    std::snprintf(line, sizeof line, "%8.2f %9.2f %10.2f %8.2f %8.2f %11.5f %8.2f  %-6s",
                  static_cast<double>(k % 181), static_cast<double>(k / 181),
                  -static_cast<double>(random() % 4000) / 100, -999.99,
                  -static_cast<double>(random() % 4000) / 100, 0.02, 0.0, "LINEAR");
    std::string text = line;
    if (random() % 6 == 0) text[random() % 60] = mutations[random() % std::size(mutations)];
    starts.push_back(static_cast<FilePosition>(contents.size() + 1));
    contents += text + "\r\n";
  }
  contents += "\r\n";
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}}) {
    const int lines = compareTable(contents, starts, size, [](std::size_t k) {
      return (k / 500) % 2 == 0 ? 0b10011u : 0b11111u;
    });
    ASSERT_GE(lines, 0);
    if (size == 0) {
      EXPECT_GT(lines, 2000);
    }
  }
}

}  // namespace
}  // namespace radview::testing
