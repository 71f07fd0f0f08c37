/*
 * Checks the error messages by code, the exception thrown by raiseError and the call site it
 * carries. A site is a segment and a second number, worked out from a file's base name and a line,
 * and is printed as two hexadecimal groups.
 */
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace radview {
namespace {

TEST(RuntimeErrorTest, MessagesOfEveryCodeTheViewerRaises) {
  struct Row {
    std::int16_t code;
    const char* message;
  };
  const Row rows[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {62, "Input past end of file"},
      {63, "Bad record number"},
      {64, "Bad file name"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      // Codes without a message.
      {0, "Unprintable error"},
      {1, "Unprintable error"},
      {54, "Unprintable error"},
      {-1, "Unprintable error"},
      {32767, "Unprintable error"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(errorMessage(row.code), row.message) << row.code;
  }
}

TEST(RuntimeErrorTest, RaiseCarriesTheCodeAndTheSite) {
  try {
    raiseError(ErrorCode::FileNotFound);
    FAIL() << "raiseError returned";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 53);
    EXPECT_STREQ(error.what(), "File not found");
    // Only the segment is compared, because this expectation stands on a different line from the
    // raise; the segment has to depend on the file alone.
    EXPECT_EQ(error.site().segment, callSiteOf(SourceLocation::current()).segment);
  }
}

// The two raises must stay on separate lines, since the line is what tells their sites apart.
// Joining them would break SitesAreStableAndDistinct.
CallSite siteOfRaiseAt(int which) {
  try {
    if (which == 0) raiseError(ErrorCode::Overflow);
    raiseError(ErrorCode::Overflow);
  } catch (const RuntimeError& error) {
    return error.site();
  }
  return {};
}

TEST(RuntimeErrorTest, SitesAreStableAndDistinct) {
  EXPECT_EQ(siteOfRaiseAt(0), siteOfRaiseAt(0));
  EXPECT_EQ(siteOfRaiseAt(1), siteOfRaiseAt(1));
  EXPECT_NE(siteOfRaiseAt(0), siteOfRaiseAt(1));
}

TEST(RuntimeErrorTest, SiteDependsOnTheFileBaseNameAndLineOnly) {
  // Two checkouts of the same tree give the same addresses.
  EXPECT_EQ(callSiteOf("/a/services/x.cpp", 10), callSiteOf("/b/c/services/x.cpp", 10));
  EXPECT_EQ(callSiteOf("/a/x.cpp", 10), callSiteOf("x.cpp", 10));
  EXPECT_NE(callSiteOf("x.cpp", 10), callSiteOf("x.cpp", 11));
  // The line is the same in both calls, so the file name alone must change the segment.
  EXPECT_NE(callSiteOf("x.cpp", 10).segment, callSiteOf("y.cpp", 10).segment);
}

TEST(RuntimeErrorTest, AddressPrintsAsNineCharacters) {
  // Each half is padded with zeros to four upper-case digits: 1 prints as 0001.
  EXPECT_EQ(formatCallSite({0x0001, 0xABCD}), "0001:ABCD");
  EXPECT_EQ(formatCallSite({0xFFFF, 0x0000}), "FFFF:0000");
  const std::regex form("[0-9A-F]{4}:[0-9A-F]{4}");
  // regex_match needs the whole string to fit the pattern, so an extra character fails as well.
  EXPECT_TRUE(std::regex_match(formatCallSite(siteOfRaiseAt(0)), form));
}

}  // namespace
}  // namespace radview
