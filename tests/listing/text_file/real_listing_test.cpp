// The real listing of the classic engine, read through as the viewer reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/real_file_system.h"
#include "tests/listing/text_file/text_file_test_support.h"
#include "tests/support/literal_text_file.h"

namespace radview::testing {
namespace {

std::filesystem::path realListing() {
  const char* shared = std::getenv("RADVIEW_SHARED_DIR");
  if (shared == nullptr) return {};
  return std::filesystem::path(shared) / "listings" / "dip-4n.4out";
}

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string withoutEndBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

TEST(RealListingTest, ReadsThroughAsTheViewerDoes) {
  const auto source = realListing();
  if (source.empty() || !std::filesystem::exists(source)) GTEST_SKIP() << "no shared listings";
  // Under the lower-case name a Unix tool would give it; the typed name finds it.
  CurrentDirectory directory;
  std::filesystem::copy_file(source, directory.path() / "dip4n.out");
  TextFile file{realFileSystem()};
  file.open("dip4n.OUT");

  std::string line;
  while (!file.atEnd() && withoutEndBlanks(line) != "- - - RADIATION PATTERNS - - -") {
    line = file.readString();
  }
  ASSERT_FALSE(file.atEnd());
  for (int i = 0; i < 4; ++i) line = file.readLine();
  EXPECT_EQ(line,
            " DEGREES  DEGREES       DB      DB      DB        RATIO     DEG.              "
            "VOLTS/M    DEGREES      VOLTS/M    DEGREES");
  const FilePosition firstRecord = file.position();
  while (!file.atEnd() && !line.empty()) line = file.readString();
  const FilePosition tableEnd = file.position();
  EXPECT_EQ(firstRecord, 10210);
  EXPECT_EQ(tableEnd, 339734);

  file.seek(firstRecord);
  int records = 0;
  int nulls = 0;
  float peak = 0;
  float theta = 0;
  float phi = 0;
  float gain = 0;
  std::string rest;
  do {
    theta = file.readNumber();
    phi = file.readNumber();
    file.readNumber();
    file.readNumber();
    gain = file.readNumber();
    rest = file.readString();
    if (records == 0) {
      EXPECT_EQ(theta, -180.0f);
      EXPECT_EQ(phi, 0.0f);
      EXPECT_EQ(gain, 1.92f);
      EXPECT_EQ(rest, "0.00000     0.00  LINEAR    2.79076E-01   167.15    0.00000E+00     0.00");
    }
    ++records;
    if (gain == -999.99f) ++nulls;
    if (gain > peak) peak = gain;
  } while (file.position() < tableEnd - 2);
  EXPECT_EQ(records, 37 * 73);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(phi, 360.0f);
  EXPECT_EQ(peak, 1.92f);
  EXPECT_GT(nulls, 0);
  EXPECT_EQ(file.position(), tableEnd - 2);
  EXPECT_EQ(file.readString(), "");
  EXPECT_EQ(file.position(), tableEnd);
  file.close();
}

TEST(RealListingTest, AgreesWithTheLiteralReaderThroughout) {
  const auto source = realListing();
  if (source.empty() || !std::filesystem::exists(source)) GTEST_SKIP() << "no shared listings";
  const std::string bytes = bytesOf(source);
  // The viewer's walk, then a horizontal-style walk of seeks back and forth.
  std::string program(200, '\1');
  program += std::string(4, '\2') + std::string(2800, '\5');
  for (int k = 0; k < 200; ++k) {
    const unsigned target = 10210u + static_cast<unsigned>(k) * 1627u;
    program += '\4';
    program += static_cast<char>(target >> 16 & 0xFF);
    program += static_cast<char>(target >> 8 & 0xFF);
    program += static_cast<char>(target & 0xFF);
    program += "\5\5\3\6";
  }
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{0}}) {
    EXPECT_EQ(compareReaders(bytes, program, size), "") << "buffer " << size;
  }
}

}  // namespace
}  // namespace radview::testing
