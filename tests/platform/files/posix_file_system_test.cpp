// Opening files of the machine's own file system, in a directory of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "platform/real_file_system.h"
#include "tests/listing/text_file/text_file_test_support.h"

namespace radview::testing {
namespace {

namespace fs = std::filesystem;

// The stream closes on return, so the bytes are in the file before a test opens it. An existing
// file is replaced.
void write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The first line of the file that the name opens, or the error code.
std::string opened(std::string_view name) {
  TextFile file{realFileSystem()};
  try {
    file.open(name);
    // An empty file gives "" without a read past its end. The TextFile is new in each call, so no
    // row of a table meets a file left open by the row before.
    return file.atEnd() ? "" : file.readLine();
  } catch (const RuntimeError& error) {
    return "error " + std::to_string(error.code());
  }
}

// Whether permissions keep this process out (they do not for root).
bool permissionsHold(const fs::path& path) {
  // Tries a real open instead of asking for the user id. A missing file counts as kept out too, so
  // the path must exist for the answer to mean anything.
  return !std::ifstream(path).is_open();
}

// The first line of the file at `path`, opened as given, or the refusal's reason.
std::string openedAsGiven(const std::string& path) {
  TextFile file{realFileSystem()};
  try {
    file.openPath(path);
    return file.atEnd() ? "" : file.readLine();
  } catch (const PathRefused& refused) {
    // The prefix keeps a refusal apart from a file whose first line happens to read the same.
    return std::string("refused: ") + refused.what();
  }
}

TEST(PosixFileSystemTest, APathIsOpenedAsGivenOrRefusedInTheSystemsWords) {
  CurrentDirectory directory;
  write("yagi5.out", "lower\n");
  write("Listing With Blanks.NEC.txt", "any name\n");
  fs::create_directory("folder");
  write("folder/deep.lst", "below\n");
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo("pipe.out", 0600), 0);
  const std::string absolute = (fs::current_path() / "folder/deep.lst").string();
  struct Row {
    std::string path;
    std::string expected;
  };
  const Row rows[] = {
      {"yagi5.out", "lower"},
      {"Listing With Blanks.NEC.txt", "any name"},
      {"folder/deep.lst", "below"},
      {"./folder/../yagi5.out", "lower"},
      {absolute, "below"},
      // No case folding and no ".OUT": only the name as it stands.
      {"YAGI5.OUT", "refused: No such file or directory"},
      {"yagi5", "refused: No such file or directory"},
      {"", "refused: No such file or directory"},
      {"folder", "refused: Is a directory"},
      {"folder/", "refused: Is a directory"},
      {"yagi5.out/x", "refused: Not a directory"},
      // A FIFO is refused at once, never waited on; so is a device.
      {"pipe.out", "refused: not a regular file"},
      {"/dev/null", "refused: not a regular file"},
  };
  for (const Row& row : rows) EXPECT_EQ(openedAsGiven(row.path), row.expected) << row.path;

  // One object is used for both opens here, unlike in the table: the second must fail because the
  // object already holds a file, even though the path is the same. That comes as a RuntimeError
  // with a code, not as a PathRefused.
  TextFile file{realFileSystem()};
  file.openPath("yagi5.out");
  try {
    file.openPath("yagi5.out");
    ADD_FAILURE() << "a second open went through";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), static_cast<std::int16_t>(ErrorCode::FileAlreadyOpen));
  }
}

TEST(PosixFileSystemTest, FindsFilesWhateverTheirCase) {
  CurrentDirectory directory;
  write("DIPOLE.OUT", "upper\r\n");
  write("yagi.out", "lower\r\n");
  // Neither this name nor the next is spelled MIXED.OUT, so the lookup has to choose. This one
  // wins; it is made first and also sorts first by bytes (M is 77, m is 109).
  write("Mixed.out", "first\r\n");
  write("mIXED.OUT", "second\r\n");
  // An exact match for the upper-cased name goes before a folded one. The pair needs a file system
  // that tells case apart; elsewhere the second write would replace the first.
  write("BOTH.OUT", "exact\r\n");
  write("both.out", "folded\r\n");
  fs::create_directory("sub");
  write("sub/x.out", "below\r\n");
  // Mixed case in the folder as well as the file, so that matching has to work at each level of
  // the path and not just on the last name.
  fs::create_directory("sub/Deeper");
  write("sub/Deeper/Y.Out", "deeper\r\n");
  struct Row {
    std::string_view name;
    std::string_view expected;
  };
  const Row rows[] = {
      {"dipole.OUT", "upper"}, {"yagi.OUT", "lower"},          {"YAGI.OUT", "lower"},
      {"mixed.OUT", "first"},  {"both.OUT", "exact"},          {"sub/x.OUT", "below"},
      {"SUB\\X.OUT", "below"}, {"sub/deeper/y.OUT", "deeper"}, {"sub/../yagi.OUT", "lower"},
  };
  for (const auto& row : rows) EXPECT_EQ(opened(row.name), row.expected) << row.name;
}

TEST(PosixFileSystemTest, NamesBelowAndAboveTheCurrentDirectory) {
  CurrentDirectory directory;
  write("top.out", "top\r\n");
  fs::create_directory("inner");
  fs::current_path("inner");
  EXPECT_EQ(opened("../top.OUT"), "top");
  const std::string absolute = (directory.path() / "top.out").string();
  // An absolute name is upper-cased too, and still found.
  if (directory.path().parent_path() == "/tmp") {
    // Upper-cased, the path starts with /TMP, so the folders must be matched without regard to
    // case from the root down.
    EXPECT_EQ(opened(absolute), "top") << absolute;
  }
}

TEST(PosixFileSystemTest, Refusals) {
  CurrentDirectory directory;
  write("plain.out", "x\r\n");
  fs::create_directory("dir.out");
  // The target comes first, the link second: dangling.out points to missing.out, which is never
  // made.
  fs::create_symlink("missing.out", "dangling.out");
  fs::create_symlink("plain.out", "link.out");
  fs::create_symlink("dir.out", "dirlink.out");
  struct Row {
    std::string_view name;
    std::string_view expected;
  };
  // The code tells where the lookup stopped: 53 when the last name leads to nothing, 76 when a
  // folder on the way is missing or is a file, 75 when something is there but is a folder or a
  // device. 64 is for the form of the name, such as two dots, nine letters before the dot or none,
  // and 68 for a drive letter.
  const Row rows[] = {
      {"missing.OUT", "error 53"},
      {"nodir/x.OUT", "error 76"},
      {"plain.out/x.OUT", "error 76"},
      {"dir.OUT", "error 75"},
      {"dirlink.OUT", "error 75"},
      {"dangling.OUT", "error 53"},
      {"link.OUT", "x"},
      {"/dev/null", "error 75"},
      {"/dev/zero", "error 75"},
      {"dipole.txt.OUT", "error 64"},
      {"abcdefghi.OUT", "error 64"},
      {".OUT", "error 64"},
      {"C:plain.OUT", "error 68"},
  };
  for (const auto& row : rows) EXPECT_EQ(opened(row.name), row.expected) << row.name;
}

TEST(PosixFileSystemTest, AFifoIsRefusedWithoutWaiting) {
  CurrentDirectory directory;
  if (std::system("mkfifo pipe.out 2>/dev/null") != 0) GTEST_SKIP() << "no mkfifo";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(opened("pipe.OUT"), "error 75");
  // Opening a FIFO for reading would wait for a writer forever.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(PosixFileSystemTest, UnreadableFilesAndDirectories) {
  CurrentDirectory directory;
  write("secret.out", "x\r\n");
  fs::permissions("secret.out", fs::perms::none);
  fs::create_directory("closed");
  write("closed/x.out", "x\r\n");
  // The file inside keeps its own permissions; it is the folder that cannot be passed through.
  fs::permissions("closed", fs::perms::none);
  if (!permissionsHold("secret.out")) {
    // Given back before leaving, here and at the end of the test, because a folder without
    // permissions cannot be emptied by an ordinary user.
    fs::permissions("closed", fs::perms::owner_all);
    GTEST_SKIP() << "permissions do not hold for this user (root?)";
  }
  EXPECT_EQ(opened("secret.OUT"), "error 75");
  EXPECT_EQ(opened("closed/x.OUT"), "error 75");
  EXPECT_EQ(openedAsGiven("secret.out"), "refused: Permission denied");
  EXPECT_EQ(openedAsGiven("closed/x.out"), "refused: Permission denied");
  fs::permissions("closed", fs::perms::owner_all);
}

TEST(PosixFileSystemTest, ReadsAndClosesAFile) {
  CurrentDirectory directory;
  std::string bytes;
  // Numbers up to 29999 are exact in a float, so they can be compared with ==.
  for (int i = 0; i < 30000; ++i) bytes += std::to_string(i) + "\r\n";
  write("COUNT.OUT", bytes);
  TextFile file{realFileSystem()};
  file.open("count.OUT");
  int expected = 0;
  bool inOrder = true;
  while (!file.atEnd()) inOrder = inOrder && file.readNumber() == static_cast<float>(expected++);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, 30000);
  // Positions count from 1. The digits take 138890 bytes and the line ends 60000, so after the
  // last of 198890 bytes the position is 198891.
  EXPECT_EQ(file.position(), static_cast<FilePosition>(bytes.size()) + 1);
  // find() counts from 0, hence the + 1: the match at offset 75305 is position 75306. No earlier
  // number ends in these five digits, so the match is the start of a line.
  file.seek(static_cast<FilePosition>(bytes.find("12345\r\n")) + 1);
  EXPECT_EQ(file.readNumber(), 12345.0f);
  file.close();
  EXPECT_FALSE(file.isOpen());
  // The file is as it was.
  std::ifstream in("COUNT.OUT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

}  // namespace
}  // namespace radview::testing
