// The reader against the literal one, byte for byte: on generated inputs rich in the bytes
// that matter (commas, quotes, NUL, 26, tabs, odd line ends, long lines), on mutated
// listings, with random programs of reads and seeks and every buffer size.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/listing_generator.h"
#include "tests/support/literal_text_file.h"

namespace radview::testing {
namespace {

constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 8, 13, 64, 4096, 0};

// Pieces that the inputs are made of, from ordinary data to every special byte.
const std::string_view kPieces[] = {
    "1",           "23",
    "-180.00",     "0.00",
    "1.92",        "-999.99",
    "2.79076E-01", "1e3",
    "1D2",         "&H1F",
    "&HFFFF",      "&O17",
    "12%",         "1.5%",
    "1E39",        "7&",
    "abc",         "LINEAR",
    "E",           ".",
    "-",           "+",
    " ",           "  ",
    "     ",       "\t",
    ",",           ", ",
    "\"",          "\"a,b\"",
    "\r\n",        "\r",
    "\n",          "\n\r",
    "\r\r\n",      "\n\n",
    "\r\n\r\n",    std::string_view("\0", 1),
    "\x1a",        "\x7f",
    "\xff",        "\xe9",
    "!",           "#",
    "%",           "&",
};

std::string randomInput(std::mt19937& random, std::size_t pieces) {
  std::string input;
  for (std::size_t i = 0; i < pieces; ++i) {
    // Byte 26 ends the data: keep it rare, so that most of the input is reached.
    std::string_view piece = kPieces[random() % std::size(kPieces)];
    if (piece == "\x1a" && random() % 4 != 0) piece = " ";
    input += piece;
  }
  return input;
}

// Mostly reads, now and then a seek, a record, a reopen.
std::string randomProgram(std::mt19937& random, std::size_t operations) {
  std::string program;
  for (std::size_t i = 0; i < operations; ++i) {
    const unsigned pick = random() % 20;
    char operation = 0;
    if (pick < 5) {
      operation = 0;  // number
    } else if (pick < 9) {
      operation = 1;  // string
    } else if (pick < 12) {
      operation = 2;  // line
    } else if (pick < 14) {
      operation = 3;  // at end
    } else if (pick < 17) {
      operation = 4;  // seek, with three bytes of target
    } else if (pick < 19) {
      operation = 5;  // record
    } else {
      operation = static_cast<char>(random() % 2 == 0 ? 6 : 7);
    }
    program.push_back(operation);
    if (operation == 4) {
      for (int k = 0; k < 3; ++k) program.push_back(static_cast<char>(random()));
    }
  }
  return program;
}

TEST(DifferentialTest, GeneratedInputs) {
  std::mt19937 random(7);
  std::string failures;
  for (int round = 0; round < 1500 && failures.empty(); ++round) {
    const std::string input = randomInput(random, 1 + random() % 80);
    const std::string program = randomProgram(random, 1 + random() % 40);
    for (const std::size_t size : kBufferSizes) {
      const std::string difference = compareReaders(input, program, size);
      if (!difference.empty()) {
        failures = "round " + std::to_string(round) + ": " + difference;
        break;
      }
    }
  }
  EXPECT_EQ(failures, "");
}

TEST(DifferentialTest, LongLinesAndLongQuotedItems) {
  std::mt19937 random(11);
  std::string failures;
  for (int round = 0; round < 40 && failures.empty(); ++round) {
    // Texts around the limit of 32767 characters, and lines longer than the buffer blocks,
    // after a short line, so that the long one is met with the buffer already loaded.
    const std::size_t length = round % 2 == 0 ? 32760 + random() % 12 : 70000 + random() % 1000;
    std::string input = "x\r\n";
    std::string program = round % 2 == 0 ? std::string("\2\0", 2) : std::string("\2\1");
    if (round % 5 == 4) {
      // A number whose leading zeros do not count as digits, but do count in its text.
      input += std::string(32765 + static_cast<std::size_t>(round) % 4, '0') + "1 \r\n";
      program = std::string("\2\0", 2);
    } else {
      if (round % 3 == 0) input += '"';
      for (std::size_t i = 0; i < length; ++i) {
        input.push_back(random() % 200 == 0 ? '\0' : "ab 1\t0"[random() % 6]);
      }
    }
    input += randomInput(random, 10);
    program += randomProgram(random, 8);
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{0}}) {
      const std::string difference = compareReaders(input, program, size);
      if (!difference.empty()) {
        failures = "round " + std::to_string(round) + ": " + difference.substr(0, 400);
        break;
      }
    }
  }
  EXPECT_EQ(failures, "");
}

TEST(DifferentialTest, MutatedListings) {
  ListingShape shape;
  shape.thetaCount = 7;
  shape.phiCount = 5;
  shape.nullDirections = true;
  std::string failures;
  for (const LineEnding ending : {LineEnding::CrLf, LineEnding::Lf}) {
    shape.lineEnding = ending;
    const std::string listing = makeListing(shape);
    std::mt19937 random(ending == LineEnding::CrLf ? 3 : 5);
    for (int round = 0; round < 300 && failures.empty(); ++round) {
      std::string input = listing;
      const int mutations = static_cast<int>(random() % 6);
      for (int m = 0; m < mutations; ++m) {
        const std::size_t at = random() % input.size();
        const std::string_view piece = kPieces[random() % std::size(kPieces)];
        if (random() % 2 == 0) {
          input.replace(at, piece.size(), piece);
        } else {
          input.insert(at, piece);
        }
      }
      // The viewer's walk: strings, four lines, records; then random reads and seeks.
      std::string program(60, '\1');
      program.append(4, '\2').append(40, '\5');
      program += randomProgram(random, 30);
      for (const std::size_t size :
           {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{0}}) {
        const std::string difference = compareReaders(input, program, size);
        if (!difference.empty()) {
          failures = "round " + std::to_string(round) + ": " + difference;
          break;
        }
      }
    }
  }
  EXPECT_EQ(failures, "");
}

// The blob form that the fuzzers use, on random blobs.
TEST(DifferentialTest, FuzzerEntryPoint) {
  std::mt19937 random(13);
  std::string failures;
  for (int round = 0; round < 2000 && failures.empty(); ++round) {
    std::string blob;
    const std::size_t length = random() % 300;
    for (std::size_t i = 0; i < length; ++i) {
      // Bias towards the bytes that matter.
      static constexpr char kBytes[] = "\0\r\n\x1a\t \",&H1.E-%";
      blob.push_back(random() % 3 == 0 ? static_cast<char>(random())
                                       : kBytes[random() % (sizeof kBytes - 1)]);
    }
    failures = compareReadersOnInput(blob);
  }
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace radview::testing
