// The name rules of TextFile.open, and what opening does with the file system's answers.
#include <gtest/gtest.h>

#include <functional>

#include "listing/text_file_name.h"
#include "tests/listing/text_file/text_file_test_support.h"

namespace radview::testing {
namespace {

using namespace std::string_view_literals;

std::string describe(const FileName& name) {
  std::string text = name.directory + " :";
  for (const auto& component : name.components) text += " " + escaped(component);
  return text;
}

std::string mapped(std::string_view given, std::optional<std::string> current) {
  FakeFileSystem files;
  files.workingDirectory = std::move(current);
  try {
    return describe(mapFileName(given, files));
  } catch (const RuntimeError& error) {
    return "error " + std::to_string(error.code());
  }
}

TEST(FileNameTest, NamesAsTheFileSystemGetsThem) {
  struct Row {
    std::string_view given;
    std::string_view expected;
  };
  const Row rows[] = {
      // Upper case below the current directory, which is taken as it is.
      {"dipole.OUT", R"(/home/ana : "DIPOLE.OUT")"},
      {"DiPoLe.OUT", R"(/home/ana : "DIPOLE.OUT")"},
      {"a/b.OUT", R"(/home/ana : "A" "B.OUT")"},
      {"a\\b.OUT", R"(/home/ana : "A" "B.OUT")"},
      // From the root.
      {"/x.OUT", R"(/ : "X.OUT")"},
      {"\\tmp\\x.OUT", R"(/ : "TMP" "X.OUT")"},
      // "." and ".." by name, into the current directory if need be.
      {"./x.OUT", R"(/home/ana : "X.OUT")"},
      {"a/../x.OUT", R"(/home/ana : "X.OUT")"},
      {"../x.OUT", R"(/home : "X.OUT")"},
      {"../../x.OUT", R"(/ : "X.OUT")"},
      {"../../tmp/./x.OUT", R"(/ : "TMP" "X.OUT")"},
      {"/tmp/../x.OUT", R"(/ : "X.OUT")"},
      {"../../../x.OUT", "error 64"},
      {"/../x.OUT", "error 64"},
      // A name that is a directory has no file component.
      {".", "/home/ana :"},
      {"a/..", "/home/ana :"},
      // Eight characters of name, three of extension; from the ninth on the name continues as
      // the extension.
      {"abcdefgh.OUT", R"(/home/ana : "ABCDEFGH.OUT")"},
      {"abcdefghijk", R"(/home/ana : "ABCDEFGH.IJK")"},
      {"abcdefghijklmn", R"(/home/ana : "ABCDEFGH.IJK")"},
      {"abc.defg", R"(/home/ana : "ABC.DEF")"},
      {"abc.", R"(/home/ana : "ABC")"},
      {"longdirectory/x.OUT", R"(/home/ana : "LONGDIRE.CTO" "X.OUT")"},
      {"abcdefghi.OUT", "error 64"},
      {"name.ext.OUT", "error 64"},
      {"a..b.OUT", "error 64"},
      // A component may not begin with a point, nor be empty.
      {".OUT", "error 64"},
      {"...OUT", "error 64"},
      {"a/.hidden", "error 64"},
      {"a//b.OUT", "error 64"},
      {"a/", "error 64"},
      // Blanks and bytes above 127 are part of the name; only a-z change.
      {"my file.OUT", R"(/home/ana : "MY FILE.OUT")"},
      {"\xe9t\xe9.OUT", R"(/home/ana : "\xe9T\xe9.OUT")"},
      {"a-b_c~1.OUT", R"(/home/ana : "A-B_C~1.OUT")"},
      // A drive: there are none here.
      {"C:x.OUT", "error 68"},
      {"c:/x.OUT", "error 68"},
      {"C:a*b.OUT", "error 68"},
      {"ab:c.OUT", "error 64"},
      {":x.OUT", "error 64"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(mapped(row.given, "/home/ana"), row.expected) << "name " << escaped(row.given);
  }
}

TEST(FileNameTest, ForbiddenBytes) {
  static constexpr char kForbidden[] = "\"+,:;<=>[]|*?\x01\x1f\t\r\n\0";
  for (const char forbidden : std::string_view(kForbidden, sizeof kForbidden - 1)) {
    std::string name = "ab.OUT";
    name.insert(2, 1, forbidden);
    EXPECT_EQ(mapped(name, "/home/ana"), "error 64") << "name " << escaped(name);
  }
}

TEST(FileNameTest, LengthLimit) {
  // 62 one-letter directories and X.OUT: 129 characters.
  std::string longest;
  for (int i = 0; i < 62; ++i) longest += "a/";
  longest += "x.OUT";
  ASSERT_EQ(longest.size(), kLongestFileName);
  EXPECT_NE(mapped(longest, "/home/ana"), "error 64");
  EXPECT_EQ(mapped("a" + longest, "/home/ana"), "error 64");
  // The current directory does not count.
  EXPECT_NE(mapped(longest, "/" + std::string(300, 'd')), "error 64");
}

TEST(FileNameTest, NoCurrentDirectory) {
  EXPECT_EQ(mapped("x.OUT", std::nullopt), "error 68");
  EXPECT_EQ(mapped("/x.OUT", std::nullopt), R"(/ : "X.OUT")");
}

int openCode(FakeFileSystem& files, std::string_view name) {
  TextFile file(files);
  try {
    file.open(name);
  } catch (const RuntimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(FileNameTest, OpeningThroughTheFileSystem) {
  FakeFileSystem files;
  files.addFile("/WORK/DIPOLE.OUT", "1\r\n");
  files.addFile("/WORK/SUB/X.OUT", "2\r\n");
  files.addDirectory("/WORK/DIR.OUT");
  files.addFile("/WORK/LOCKED.OUT", "");
  files.openFailures["/WORK/LOCKED.OUT"] = ErrorCode::PermissionDenied;
  files.addFile("/WORK/SECRET.OUT", "");
  files.openFailures["/WORK/SECRET.OUT"] = ErrorCode::PathFileAccessError;
  files.addFile("/WORK/BROKEN.OUT", "");
  files.openFailures["/WORK/BROKEN.OUT"] = ErrorCode::DeviceIoError;
  struct Row {
    std::string_view name;
    int expected;
  };
  const Row rows[] = {
      {"dipole.OUT", 0},
      {"sub/x.OUT", 0},
      {"", 52},
      {".OUT", 64},
      {"dipole.txt.OUT", 64},
      {"abcdefghi.OUT", 64},
      {"C:dipole.OUT", 68},
      {"missing.OUT", 53},
      {"nodir/x.OUT", 76},
      {"dipole.OUT/x.OUT", 76},
      {"dir.OUT", 75},
      {".", 75},
      {"locked.OUT", 70},
      {"secret.OUT", 75},
      {"broken.OUT", 57},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(openCode(files, row.name), row.expected) << "name " << escaped(row.name);
  }
  EXPECT_EQ(files.openFiles, 0);
}

TEST(FileNameTest, ALowerCaseFileIsFoundWhenTheUpperCaseOneIsMissing) {
  FakeFileSystem files;
  files.addFile("/WORK/dipole.out", "lower\r\n");
  files.addFile("/WORK/YAGI.OUT", "upper\r\n");
  files.addFile("/WORK/yagi.out", "lower\r\n");
  files.addFile("/WORK/mIXED.OUT", "second\r\n");
  files.addFile("/WORK/Mixed.out", "first\r\n");
  struct Row {
    std::string_view name;
    std::string_view contents;
  };
  const Row rows[] = {
      {"dipole.OUT", "lower"},
      {"DIPOLE.OUT", "lower"},
      // The exact upper-case name wins.
      {"yagi.OUT", "upper"},
      // Several matches and no exact one: the first in byte order.
      {"mixed.OUT", "first"},
  };
  for (const auto& row : rows) {
    TextFile file(files);
    file.open(row.name);
    EXPECT_EQ(file.readLine(), row.contents) << "name " << row.name;
  }
}

}  // namespace
}  // namespace radview::testing
