// The Windows file system and output files: UTF-8 names, positional reads, the refusals in
// the words of Linux, whole replacement, the next free name, the identity of a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "listing/file_system.h"
#include "platform/real_file_system.h"
#include "platform/real_output_files.h"
#include "runtime/runtime_error.h"

namespace radview {
namespace {

namespace fs = std::filesystem;

// A folder of its own in the temporary one, removed afterwards.
class WinFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps runs that share the temporary folder apart, since create_directories
    // reports no error for a folder that is already there.
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("radview-files." + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(folder_, ignored);
  }
  // The UTF-8 path of NAME (UTF-8) in the folder.
  std::string path(const std::string& name) const {
    // u8path reads the name as UTF-8 whatever the code page of the machine, and the char8_t result
    // is copied byte by byte into the plain string the interfaces take.
    const std::u8string utf8 = (folder_ / fs::u8path(name)).u8string();
    return std::string(utf8.begin(), utf8.end());
  }
  void write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, closed at the end of the statement, so the bytes can be read back
    // at once. Binary mode keeps "\r\n" and "\n" as given.
    std::ofstream(fs::u8path(path(name)), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(fs::u8path(path(name)), std::ios::binary);
    // A file that cannot be opened reads as an empty string, with no error of its own.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int entries() const {
    // Counts direct children only; a subfolder counts as one, whatever it holds.
    return static_cast<int>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(WinFiles, AListingUnderANameBeyondAsciiIsReadAtAnyOffset) {
  // 15 bytes: ten digits, CR, LF and three letters. Offset 8 gives "89\r\n", offset 13 leaves only
  // "bc", and offset 100 lies past the end and gives 0 rather than an error.
  write("antena_ñandú_Ω.out", "0123456789\r\nabc");
  auto file = realFileSystem().openPath(path("antena_ñandú_Ω.out"));
  char bytes[8] = {};
  EXPECT_EQ(file->readAt(8, bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "89\r\n");
  EXPECT_EQ(file->readAt(13, bytes, 8), 2u) << "fewer at the end";
  EXPECT_EQ(file->readAt(100, bytes, 8), 0u);
  const FileIdentity identity = file->identity();
  EXPECT_TRUE(identity.exists);
  EXPECT_FALSE(identity.resolvedPath.empty());
  file->close();
}

TEST_F(WinFiles, PathsThatAreNoFileAreRefusedInTheWordsOfLinux) {
  fs::create_directory(folder_ / "folder");
  struct Row {
    const char* name;
    const char* reason;
  };
  const Row rows[] = {{"folder", "Is a directory"},
                      {"missing.out", "No such file or directory"},
                      {"nowhere/x.out", "No such file or directory"}};
  for (const Row& row : rows) {
    try {
      realFileSystem().openPath(path(row.name));
      ADD_FAILURE() << row.name << " was opened";
    } catch (const PathRefused& refusal) {
      EXPECT_STREQ(refusal.what(), row.reason) << row.name;
    }
  }
}

TEST_F(WinFiles, TheDialoguesNamesAreLookedUpBelowTheCurrentDirectory) {
  FileSystem& files = realFileSystem();
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, and Windows does not remove a folder that
  // is in use as one, so the old one is set again before TearDown.
  fs::current_path(folder_);
  write("YAGI.OUT", "table");
  fs::create_directory(folder_ / "SUB");
  const std::optional<std::string> current = files.currentDirectory();
  ASSERT_TRUE(current);
  // The dialogue's form of the directory starts with a slash and has no backslash, unlike a native
  // Windows path with its drive letter.
  EXPECT_EQ(current->front(), '/') << *current;
  EXPECT_EQ(current->find('\\'), std::string::npos) << *current;
  const FileName yagi{*current, {"YAGI.OUT"}};
  char bytes[5] = {};
  EXPECT_EQ(files.openForReading(yagi)->readAt(0, bytes, 5), 5u);
  EXPECT_EQ(std::string(bytes, 5), "table");
  struct Row {
    FileName name;
    ErrorCode code;
  };
  // The error tells which part failed: the last component missing, a folder on the way missing, or
  // a folder where a file is wanted.
  const Row rows[] = {{{*current, {"NONE.OUT"}}, ErrorCode::FileNotFound},
                      {{*current, {"NODIR", "YAGI.OUT"}}, ErrorCode::PathNotFound},
                      {{*current, {"SUB"}}, ErrorCode::PathFileAccessError}};
  for (const Row& row : rows) {
    try {
      files.openForReading(row.name);
      ADD_FAILURE() << row.name.components.back() << " was opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), static_cast<std::int16_t>(row.code)) << row.name.components.back();
    }
  }
  fs::current_path(before);
}

TEST_F(WinFiles, AnOutputReplacesWholeAndLeavesNothingBeside) {
  OutputFiles& files = realOutputFiles();
  files.writeFile(path("picture.png"), "first");
  EXPECT_EQ(read("picture.png"), "first");
  files.writeFile(path("picture.png"), "second, longer");
  EXPECT_EQ(read("picture.png"), "second, longer");
  files.writeFile(path("diagrama_ñ.png"), std::string(1 << 20, 'x'));
  EXPECT_EQ(read("diagrama_ñ.png").size(), 1u << 20);
  // Three writes, two names: the second picture.png took the place of the first.
  EXPECT_EQ(entries(), 2) << "no temporary file is left";
}

TEST_F(WinFiles, AnOutputThatCannotBeWrittenLeavesEverythingAsItWas) {
  fs::create_directory(folder_ / "folder");
  OutputFiles& files = realOutputFiles();
  struct Row {
    const char* name;
    const char* reason;
  };
  const Row rows[] = {{"folder", "Is a directory"},
                      {"nowhere/picture.png", "No such file or directory"}};
  for (const Row& row : rows) {
    try {
      files.writeFile(path(row.name), "bytes");
      ADD_FAILURE() << row.name << " was written";
    } catch (const WriteFailure& failure) {
      EXPECT_EQ(failure.reason(), row.reason) << row.name;
    }
  }
  // The one entry is the folder made above; neither refusal left a partial file or created
  // "nowhere".
  EXPECT_EQ(entries(), 1);
}

TEST_F(WinFiles, ANewFileTakesTheNextFreeNameAndReplacesNothing) {
  write("shot.png", "old");
  write("shot-1.png", "older");
  // Copy 0 is the plain name and copy n adds "-n", so copy 2 is "shot-2.png".
  const auto nameFor = [&](int copy) {
    return path(copy == 0 ? "shot.png" : "shot-" + std::to_string(copy) + ".png");
  };
  // Copies 0 and 1 are taken, so the file goes to copy 2, and the name used is returned.
  EXPECT_EQ(realOutputFiles().createNewFile(nameFor, 5, "new"), nameFor(2));
  EXPECT_EQ(read("shot.png"), "old");
  EXPECT_EQ(read("shot-1.png"), "older");
  EXPECT_EQ(read("shot-2.png"), "new");
  try {
    // Copies 0 to 2 all exist by now, so a limit of 2 leaves no free name and the call must fail
    // instead of replacing one.
    realOutputFiles().createNewFile(nameFor, 2, "none free");
    ADD_FAILURE() << "a name was taken over";
  } catch (const WriteFailure& failure) {
    EXPECT_EQ(failure.reason(), "File exists");
  }
  EXPECT_EQ(entries(), 3);
}

TEST_F(WinFiles, AnOutputOntoTheListingBeingReadIsKnownByItsVolumeAndIndex) {
  write("listing.out", "table");
  auto listing = realFileSystem().openPath(path("listing.out"));
  const FileIdentity read = listing->identity();
  EXPECT_TRUE(landsOn(realOutputFiles().identityOf(path("listing.out")), read));
  // Another spelling of the same file must still match.
  EXPECT_TRUE(landsOn(realOutputFiles().identityOf(path("./listing.out")), read));
  // Same bytes, different file: equal content must not count as the same identity.
  write("other.out", "table");
  EXPECT_FALSE(landsOn(realOutputFiles().identityOf(path("other.out")), read));
  // A name with no file yet still has a resolved path, but lands on no existing file.
  const FileIdentity fresh = realOutputFiles().identityOf(path("new.png"));
  EXPECT_FALSE(fresh.exists);
  EXPECT_NE(fresh.resolvedPath, "");
  EXPECT_FALSE(landsOn(fresh, read));
  // Closed before TearDown, as an open file can keep Windows from removing the folder.
  listing->close();
}

}  // namespace
}  // namespace radview
