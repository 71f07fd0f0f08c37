// Text from outside in ASCII: one replacement per character, whatever its length in UTF-8.
#include "runtime/printable_text.h"

#include <gtest/gtest.h>

namespace radview {
namespace {

TEST(AsciiText, EachCharacterBeyondAsciiIsOneReplacement) {
  const struct {
    const char* utf8;
    char replacement;
    const char* ascii;
  } rows[] = {
      {"", '?', ""},
      {"yagi5.out", '?', "yagi5.out"},
      {"A\xc3\xb1o", '?', "A?o"},                    // two bytes
      {"5\xe2\x82\xac", '-', "5-"},                  // three bytes
      {"\xf0\x9f\x93\xa1 dipole", '-', "- dipole"},  // four bytes
      {"\xc3\xa9\xc3\xa9", '?', "??"},               // one each, side by side
      {"tab\there", '?', "tab\there"},               // ASCII is kept whole
  };
  for (const auto& row : rows) EXPECT_EQ(asciiText(row.utf8, row.replacement), row.ascii);
}

}  // namespace
}  // namespace radview
