// Reads made in the background, reading straight on: the reader must ask the file for the same
// reads, raise their errors at the same reads, and never let two reads of the file meet.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "services/background_read.h"
#include "services/runtime_error.h"
#include "services/text_file.h"
#include "tests/support/fake_file_system.h"
#include "tests/text_file/text_file_test_support.h"

namespace radview::testing {
namespace {

using BackgroundReads = TextFile::BackgroundReads;

// What a run of reads gave, and the reads it asked of the file.
struct Reading {
  std::string seen;
  std::vector<FakeFileSystem::Request> requests;
  std::size_t inBackground = 0;  // of them
};

// Reads records (five numbers and a string) up to the end, or to the first error, which it
// notes with where the reader stood. Once it stands past `turnBackAfter` (when given) it goes
// back to the start and reads ten more records.
Reading readRecords(const std::string& bytes, std::size_t bufferSize, BackgroundReads background,
                    std::optional<std::int64_t> failureFrom = std::nullopt,
                    std::optional<FilePosition> turnBackAfter = std::nullopt) {
  FakeFileSystem files;
  files.addFile("/WORK/GRID.OUT", bytes);
  files.keepRequests = true;
  if (failureFrom) {
    files.readFailure = ErrorCode::DeviceIoError;
    files.readFailureFrom = *failureFrom;
  }
  Reading run;
  {
    TextFile file(files, bufferSize, background);
    file.open("GRID.OUT");
    int records = 0;
    int left = -1;  // records still to read once turned back
    try {
      while (!file.atEnd() && left != 0) {
        if (turnBackAfter && left < 0 && file.position() > *turnBackAfter) {
          file.seek(1);
          left = 10;
        }
        float sum = 0;
        for (int i = 0; i < 5 && !file.atEnd(); ++i) sum += file.readNumber();
        if (!file.atEnd()) run.seen += file.readString();
        run.seen += std::to_string(sum) + ";";
        ++records;
        if (left > 0) --left;
      }
      run.seen += " end at " + std::to_string(file.position());
    } catch (const RuntimeError& error) {
      run.seen += " error " + std::to_string(error.code()) + " at " +
                  std::to_string(file.position()) + " after " + std::to_string(records);
    }
  }
  run.requests = files.requests();
  run.inBackground = files.readsOnOtherThreads;
  return run;
}

class BackgroundReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BackgroundRead::worthwhile()) GTEST_SKIP() << "one processor: no reads in the background";
  }
};

TEST_F(BackgroundReadTest, ReadingStraightOnAsksTheFileForTheSameReads) {
  const std::string bytes = listingOfLines(20000);  // about 2 MB
  for (const std::size_t size : {std::size_t{0}, std::size_t{777}, std::size_t{4096}}) {
    const Reading inPlace = readRecords(bytes, size, BackgroundReads::Never);
    const Reading inBackground = readRecords(bytes, size, BackgroundReads::WhenWorthwhile);
    EXPECT_EQ(inBackground.seen, inPlace.seen) << "buffer " << size;
    EXPECT_GT(inPlace.requests.size(), 10u) << "the areas are filled again and again";
    EXPECT_EQ(inPlace.inBackground, 0u);
    EXPECT_EQ(inBackground.requests, inPlace.requests) << "buffer " << size;
    EXPECT_GT(inBackground.inBackground, inBackground.requests.size() / 2) << "buffer " << size;
  }
}

TEST_F(BackgroundReadTest, AFailedReadIsRaisedAtTheReadThatNeedsIt) {
  const std::string bytes = listingOfLines(6000);  // about 600 KB
  const auto size = static_cast<std::int64_t>(bytes.size());
  for (const std::size_t bufferSize : {std::size_t{0}, std::size_t{512}}) {
    // The requests reading straight on: three single blocks, then a read-ahead area at a time.
    // The first areas are read in place; once enough has been read, each area is read in the
    // background while the reader is in the one before.
    const std::vector<FakeFileSystem::Request> requests =
        readRecords(bytes, bufferSize, BackgroundReads::Never).requests;
    ASSERT_GT(requests.size(), 8u);
    const FakeFileSystem::Request firstArea = requests[3];
    const FakeFileSystem::Request later = requests[requests.size() - 3];
    ASSERT_GT(firstArea.size, 60'000u);
    ASSERT_EQ(later.size, firstArea.size);
    struct Case {
      const char* where;
      std::int64_t failureFrom;
      std::optional<FilePosition> turnBackAfter;
      bool pastTheFirstReadsInTheBackground;
    };
    const Case cases[] = {
        {"in the first request", 100, std::nullopt, false},
        {"in the first area", firstArea.offset + 1000, std::nullopt, false},
        {"in an area read in the background", later.offset + 1000, std::nullopt, true},
        {"deep in the file", size / 2, std::nullopt, true},
        {"in the last bytes", size - 10, std::nullopt, true},
        // Asked for in the background and never needed: the reader goes back to the start from
        // the request before, and the read's error is forgotten.
        {"where the reader never gets", later.offset + static_cast<std::int64_t>(later.size) / 2,
         static_cast<FilePosition>(later.offset - 2000), true},
    };
    for (const Case& c : cases) {
      const Reading inPlace =
          readRecords(bytes, bufferSize, BackgroundReads::Never, c.failureFrom, c.turnBackAfter);
      const Reading background = readRecords(bytes, bufferSize, BackgroundReads::WhenWorthwhile,
                                             c.failureFrom, c.turnBackAfter);
      EXPECT_EQ(background.seen, inPlace.seen) << c.where << ", buffer " << bufferSize;
      EXPECT_EQ(background.inBackground > 0, c.pastTheFirstReadsInTheBackground)
          << c.where << ", buffer " << bufferSize;
      EXPECT_EQ(inPlace.seen.find(" error ") == std::string::npos, c.turnBackAfter.has_value())
          << c.where << ", buffer " << bufferSize;
      if (c.turnBackAfter) {
        // The read that fails was made, and its error left for nobody.
        EXPECT_EQ(background.requests.size(), inPlace.requests.size() + 1) << bufferSize;
      } else {
        EXPECT_EQ(background.requests, inPlace.requests) << c.where << ", buffer " << bufferSize;
      }
    }
  }
}

TEST_F(BackgroundReadTest, TwoReadsOfTheFileNeverMeet) {
  const std::string bytes = listingOfLines(6000);  // about 600 KB
  FakeFileSystem files;
  files.addFile("/WORK/GRID.OUT", bytes);
  files.addFile("/WORK/OTHER.OUT", bytes);
  files.readTime = std::chrono::microseconds(300);
  auto readLines = [](TextFile& file, int lines) {
    for (int i = 0; i < lines && !file.atEnd(); ++i) file.readLine();
  };
  {
    TextFile file(files, 0, BackgroundReads::WhenWorthwhile);
    file.open("GRID.OUT");
    readLines(file, 2000);  // straight on: a read is under way in the background
    file.seek(1);           // back to blocks still held
    readLines(file, 10);
    file.seek(static_cast<FilePosition>(bytes.size() / 3));  // to a block never read
    readLines(file, 2500);
    file.close();  // with a read under way
    file.open("OTHER.OUT");
    readLines(file, 2500);
  }  // and gone with one under way
  EXPECT_GT(files.readsOnOtherThreads, 0u);
  EXPECT_EQ(files.mostReadsAtOnce, 1);
  EXPECT_FALSE(files.closedDuringARead);
  EXPECT_EQ(files.readsUnderWay, 0);
  EXPECT_EQ(files.openFiles, 0);
}

}  // namespace
}  // namespace radview::testing
