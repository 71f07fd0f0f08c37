// A listing of a gigabyte, made up while it is read, listed by the command line: every table is
// found, and the memory taken does not grow with the listing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/run.h"
#include "listing/file_system.h"
#include "listing/text_file.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/listing_generator.h"

// Every allocation of this test program passes here, so that the test can see what a run asked
// for while it lived.
namespace {

std::atomic<std::size_t> allocatedBytes{0};

void* allocate(std::size_t size) {
  allocatedBytes += size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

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

// The listing's head, then one block (a FREQUENCY line and a table) over and over, then its
// tail: each byte made when it is read, nothing of it kept.
class RepeatedListing final : public FileSystem {
 public:
  RepeatedListing(std::string head, std::string block, std::size_t blocks, std::string tail)
      : head_(std::move(head)), block_(std::move(block)), blocks_(blocks), tail_(std::move(tail)) {}

  std::int64_t size() const {
    return static_cast<std::int64_t>(head_.size() + block_.size() * blocks_ + tail_.size());
  }

  std::optional<std::string> currentDirectory() override { return "/"; }
  std::unique_ptr<ReadableFile> openForReading(const FileName&) override {
    return std::make_unique<File>(*this);
  }
  std::unique_ptr<ReadableFile> openPath(const std::string&) override {
    return std::make_unique<File>(*this);
  }

 private:
  class File final : public ReadableFile {
   public:
    explicit File(RepeatedListing& listing) : listing_(listing) {}
    std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
      std::size_t done = 0;
      while (done < size && offset + static_cast<std::int64_t>(done) < listing_.size()) {
        const auto at = static_cast<std::size_t>(offset) + done;
        const std::string* piece;
        std::size_t within;
        const std::size_t body = listing_.block_.size() * listing_.blocks_;
        if (at < listing_.head_.size()) {
          piece = &listing_.head_;
          within = at;
        } else if (at < listing_.head_.size() + body) {
          piece = &listing_.block_;
          within = (at - listing_.head_.size()) % listing_.block_.size();
        } else {
          piece = &listing_.tail_;
          within = at - listing_.head_.size() - body;
        }
        const std::size_t count = std::min(size - done, piece->size() - within);
        std::memcpy(into + done, piece->data() + within, count);
        done += count;
      }
      return done;
    }
    void close() override {}

   private:
    RepeatedListing& listing_;
  };

  std::string head_, block_;
  std::size_t blocks_;
  std::string tail_;
};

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
  RepeatedListing files(head, block, blocks, sweep.substr(blockEnd));
  ASSERT_GT(files.size(), std::int64_t{1} << 30);

  testing::FakeConsoleStreams console;
  const std::size_t before = allocatedBytes.load();
  {
    TextFile file(files);
    const std::vector<std::string_view> arguments = {"--list", "BIG.OUT"};
    CommandLineRun run(std::get<CommandLine>(parseCommandLine(arguments)), file, console);
    ASSERT_FALSE(run.prepare().has_value()) << console.error;
    ASSERT_EQ(run.list(), 0);
  }
  const std::size_t taken = allocatedBytes.load() - before;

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
