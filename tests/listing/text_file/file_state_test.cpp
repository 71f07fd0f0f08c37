// The open file's state: positions and seeks, the end flag, closing, and the failures of
// the operations themselves and of the file system under them.
#include <gtest/gtest.h>

#include <functional>

#include "tests/listing/text_file/text_file_test_support.h"
#include "tests/support/fake_file_system.h"

namespace radview::testing {
namespace {

int codeOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RuntimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(FileStateTest, EveryOperationNeedsAnOpenFile) {
  FakeFileSystem files;
  files.addFile("/WORK/DATA.OUT", "1 2\r\n");
  TextFile file(files);
  const std::function<void()> operations[] = {
      [&] { file.readNumber(); }, [&] { file.readString(); }, [&] { file.readLine(); },
      [&] { file.atEnd(); },      [&] { file.position(); },   [&] { file.seek(1); },
  };
  for (const auto& operation : operations) EXPECT_EQ(codeOf(operation), 52);
  // Closing nothing does nothing, as often as asked.
  EXPECT_EQ(codeOf([&] { file.close(); }), 0);
  EXPECT_EQ(codeOf([&] { file.close(); }), 0);
  EXPECT_FALSE(file.isOpen());
  // After a close the same holds.
  file.open("DATA.OUT");
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(files.openFiles, 1);
  file.close();
  EXPECT_EQ(files.openFiles, 0);
  for (const auto& operation : operations) EXPECT_EQ(codeOf(operation), 52);
}

TEST(FileStateTest, OneFileAtATime) {
  FakeFileSystem files;
  files.addFile("/WORK/DATA.OUT", "1\r\n");
  files.addFile("/WORK/OTHER.OUT", "2\r\n");
  TextFile file(files);
  file.open("DATA.OUT");
  EXPECT_EQ(codeOf([&] { file.open("OTHER.OUT"); }), 55);
  // The name is judged before the open file is noticed.
  EXPECT_EQ(codeOf([&] { file.open(""); }), 52);
  EXPECT_EQ(codeOf([&] { file.open("A*B.OUT"); }), 64);
  // The first file is still the one read.
  EXPECT_EQ(file.readNumber(), 1);
  file.close();
  file.open("OTHER.OUT");
  EXPECT_EQ(file.position(), 1);
  EXPECT_EQ(file.readNumber(), 2);
  EXPECT_EQ(files.openFiles, 1);
}

TEST(FileStateTest, ReopeningStartsAfresh) {
  for (const std::size_t size : kBufferSizes) {
    FakeFileSystem files;
    files.addFile("/WORK/DATA.OUT", "12\r\n34\r\n");
    files.addFile("/WORK/OTHER.OUT", "56\r\n");
    TextFile file(files, size);
    file.open("DATA.OUT");
    EXPECT_EQ(transcript(file, "nnee"), "12@5 34@9 T@9 T@9");
    file.close();
    file.open("OTHER.OUT");
    EXPECT_EQ(transcript(file, "ene"), "F@1 56@5 T@5") << "buffer " << size;
  }
}

TEST(FileStateTest, Seeks) {
  const std::string bytes =
      "10 20\r\n30\x1a"
      "40\r\n";  // 26 at position 10
  struct Row {
    FilePosition target;
    std::string_view reads;
    std::string_view expected;
  };
  const Row rows[] = {
      {1, "nnn", "10@4 20@8 30@10"},
      {4, "n", "20@8"},
      // Inside an item: it starts there.
      {5, "n", "0@8"},
      {2, "n", "0@4"},
      // Onto the LF of a CR LF: a line end of its own.
      {7, "ln", R"(""@8 30@10)"},
      // Up to the byte 26, which stops everything; and past it.
      {10, "ee", "T@10 T@10"},
      {11, "nee", "40@15 T@15 T@15"},
      // Past the end: nothing to read, the position stays where it was put.
      {15, "en", "T@15 E62"},
      {16, "e", "T@16"},
      {1000, "en", "T@1000 E62"},
      {2147483647, "e", "T@2147483647"},
  };
  for (const std::size_t size : kBufferSizes) {
    OpenListing listing(bytes, size);
    TextFile& file = *listing.file;
    // Seeks in any order, each from wherever the last left the file.
    for (const auto& row : rows) {
      file.seek(row.target);
      EXPECT_EQ(file.position(), row.target);
      EXPECT_EQ(transcript(file, row.reads), row.expected)
          << "after seek(" << row.target << ") with buffer " << size;
    }
    // A seek clears the end flag.
    file.seek(1000);
    EXPECT_TRUE(file.atEnd());
    file.seek(8);
    EXPECT_EQ(transcript(file, "n"), "30@10");
  }
}

// Lines of 100 bytes up to 2 GiB and past it: the dialogue's positions stop at the largest
// 32-bit signed count, the command line's go on.
TEST(FileStateTest, PositionsPastThirtyTwoBitsAreTheCommandLinesOnly) {
  constexpr FilePosition kLastBelow = 2'147'483'601;  // a line's start, the last one before 2^31
  FakeFileSystem files;
  files.addFileOfBytes("/V/BIG.OUT", kLastBelow + 1000,
                       [](std::int64_t at) { return at % 100 == 99 ? '\n' : '7'; });
  for (const TextFileLimits& limits : {kDialogueLimits, kCommandLineLimits}) {
    const bool wide = limits.positions == TextFileLimits::Positions::Wide;
    SCOPED_TRACE(wide ? "wide" : "narrow");
    TextFile file(files);
    file.setLimits(limits);
    file.openPath("/V/BIG.OUT");
    file.seek(kLastBelow);
    EXPECT_EQ(file.position(), kLastBelow);
    EXPECT_EQ(file.readLine(), std::string(99, '7'));
    if (!wide) {
      EXPECT_EQ(codeOf([&] { file.position(); }), 6);
      continue;
    }
    EXPECT_EQ(file.position(), kLastBelow + 100);
    file.seek(kLastBelow + 100);
    EXPECT_EQ(transcript(file, "ll"), "\"" + std::string(99, '7') + "\"@2147483801 \"" +
                                          std::string(99, '7') + "\"@2147483901");
  }
}

// The hook comes before every read from the file itself, and only then.
TEST(FileStateTest, TheHookBeforeAFileReadIsCalledForReadsFromTheFileOnly) {
  const std::string bytes = listingOfLines(2000);
  for (const std::size_t size : {std::size_t{64}, std::size_t{0}}) {
    FakeFileSystem files;
    files.addFile("/WORK/DATA.OUT", bytes);
    TextFile file(files, size);
    std::size_t calls = 0;
    file.setBeforeFileRead([&] {
      ++calls;
      // Nothing of the read is made yet.
      EXPECT_EQ(files.readCalls, calls - 1);
    });
    file.open("DATA.OUT");
    while (!file.atEnd()) file.readLine();
    EXPECT_EQ(calls, files.readCalls) << "buffer " << size;
    EXPECT_GT(calls, 1u);
    // Back a line: from the cache, no read and no call.
    file.seek(file.position() - 50);
    file.readLine();
    EXPECT_EQ(calls, files.readCalls);
    file.setBeforeFileRead(nullptr);
    file.seek(1);
    file.readLine();
    EXPECT_GE(files.readCalls, calls);
  }
}

TEST(FileStateTest, SeeksBelowOneAreRefused) {
  OpenListing listing("1\r\n");
  for (const FilePosition target : {0, -1, -2147483647 - 1}) {
    EXPECT_EQ(codeOf([&] { listing.file->seek(target); }), 63) << target;
  }
  // The file is as it was.
  EXPECT_EQ(transcript(*listing.file, "n"), "1@4");
}

TEST(FileStateTest, ReadingAgainAfterAByte26) {
  for (const std::size_t size : kBufferSizes) {
    OpenListing listing(
        "a\r\nb\x1a"
        "c",
        size);
    TextFile& file = *listing.file;
    EXPECT_EQ(transcript(file, "sse"), R"("a"@4 "b"@5 T@5)");
    file.seek(1);
    EXPECT_EQ(transcript(file, "ssn"), R"("a"@4 "b"@5 E62)");
  }
}

TEST(FileStateTest, FailuresOfTheFileSystem) {
  struct Row {
    ErrorCode failure;
    int expected;
  };
  const Row rows[] = {
      {ErrorCode::PathFileAccessError, 75}, {ErrorCode::PermissionDenied, 70},
      {ErrorCode::DeviceIoError, 57},       {ErrorCode::DiskNotReady, 71},
      {ErrorCode::DiskMediaError, 72},      {ErrorCode::DeviceUnavailable, 68},
  };
  for (const auto& row : rows) {
    for (const char read : std::string_view("nsle")) {
      FakeFileSystem files;
      files.addFile("/WORK/DATA.OUT", "1 2 3\r\n");
      files.readFailure = row.failure;
      TextFile file(files, 4);
      file.open("DATA.OUT");
      EXPECT_EQ(transcript(file, std::string(1, read)), "E" + std::to_string(row.expected)) << read;
    }
    // A failure on a later block, met in the middle of an item.
    FakeFileSystem files;
    files.addFile("/WORK/DATA.OUT", "123456789\r\n");
    files.readFailure = row.failure;
    files.readFailureFrom = 4;
    TextFile file(files, 4);
    file.open("DATA.OUT");
    EXPECT_EQ(transcript(file, "n"), "E" + std::to_string(row.expected));
    // Position and seek do not touch the file.
    EXPECT_EQ(codeOf([&] { file.seek(2); }), 0);
    EXPECT_EQ(file.position(), 2);
  }
}

TEST(FileStateTest, AFailingCloseStillReleasesTheFile) {
  FakeFileSystem files;
  files.addFile("/WORK/DATA.OUT", "1\r\n");
  files.closeFailure = ErrorCode::PathFileAccessError;
  TextFile file(files);
  file.open("DATA.OUT");
  EXPECT_EQ(codeOf([&] { file.close(); }), 75);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(files.openFiles, 0);
  files.closeFailure.reset();
  file.open("DATA.OUT");
  EXPECT_EQ(file.readNumber(), 1);
}

TEST(FileStateTest, TheDestructorClosesTheFile) {
  FakeFileSystem files;
  files.addFile("/WORK/DATA.OUT", "1\r\n");
  {
    TextFile file(files);
    file.open("DATA.OUT");
    EXPECT_EQ(files.openFiles, 1);
  }
  EXPECT_EQ(files.openFiles, 0);
}

}  // namespace
// Line numbers for messages: the line ends before a position, as the scanner takes line ends,
// whatever the block size, and without moving the reader.
TEST(FileStateTest, CountsLineEndsWithoutMovingTheReader) {
  const std::string text = "a\r\nb\rc\nd\n\re\r\r\nf\n\ng";
  // Reference: every CR ends a line, every LF that does not follow a CR.
  auto reference = [&](std::size_t from, std::size_t to) {
    std::int64_t ends = 0;
    for (std::size_t i = from - 1; i + 1 < to && i < text.size(); ++i) {
      if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++ends;
    }
    return ends;
  };
  for (std::size_t size : kBufferSizes) {
    FakeFileSystem files(text);
    TextFile file(files, size);
    file.open("LISTING.OUT");
    file.readLine();
    const FilePosition at = file.position();
    for (std::size_t from = 1; from <= text.size() + 1; ++from) {
      for (std::size_t to = from; to <= text.size() + 3; ++to) {
        // A count that starts on the LF of a CR LF sees it as a line end of its own.
        const bool startsOnPairedLineFeed =
            from >= 2 && text[from - 1] == '\n' && text[from - 2] == '\r';
        EXPECT_EQ(
            file.countLineEnds(static_cast<FilePosition>(from), static_cast<FilePosition>(to)),
            reference(from, to) + (startsOnPairedLineFeed && to > from ? 1 : 0))
            << from << " to " << to << ", blocks of " << size;
      }
    }
    EXPECT_EQ(file.position(), at);
    EXPECT_EQ(file.readLine(), "b");
  }
  // Byte 26 ends the data: nothing after it is counted.
  FakeFileSystem files(std::string("a\nb\n\x1a\nc\n"));
  TextFile file(files);
  file.open("LISTING.OUT");
  EXPECT_EQ(file.countLineEnds(1, 100), 2);
  EXPECT_TRUE(file.position() == 1);
}

}  // namespace radview::testing
