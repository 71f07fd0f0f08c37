// What number items, string items and lines consume, and where the position stands after
// each read, for every buffer size.
#include <gtest/gtest.h>

#include "tests/listing/text_file/text_file_test_support.h"

namespace radview::testing {
namespace {

struct Row {
  std::string_view bytes;
  std::string_view reads;
  std::string_view expected;
};

void expectTranscripts(const Row* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    for (const std::size_t size : kBufferSizes) {
      OpenListing listing(std::string(row.bytes), size);
      EXPECT_EQ(transcript(*listing.file, row.reads), row.expected)
          << escaped(row.bytes) << " read as " << row.reads << " with buffer " << size;
    }
  }
}

using namespace std::string_view_literals;

TEST(ItemReadsTest, EndOfData) {
  const Row rows[] = {
      // An empty file, or one that starts with byte 26: at the end at once, every read 62.
      {""sv, "e", "T@1"},
      {""sv, "n", "E62"},
      {""sv, "s", "E62"},
      {""sv, "l", "E62"},
      {"\x1a"
       "abc"sv,
       "ee", "T@1 T@1"},
      {"\x1a"
       "abc"sv,
       "n", "E62"},
      // Blanks alone are skipped by items into the end of data; a line takes them.
      {"   "sv, "n", "E62"},
      {"   "sv, "s", "E62"},
      {"   "sv, "l", R"("   "@4)"},
      // A read that meets the end of data inside its text ends there; the next one fails.
      {"5"sv, "nen", "5@2 T@2 E62"},
      {"abc"sv, "sel", R"("abc"@4 T@4 E62)"},
      // Byte 26 in the middle stops every read in front of it and stays unconsumed.
      {"1\r\n\x1a"
       "2\r\n"sv,
       "neen", "1@4 T@4 T@4 E62"},
      {"ab\x1a"
       "cd"sv,
       "le", R"("ab"@3 T@3)"},
      {"1 \x1a"
       "2"sv,
       "ne", "1@3 T@3"},
      // A NUL alone is a read of nothing, not an error.
      {"\0"sv, "nn", "0@2 E62"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, NumberItems) {
  const Row rows[] = {
      // Whatever follows the number in the text is ignored; no digits give 0.
      {"12abc\r\n"sv, "ne", "12@8 T@8"},
      {"abc\r\n"sv, "n", "0@6"},
      {"-\r\n"sv, "n", "0@4"},
      {"1.5E\r\n"sv, "n", "1.5@7"},
      {"1D2\r\n"sv, "n", "100@6"},
      {"&H1F\r\n"sv, "n", "31@7"},
      {"&HFFFF\r\n"sv, "n", "-1@9"},
      {"12%\r\n"sv, "n", "12@6"},
      {"1E39\r\n"sv, "n", "E6"},
      {"1.5%\r\n"sv, "n", "E13"},
      {"\"12\"\r\n"sv, "n", "0@7"},
      // A blank separates: a sign before a blank is an item of its own.
      {"- 5\r\n"sv, "nn", "0@3 5@6"},
      // A tab does not: the digits run together.
      {"1\t2\r\n"sv, "n", "12@6"},
      {"\t5\r\n"sv, "n", "5@5"},
      // A tab and then a blank: the tab is the whole text.
      {"\t 5\r\n"sv, "nn", "0@3 5@6"},
      // Blanks after the number: the next item starts at the next non-blank byte...
      {"  1   2\r\n"sv, "nn", "1@7 2@10"},
      // ...a comma among them is consumed...
      {"1 , 2\r\n"sv, "nn", "1@4 2@8"},
      {"1,2\r\n"sv, "nn", "1@3 2@6"},
      {",,5\r\n"sv, "nnn", "0@2 0@3 5@6"},
      // ...and blanks up to the line end take the line end along.
      {"1   \r\n2\r\n"sv, "nn", "1@7 2@10"},
      // An empty line, or one of blanks, gives 0 and only its own line end.
      {"\r\n7\r\n"sv, "nn", "0@3 7@6"},
      {"   \r\n7\r\n"sv, "nn", "0@6 7@9"},
      // NUL bytes are dropped from the text, but a NUL is no blank.
      {"1\0"
       "2\r\n"sv,
       "n", "12@6"},
      {" \0 5\r\n"sv, "nn", "0@4 5@7"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, RecordLines) {
  const Row rows[] = {
      // Five numbers and the rest of the line, which loses its leading blank.
      {"1 2 3 4 5 rest\r\nnext\r\n"sv, "nnnnnss", R"(1@3 2@5 3@7 4@9 5@11 "rest"@17 "next"@23)"},
      // Only blanks after the fifth number: it takes the line end, the string the next line.
      {"1 2 3 4 5   \r\nnext line\r\n"sv, "nnnnns", R"(1@3 2@5 3@7 4@9 5@15 "next line"@26)"},
      // A line of the real listing.
      {" -180.00     0.00       1.92 -999.99    1.92    0.00000     0.00  LINEAR\r\n"sv, "nnnnns",
       R"(-180@14 0@25 1.91999996@30 -999.98999@41 1.91999996@49 "0.00000     0.00  LINEAR"@75)"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, StringItems) {
  const Row rows[] = {
      {"a,b\r\n"sv, "ss", R"("a"@3 "b"@6)"},
      {",abc\r\n"sv, "ss", R"(""@2 "abc"@7)"},
      // Leading blanks and tabs go, trailing blanks go, trailing tabs stay.
      {"\t abc \t \r\n"sv, "s", R"("abc \t"@11)"},
      {"   \t \r\nx\r\n"sv, "ss", R"(""@8 "x"@11)"},
      {"\r\n"sv, "s", R"(""@3)"},
      // Quoted: the next quote ends it, across commas and line ends, which stay in the value.
      {"\"a,b\r\nc\" , d\r\n"sv, "ss", R"("a,b\r\nc"@11 "d"@15)"},
      {"\"x\"y\r\n"sv, "ss", R"("x"@4 "y"@7)"},
      {"\"x\"   \r\ny\r\n"sv, "ss", R"("x"@9 "y"@12)"},
      {"\"abc"sv, "se", R"("abc"@5 T@5)"},
      {"\""sv, "se", R"(""@2 T@2)"},
      // A quote after a tab opens nothing: the text runs to the comma, the value to a quote.
      {"  \t\"q\" x\r\n"sv, "s", R"("q"@11)"},
      {"\t\"a,b\"\r\n"sv, "ss", R"("a"@5 "b\""@9)"},
      // NUL bytes are dropped, in quotes too.
      {"a\0b\r\n"sv, "s", R"("ab"@6)"},
      {"\"a\0b\"\r\n"sv, "s", R"("ab"@8)"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, Lines) {
  const Row rows[] = {
      {"\r\nx\r\n"sv, "ll", R"(""@3 "x"@6)"},
      // Everything stays: blanks, commas, quotes.
      {"  a, \"b\" ,c  \r\nx"sv, "ll", R"("  a, \"b\" ,c  "@16 "x"@17)"},
      // The last line without a line end runs to the end of data.
      {"abc"sv, "le", R"("abc"@4 T@4)"},
      {"a\0b\r\n"sv, "l", R"("ab"@6)"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, LineEnds) {
  const Row rows[] = {
      // CR alone: the byte after it is put back and starts the next read.
      {"1\r2\r"sv, "nne", "1@3 2@5 T@5"},
      {"ab\rcd\r"sv, "ss", R"("ab"@4 "cd"@7)"},
      {"ab\rcd"sv, "ll", R"("ab"@4 "cd"@6)"},
      // CR LF.
      {"ab\r\ncd\r\n"sv, "ll", R"("ab"@5 "cd"@9)"},
      // LF alone ends the line just as CR LF does, for every kind of read.
      {"1\n2\n"sv, "nne", "1@3 2@5 T@5"},
      {"abc\ndef\n"sv, "ss", R"("abc"@5 "def"@9)"},
      {"abc\ndef\n"sv, "ll", R"("abc"@5 "def"@9)"},
      {"1 \n2\n"sv, "nn", "1@4 2@6"},
      {"\n7\n"sv, "nn", "0@2 7@4"},
      {"\"x\"\ny\n"sv, "ss", R"("x"@5 "y"@7)"},
      {"\"x\"  \ny\n"sv, "ss", R"("x"@7 "y"@9)"},
      {"1 2 3 4 5 rest\nnext\n"sv, "nnnnnss", R"(1@3 2@5 3@7 4@9 5@11 "rest"@16 "next"@21)"},
      {"a\n\nb\n"sv, "sss", R"("a"@3 ""@4 "b"@6)"},
      // Quoted, an LF is a character.
      {"\"a\nb\"\n"sv, "s", R"("a\nb"@7)"},
      // LF then CR: two line ends, the second one of an empty line.
      {"1\n\r2\r\n"sv, "nnn", "1@3 0@4 2@7"},
      {"a\n\rb\r\n"sv, "lll", R"("a"@3 ""@4 "b"@7)"},
  };
  expectTranscripts(rows, std::size(rows));
}

TEST(ItemReadsTest, TextsOf32767CharactersAreRefused) {
  struct Case {
    std::string bytes;
    std::string_view reads;
    std::string expected;
  };
  const std::string longest(32766, 'a');
  const Case cases[] = {
      {longest + "\r\n", "l", escaped(longest) + "@32769"},
      {longest + "a\r\n", "l", "E5"},
      {longest + "a\r\n", "s", "E5"},
      {longest + "a\r\n", "n", "E5"},
      // The opening quote counts.
      {'"' + longest + "\"\r\n", "s", "E5"},
      {'"' + longest.substr(1) + "\"\r\n", "s", escaped(longest.substr(1)) + "@32770"},
      // Leading zeros of a number count too (after a first read, which loads the buffer).
      {"x\r\n" + std::string(32767, '0') + " \r\n", "sn", "\"x\"@4 E5"},
      {"x\r\n" + std::string(32766, '0') + "1 \r\n", "sn", "\"x\"@4 E5"},
      {"x\r\n" + std::string(32765, '0') + "1 \r\n", "sn", "\"x\"@4 1@32773"},
      // Dropped NUL bytes do not.
      {longest + std::string(100, '\0') + "\r\n", "l", escaped(longest) + "@32869"},
  };
  for (const auto& test : cases) {
    for (const std::size_t size : {std::size_t{7}, std::size_t{0}}) {
      OpenListing listing(test.bytes, size);
      const std::string result = transcript(*listing.file, test.reads);
      // The texts are too long to show: their ends tell enough.
      EXPECT_TRUE(result == test.expected)
          << "..." << result.substr(result.size() - std::min<std::size_t>(result.size(), 20))
          << " instead of ..."
          << test.expected.substr(test.expected.size() -
                                  std::min<std::size_t>(test.expected.size(), 20))
          << " from " << test.bytes.size() << " bytes read as " << test.reads << " with buffer "
          << size;
    }
  }
}

// Where a refused text leaves the file does not depend on the blocks: just after the character
// that reached the limit.
TEST(ItemReadsTest, ARefusedTextLeavesTheFileWhereItReachedTheLimit) {
  struct Case {
    std::string bytes;
    char read;
    FilePosition after;
  };
  const std::string letters(40'000, 'a');
  const Case cases[] = {
      {letters + "\r\n", 'l', 32768},
      {"   " + letters + "\r\n", 's', 32771},
      {'"' + letters + "\"\r\n", 's', 32768},
      {std::string(10, '\0') + letters + "\r\n", 'l', 32778},
  };
  for (const Case& test : cases) {
    for (const std::size_t size : kBufferSizes) {
      OpenListing listing(test.bytes, size);
      TextFile& file = *listing.file;
      EXPECT_EQ(transcript(file, std::string(1, test.read)), "E5");
      EXPECT_EQ(file.position(), test.after) << test.read << ", buffer " << size;
    }
  }
}

// By the command line's limits a text that reaches the limit is cut there and consumed to its
// end; what follows reads as it would after a short text.
TEST(ItemReadsTest, UnderTheCommandLinesLimitsALongTextIsCutAndConsumed) {
  struct Case {
    const char* name;
    std::string bytes;
    char read;
    std::string text;  // the text, or the number as shown
    bool cut;
    std::string after;  // the transcript of reading on with a line read
  };
  const std::string longest(32766, 'a');
  const Case cases[] = {
      {"a line just short of the limit", longest + "\r\nb\r\n", 'l', longest, false, "\"b\"@32772"},
      {"a line at the limit", longest + "a\r\nb\r\n", 'l', longest, true, "\"b\"@32773"},
      {"a line of a million", std::string(1'000'000, 'a') + "\nb\n", 'l', longest, true,
       "\"b\"@1000004"},
      {"a string item ends at its comma", std::string(40'000, 'a') + ",b\r\n", 's', longest, true,
       "\"b\"@40005"},
      {"a quoted item runs over line ends", '"' + std::string(40'000, 'a') + "\r\n\"x\r\n", 's',
       longest.substr(1), true, "\"x\"@40008"},
      {"a number of leading zeros", std::string(40'000, '0') + "1 5\r\nb\r\n", 'n', "0", true,
       "\"5\"@40006"},
      {"NUL bytes do not count", longest + std::string(10, '\0') + "\r\nb\r\n", 'l', longest, false,
       "\"b\"@32782"},
  };
  for (const Case& test : cases) {
    for (const std::size_t size : {std::size_t{7}, std::size_t{0}}) {
      SCOPED_TRACE(std::string(test.name) + ", buffer " + std::to_string(size));
      OpenListing listing(test.bytes, size);
      TextFile& file = *listing.file;
      file.setLimits(kCommandLineLimits);
      const std::string text = test.read == 'l'   ? file.readLine()
                               : test.read == 's' ? file.readString()
                                                  : shown(file.readNumber());
      EXPECT_TRUE(text == test.text) << text.size() << " characters, not " << test.text.size();
      EXPECT_EQ(file.textWasCut(), test.cut);
      EXPECT_EQ(transcript(file, "l"), test.after);
      EXPECT_FALSE(file.textWasCut());
    }
  }
}

TEST(ItemReadsTest, AtEndConsumesNothing) {
  for (const std::size_t size : kBufferSizes) {
    OpenListing listing("ab\r\n", size);
    EXPECT_EQ(transcript(*listing.file, "eeelee"), R"(F@1 F@1 F@1 "ab"@5 T@5 T@5)");
  }
}

}  // namespace
}  // namespace radview::testing
