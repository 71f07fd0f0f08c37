// Hostile and broken listings through the real reader, table reader, tracer and screen: each
// ends the program by itself, with its code where it has one, or leaves a picture waiting for
// a key; none crashes or hangs, and nothing is written.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/dialogue/hostile/hostile_rig.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "tests/support/listing_mutation.h"

namespace radview::testing {
namespace {

using Kind = Outcome::Kind;

constexpr char kAnswersVertical[] = "listing\r7\r2\r";
constexpr char kAnswersHorizontal[] = "listing\r7\r1\r";

// A left arrow redraws the vertical view (the whole table is read again); it would end the
// horizontal one, which is left waiting with its first picture.
std::vector<KeyPress> redrawKeys(const std::string& answers) {
  if (answers.ends_with("\r1\r")) return {};
  return {extendedKey(scan::kLeft)};
}

struct Expected {
  Kind kind;
  std::int16_t code = 0;
};

void expectOutcome(const Outcome& got, const Expected& want) {
  EXPECT_EQ(got.kind, want.kind) << "got " << got;
  if (want.kind == Kind::Error) {
    EXPECT_EQ(got.code, want.code) << "got " << got;
  }
}

std::string randomBytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(HostileListing, BrokenFilesEndByThemselves) {
  const std::string million(1'000'000, 'x');
  const std::string heading = "1\r\n - - - RADIATION PATTERNS - - -\r\n";
  struct Row {
    const char* name;
    std::string bytes;
    Expected expected;
  };
  const Row rows[] = {
      {"an empty file", "", {Kind::NormalEnd}},
      {"a single byte 26", std::string(1, '\x1a'), {Kind::NormalEnd}},
      {"nothing but NUL bytes", std::string(70'000, '\0'), {Kind::NormalEnd}},
      // An item of 32767 characters or more is refused; the rest of the line is never held.
      {"a line of a million characters", million + "\r\n", {Kind::Error, 5}},
      {"a million characters without a line end", million, {Kind::Error, 5}},
      // Blanks are skipped before an item, up to the end of the data.
      {"a million blanks", std::string(1'000'000, ' '), {Kind::Error, 62}},
      {"the heading, then the end within its four lines", heading + "\r\nA\r\n", {Kind::Error, 62}},
      {"the heading as the last line", heading, {Kind::NormalEnd}},
      {"a table that is never closed",
       heading + "\r\nA\r\nB\r\nC\r\n 0 0 1 2 3 x\r\n",
       {Kind::NormalEnd}},
      {"lines ended by LF alone",
       "1\n - - - RADIATION PATTERNS - - -\n\nA\nB\nC\n 0 0 1 2 3 x\n\n",
       {Kind::NormalEnd}},
      {"a first number of a million digits",
       heading + "\r\nA\r\nB\r\nC\r\n" + std::string(1'000'000, '7') + " 0 1 2 3 x\r\n\r\n",
       {Kind::Error, 5}},
      {"a quote that never closes", "\"" + million, {Kind::Error, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDirectory directory;
    directory.write("LISTING.OUT", row.bytes);
    const auto before = snapshot(directory.path());
    ViewerRun viewer;
    expectOutcome(viewer.run(kAnswersVertical, {plainKey('q')}), row.expected);
    EXPECT_EQ(viewer.display.opens, 0);
    EXPECT_EQ(snapshot(directory.path()), before);
  }
}

TEST(HostileListing, EndlessLinesAreNeverHeldWhole) {
  // Files of 3 GB, made up as they are read: a reader that kept an item's text beyond the
  // limit, or read on to the line end before judging it, would read gigabytes.
  constexpr std::int64_t kSize = 3'000'000'000;
  const std::string heading = "- - - RADIATION PATTERNS - - -\r\n\r\nA\r\nB\r\nC\r\n";
  struct Row {
    const char* name;
    std::function<char(std::int64_t)> byteAt;
  };
  const Row rows[] = {
      {"one line of letters", [](std::int64_t) { return 'x'; }},
      {"an endless quoted string",
       [](std::int64_t at) { return at == 0 ? '"' : static_cast<char>('a' + at % 26); }},
      {"a data line of endless digits",
       [&](std::int64_t at) {
         return at < static_cast<std::int64_t>(heading.size()) ? heading[at] : '7';
       }},
      {"a data line with endless text after its numbers",
       [&](std::int64_t at) {
         const std::string start = heading + " 0 0 1 2 3 ";
         return at < static_cast<std::int64_t>(start.size()) ? start[at] : 'z';
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeFileSystem files;
    files.anyNameOpensListing = true;
    files.addFileOfBytes(FakeFileSystem::kListingPath, kSize, row.byteAt);
    ViewerRun viewer(&files);
    expectOutcome(viewer.run(kAnswersVertical), {Kind::Error, 5});
    EXPECT_LT(files.bytesRead, std::size_t{1} << 20);
  }
}

// The dialogue's positions are 32-bit, as the listing format has them, but it reads no further
// than its table: one at the start of a listing of gigabytes is drawn, the rest never read.
TEST(HostileListing, ATableAtTheStartOfAListingOfGigabytesIsDrawn) {
  const std::string table = makeListing(smallShape(7, 5));
  FakeFileSystem files;
  files.anyNameOpensListing = true;
  files.addFileOfBytes(FakeFileSystem::kListingPath, 3'000'000'000, [&](std::int64_t at) {
    if (at < static_cast<std::int64_t>(table.size())) return table[static_cast<std::size_t>(at)];
    return at % 80 == 79 ? '\n' : 'x';
  });
  ViewerRun viewer(&files);
  expectOutcome(viewer.run(kAnswersVertical), {Kind::WaitsWithPicture});
  EXPECT_LT(files.bytesRead, 1 << 20);
}

TEST(HostileListing, RandomBytesEndInAReportedWay) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    ScratchDirectory directory;
    // With and without a heading in front, so that the table reader sees the noise as data.
    std::string bytes = randomBytes(seed, 20'000);
    if (seed % 2 == 0) bytes = "- - - RADIATION PATTERNS - - -\r\n\r\nA\r\nB\r\nC\r\n" + bytes;
    directory.write("LISTING.OUT", bytes);
    ViewerRun viewer;
    const Outcome outcome = viewer.run(kAnswersVertical, {extendedKey(scan::kLeft), plainKey('q')});
    if (outcome.kind == Kind::Error) {
      EXPECT_TRUE(isReportedCode(outcome.code)) << outcome;
    } else {
      EXPECT_TRUE(outcome.kind == Kind::NormalEnd || outcome.kind == Kind::WaitsWithPicture)
          << outcome;
    }
  }
}

TEST(HostileListing, NumbersAtTheEndsOfTheFloatRange) {
  struct Row {
    const char* name;
    std::vector<ListingCell> cells;
    const char* answers;
    Expected expected;
  };
  const Row rows[] = {
      {"a total gain beyond float range", {{3, 4, "1E39"}}, kAnswersVertical, {Kind::Error, 6}},
      {"a theta beyond float range", {{3, 0, "-4E38"}}, kAnswersVertical, {Kind::Error, 6}},
      {"a gain beyond even the 64-bit range",
       {{3, 4, "1E400"}},
       kAnswersVertical,
       {Kind::Error, 6}},
      // The peak is the huge gain; every other point then lies at the centre.
      {"a total gain of 1E38", {{3, 4, "1E38"}}, kAnswersVertical, {Kind::WaitsWithPicture}},
      {"a total gain of -1E38", {{3, 4, "-1E38"}}, kAnswersVertical, {Kind::WaitsWithPicture}},
      {"the largest float as the gain",
       {{3, 4, "3.4028234E38"}},
       kAnswersHorizontal,
       {Kind::WaitsWithPicture}},
      {"gains of 1E38 and -1E38 side by side",
       {{3, 4, "1E38"}, {4, 4, "-1E38"}},
       kAnswersHorizontal,
       {Kind::WaitsWithPicture}},
      // Below 2^31 radians a sine is taken, however large the angle.
      {"a theta of 1E11 degrees", {{3, 0, "1E11"}}, kAnswersVertical, {Kind::WaitsWithPicture}},
      {"a theta of 1E12 degrees", {{3, 0, "1E12"}}, kAnswersVertical, {Kind::Error, 5}},
      {"a phi of 1E12 degrees, vertical", {{3, 1, "1E12"}}, kAnswersVertical, {Kind::Error, 5}},
      {"a phi of 1E12 degrees, horizontal", {{3, 1, "1E12"}}, kAnswersHorizontal, {Kind::Error, 5}},
      {"a theta of -1E12 degrees, horizontal",
       {{3, 0, "-1E12"}},
       kAnswersHorizontal,
       {Kind::Error, 5}},
      {"a number of 18 digits and more",
       {{3, 4, "123456789012345678901234567890E-29"}},
       kAnswersVertical,
       {Kind::WaitsWithPicture}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDirectory directory;
    directory.write("LISTING.OUT", classicListing(7, 5, row.cells));
    const auto before = snapshot(directory.path());
    ViewerRun viewer;
    expectOutcome(viewer.run(row.answers, redrawKeys(row.answers)), row.expected);
    EXPECT_EQ(snapshot(directory.path()), before);
  }
}

TEST(HostileListing, ThetaCountsAtTheEndsOf16BitsStillEnd) {
  const char* const rows[] = {
      "listing\r32767\r1\r",  "listing\r32767\r2\r", "listing\r-32768\r1\r",
      "listing\r-32768\r2\r", "listing\r0\r2\r",     "listing\r1\r2\r",
  };
  for (const char* answers : rows) {
    SCOPED_TRACE(answers);
    ScratchDirectory directory;
    directory.write("LISTING.OUT", classicListing(7, 5));
    ViewerRun viewer;
    const Outcome outcome = viewer.run(answers, redrawKeys(answers));
    EXPECT_EQ(outcome.kind, Kind::WaitsWithPicture) << outcome;
    EXPECT_GE(viewer.display.presents, 1);
  }
}

TEST(HostileListing, ChangesOnDiskBetweenRedraws) {
  const std::string original = classicListing(7, 5);
  struct Row {
    const char* name;
    std::function<void(const std::filesystem::path&)> change;
  };
  const auto replace = [](std::string bytes) {
    return [bytes](const std::filesystem::path& path) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
  };
  const Row rows[] = {
      {"emptied", replace("")},
      {"cut in the middle of the table", replace(original.substr(0, original.size() / 2))},
      {"cut in the middle of the heading", replace(original.substr(0, 60))},
      {"overwritten with random bytes", replace(randomBytes(7, original.size()))},
      {"overwritten with NUL bytes", replace(std::string(original.size(), '\0'))},
      {"grown to a larger table", replace(classicListing(19, 37))},
      {"a gain beyond float range planted", replace(classicListing(7, 5, {{10, 4, "1E39"}}))},
      {"an angle of 1E12 degrees planted", replace(classicListing(7, 5, {{10, 0, "1E12"}}))},
      {"removed", [](const std::filesystem::path& path) { std::filesystem::remove(path); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDirectory directory;
    const std::filesystem::path path = directory.write("LISTING.OUT", original);
    ViewerRun viewer;
    int changes = 0;
    viewer.display.beforeKey = [&](int wait) {
      if (wait == 1) {
        row.change(path);
        ++changes;
      }
    };
    const Outcome outcome =
        viewer.run(kAnswersVertical, {extendedKey(scan::kLeft), extendedKey(scan::kLeft),
                                      extendedKey(scan::kRight), extendedKey(scan::kUp)});
    EXPECT_EQ(changes, 1);
    if (outcome.kind == Kind::Error) {
      EXPECT_TRUE(isReportedCode(outcome.code)) << outcome;
    } else {
      EXPECT_EQ(outcome.kind, Kind::WaitsWithPicture) << outcome;
      EXPECT_EQ(viewer.display.presents, 5);
    }
  }
}

}  // namespace
}  // namespace radview::testing
