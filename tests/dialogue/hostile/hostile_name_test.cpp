// Names that are no listing: a directory, a FIFO, a device, a file that cannot be read, and
// base names holding the characters that file names may not hold. Each ends with its report
// code after the three answers, never waits on the file, opens no window and writes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/dialogue/hostile/hostile_rig.h"

namespace radview::testing {
namespace {

using Kind = Outcome::Kind;

void expectError(const Outcome& outcome, std::int16_t code) {
  EXPECT_EQ(outcome.kind, Kind::Error) << outcome;
  EXPECT_EQ(outcome.code, code) << outcome;
}

TEST(HostileName, AnythingButARegularFileIsRefused) {
  struct Row {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Row rows[] = {
      {"a directory", [](const auto& path) { std::filesystem::create_directory(path); }},
#ifndef _WIN32
      // No writer will ever come: opening it the ordinary way would wait for ever.
      {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a device without end",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a device that ends at once",
       [](const auto& path) { std::filesystem::create_symlink("/dev/null", path); }},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDirectory directory;
    row.make(directory.path() / "X.OUT");
    const auto before = snapshot(directory.path());
    ViewerRun viewer;
    expectError(viewer.run("x\r19\r2\r", {plainKey('q')}), 75);
    EXPECT_EQ(viewer.display.opens, 0);
    EXPECT_EQ(snapshot(directory.path()), before);
  }
}

TEST(HostileName, AFileWithoutReadPermission) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps who may read a file in its ACL, which the test cannot take away";
#else
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file (the end-to-end test runs as nobody)";
  ScratchDirectory directory;
  const auto path = directory.write("SECRET.OUT", "- - - RADIATION PATTERNS - - -\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  ViewerRun viewer;
  expectError(viewer.run("secret\r19\r2\r"), 75);
  EXPECT_EQ(viewer.display.opens, 0);
#endif
}

TEST(HostileName, ForbiddenCharactersInTheBaseName) {
  // Typed between two letters; the editor enters the control characters 1, 4, 15, 16, 17, 19
  // and 22 to 26 like any other.
  const std::string forbidden[] = {
      "\"",
      "+",
      ",",
      ";",
      "<",
      "=",
      ">",
      "[",
      "]",
      "|",
      "*",
      "?",
      "a:",
      "\x01",
      "\x04",
      "\x0f",
      "\x10",
      "\x11",
      "\x13",
      "\x16",
      "\x17",
      "\x18",
      "\x19",
      "\x1a",
      // More than one point in a component, a component starting with a point.
      ".",
      "/.hidden",
      "x/../..",
      "/ab.c.d/x",
  };
  for (const std::string& inside : forbidden) {
    SCOPED_TRACE(::testing::PrintToString(inside));
    ScratchDirectory directory;
    directory.write("AB.OUT", "- - - RADIATION PATTERNS - - -\r\n");
    const auto before = snapshot(directory.path());
    ViewerRun viewer;
    expectError(viewer.run("a" + inside + "b\r19\r2\r"), 64);
    EXPECT_EQ(viewer.display.opens, 0);
    EXPECT_EQ(snapshot(directory.path()), before);
  }
}

TEST(HostileName, ALongPathIsRefusedAndATooLongNameCut) {
  struct Row {
    std::string answer;
    std::int16_t code;
  };
  const Row rows[] = {
      // The whole name, directory included, may not pass 129 characters.
      {"/" + std::string(200, 'a') + "/x", 64},
      {std::string(300, '/') + "x", 64},
      // A directory on the way that is not there.
      {"nowhere/x", 76},
      // The drive letter of a drive that is not there.
      {"q:x", 68},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    ScratchDirectory directory;
    ViewerRun viewer;
    const Outcome outcome = viewer.run(row.answer + "\r19\r2\r");
    EXPECT_EQ(outcome.kind, Kind::Error) << outcome;
    EXPECT_TRUE(isReportedCode(outcome.code)) << outcome;
    EXPECT_EQ(outcome.code, row.code) << outcome;
  }
}

}  // namespace
}  // namespace radview::testing
