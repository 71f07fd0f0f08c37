// A listing of a gigabyte, made up while it is read, listed by the command line: every table is
// found, and the memory taken does not grow with the listing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "tests/support/counting_new.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"

namespace radview {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(BigListing, AGigabyteIsListedWithoutBeingHeldInMemory) {
  if (kSanitized) GTEST_SKIP() << "a gigabyte takes minutes under the sanitizers";
  // One 5-degree sphere at one frequency, cut out of a generated sweep of two.
  testing::ListingShape shape = testing::ListingShape::fullSphere(5);
  shape.lineEnding = testing::LineEnding::Lf;
  shape.heading = testing::HeadingStyle::Nec2c;
  shape.frequenciesMHz = {7.0, 7.1};
  testing::ListingLayout layout;
  const std::string sweep = testing::makeListing(shape, &layout);
  const std::size_t blockStart = sweep.rfind("--------- FREQUENCY", layout.tables[0].firstRecord);
  const std::size_t blockEnd = sweep.rfind("--------- FREQUENCY", layout.tables[1].firstRecord);
  ASSERT_LT(blockStart, blockEnd);
  const std::string head = sweep.substr(0, blockStart);
  const std::string block = sweep.substr(blockStart, blockEnd - blockStart);
  const std::size_t blocks = (std::size_t{1} << 30) / block.size() + 1;
  // Each byte made when it is read, nothing of it kept.
  testing::FakeFileSystem files;
  files.addRepeatedFile("/WORK/BIG.OUT", head, block, blocks, sweep.substr(blockEnd));
  ASSERT_GT(head.size() + block.size() * blocks, std::size_t{1} << 30);

  testing::FakeConsoleStreams console;
  const std::size_t before = testing::allocatedBytes();
  {
    TextFile file(files);
    const std::vector<std::string_view> arguments = {"--list", "BIG.OUT"};
    CommandLineRun run(std::get<CommandLine>(parseCommandLine(arguments)), file, console);
    ASSERT_TRUE(run.prepare()) << console.error;
    ASSERT_TRUE(run.list()) << console.error;
  }
  const std::size_t taken = testing::allocatedBytes() - before;

  // A header and a line per table: the repeated ones and the sweep's last.
  std::istringstream lines(console.out);
  std::string line;
  std::size_t count = 0;
  std::getline(lines, line);
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, blocks + 1);
  EXPECT_NE(console.out.find("  7.0000  37x73          2701 "), std::string::npos);
  // The reader's blocks and index and the list's text, whatever the size of the listing: a
  // megabyte of the listing kept per gigabyte would already be 64 MB here.
  const std::size_t listText = console.out.size();
  EXPECT_LT(taken, 16u * 1024 * 1024 + 4 * listText) << taken;
}

}  // namespace
}  // namespace radview
