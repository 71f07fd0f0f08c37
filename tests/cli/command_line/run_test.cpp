// radview [OPTIONS] LISTING as a whole, on in-memory files: what it prints, what it writes, its
// exit statuses and messages, and the command line's picture rules beside the dialogue's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "cli/summary.h"
#include "listing/text_file.h"
#include "raster/drawing.h"
#include "raster/screen.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/gif_decoder.h"
#include "tests/support/indexed_png.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/svg_reader.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::ListingShape;

std::string example(const char* name) {
  return testing::readWholeFile(testing::exampleListing(name));
}

// The picture the command line draws of table `number` of the listing, in memory.
Picture pictureOf(const std::string& bytes, int number, Projection projection, float azimuth,
                  std::optional<std::int32_t> thetaCount = std::nullopt,
                  Drawing* drawing = nullptr) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.openPath(kListing);
  PatternTable table(file);
  const std::vector<ListedTable> tables = listTables(file, table);
  EXPECT_GE(tables.size(), static_cast<std::size_t>(number));
  if (tables.size() < static_cast<std::size_t>(number)) return {};
  const ListedTable& listed = tables[static_cast<std::size_t>(number - 1)];
  const std::int32_t count = thetaCount.value_or(listed.thetaCount);
  testing::ScreenFixture canvas;
  canvas.screen.recordDrawing(drawing);
  drawTablePicture(
      canvas.screen, gridOf(table, listed, count),
      {&listed, count, projection, azimuth, tables.size() > 1, std::nullopt, "LISTING.OUT"});
  return canvas.screen.picture();
}

// The picture the dialogue draws of the listing's first table with the same answers.
Picture dialoguePictureOf(const std::string& bytes, Projection kind, std::int32_t thetaCount,
                          float azimuth) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.openPath(kListing);
  PatternTable table(file);
  const std::optional<TableExtent> extent = table.locatePatternTable();
  EXPECT_TRUE(extent);
  if (!extent) return {};
  const float peak = table.findPeakGain(*extent);
  testing::ScreenFixture canvas;
  file.seek(extent->firstRecord);
  drawFrame(canvas.screen, kind, peak, azimuth);
  if (kind == Projection::Horizontal) {
    traceHorizontal({table, canvas.screen}, *extent, thetaCount - 1, peak);
  } else {
    traceVertical({table, canvas.screen}, *extent, thetaCount - 1, peak, azimuth);
  }
  return canvas.screen.picture();
}

int countColour(const Picture& picture, std::uint8_t colour, double minRadius = 0) {
  int count = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      if (picture.at(x, y) == colour && std::hypot(x - 320, y - 240) >= minRadius) ++count;
    }
  }
  return count;
}

// --- What it prints and how it ends -----------------------------------------------------------

TEST(CommandLineRun, ExitStatusesAndMessages) {
  const std::string sweep = example("yagi5.out");
  std::string overflowing = example("dipole.out");
  const std::size_t at = overflowing.find("   90.00      0.00 ");
  ASSERT_NE(at, std::string::npos);
  overflowing.replace(at, 8, "   9E+99");
  const std::int64_t overflowLine =
      std::count(overflowing.begin(), overflowing.begin() + static_cast<long>(at), '\n') + 1;
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string_view> arguments;
    int status;
    std::string error;
  };
  const Row rows[] = {
      {"a usage error",
       sweep,
       {"--bogus", kListing},
       2,
       "radview: unknown option '--bogus'\nTry 'radview --help' for more information.\n"},
      {"no listing",
       sweep,
       {"--list"},
       2,
       "radview: no LISTING given\nTry 'radview --help' for more information.\n"},
      {"a missing file",
       sweep,
       {"/WORK/nothere.out"},
       1,
       "radview: /WORK/nothere.out: No such file or directory\n"},
      {"a directory", sweep, {"/WORK"}, 1, "radview: /WORK: Is a directory\n"},
      {"a relative name is looked up as given",
       sweep,
       {"listing.out"},
       1,
       "radview: listing.out: No such file or directory\n"},
      {"no table",
       "just text\n",
       {kListing},
       1,
       "radview: /WORK/LISTING.OUT: no radiation pattern table\n"},
      {"table 0",
       sweep,
       {"--table", "0", "-o", "x.png", kListing},
       1,
       "radview: /WORK/LISTING.OUT: no table 0: the listing has 3 pattern tables\n"},
      {"table 4",
       sweep,
       {"--table", "4", kListing},
       1,
       "radview: /WORK/LISTING.OUT: no table 4: the listing has 3 pattern tables\n"},
      {"a number no float holds",
       overflowing,
       {"--list", kListing},
       1,
       "radview: /WORK/LISTING.OUT: line " + std::to_string(overflowLine) + ": Overflow\n"},
      {"a name with escapes is shown harmless",
       sweep,
       {"/WORK/\x1b]0;x\x07.out"},
       1,
       "radview: /WORK/?]0;x?.out: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CommandLineRig run(row.bytes);
    EXPECT_EQ(run(row.arguments), row.status);
    EXPECT_EQ(run.console.error, row.error);
    EXPECT_EQ(run.console.out, "");
    EXPECT_TRUE(run.outputs.files.empty());
  }
}

TEST(CommandLineRun, HelpVersionAndTheList) {
  CommandLineRig help(example("yagi5.out"));
  EXPECT_EQ(help({"--help"}), 0);
  EXPECT_EQ(help.console.out, usageText());
  CommandLineRig version(example("yagi5.out"));
  EXPECT_EQ(version({"--version"}), 0);
  EXPECT_EQ(version.console.out, "radview 9.9.9\n");

  CommandLineRig list(example("yagi5.out"));
  EXPECT_EQ(list({"--list", kListing}), 0);
  // The first six columns as they always were, then the first source's impedance and SWR.
  EXPECT_EQ(
      list.console.out,
      "table  freq_mhz  grid        records  peak_dbi  line       r_ohm      x_ohm       swr\n"
      "    1   14.0000  19x37           703      9.69  300         43.054    -5.8534     1.216\n"
      "    2   14.1000  19x37           703      9.81  1156        43.204    0.50988     1.158\n"
      "    3   14.2000  19x37           703      9.95  2012        42.471     7.3288     1.255\n");
  EXPECT_EQ(list.console.error, "");

  CommandLineRig full(example("yagi5.out"));
  full.console.outFails = true;
  EXPECT_EQ(full({"--list", kListing}), 1);
  EXPECT_EQ(full.console.error, "radview: write error: No space left on device\n");

  // The refusal ends the run before the next table is said to have no records.
  std::string bytes = example("yagi5.out");
  std::size_t from = 0;
  for (int line = 1; line < 1161; ++line) from = bytes.find('\n', from) + 1;
  std::size_t to = from;
  for (int line = 1161; line <= 1863; ++line) to = bytes.find('\n', to) + 1;
  bytes.erase(from, to - from);  // the records of the second table
  CommandLineRig gap(bytes);
  EXPECT_EQ(gap({"--list", kListing}), 0);
  EXPECT_EQ(gap.console.error, "radview: /WORK/LISTING.OUT: table 2 has no records\n");
  CommandLineRig refused(bytes);
  refused.console.outFails = true;
  EXPECT_EQ(refused({"--list", kListing}), 1);
  EXPECT_EQ(refused.console.error, "radview: write error: No space left on device\n");
}

// The tables that --list or --summary printed: the first column of each line after the header,
// or the "table" of each JSON line; and the grid column of the text lines.
struct PrintedTables {
  std::vector<int> numbers;
  std::vector<std::string> grids;
};

PrintedTables printedTables(const std::string& out) {
  PrintedTables printed;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with('{')) {
      const std::size_t at = line.find("\"table\":");
      if (at != std::string::npos) printed.numbers.push_back(std::stoi(line.substr(at + 8)));
      continue;
    }
    std::istringstream columns(line);
    int number = 0;
    std::string frequency, grid;
    if (columns >> number >> frequency >> grid) {
      printed.numbers.push_back(number);
      printed.grids.push_back(grid);
    }
  }
  return printed;
}

// --table and --theta-count count for --list and --summary as they do for a picture.
TEST(CommandLineRun, EveryVerbTakesTheTableAndTheCount) {
  const std::string noTable7 =
      "radview: /WORK/LISTING.OUT: no table 7: the listing has 3 pattern tables\n";
  const std::string short40 =
      "radview: /WORK/LISTING.OUT: table %d: its 703 records are not whole phi groups of 40 "
      "theta values; %s as they are\n";
  auto warning = [&](int table, const char* done) {
    char text[200];
    std::snprintf(text, sizeof text, short40.c_str(), table, done);
    return std::string(text);
  };
  struct Row {
    std::vector<std::string_view> arguments;
    int status;
    std::vector<int> tables;
    std::string grid;  // of every text line; "" for any
    std::string error;
  };
  const Row rows[] = {
      {{"--list", kListing}, 0, {1, 2, 3}, "19x37", ""},
      {{"--table", "2", "--list", kListing}, 0, {2}, "19x37", ""},
      {{"--list", "-n", "3", kListing}, 0, {3}, "", ""},
      {{"--table", "7", "--list", kListing}, 1, {}, "", noTable7},
      {{"--table", "7", "--summary", kListing}, 1, {}, "", noTable7},
      {{"-n", "7", "--summary", "--json", kListing}, 1, {}, "", noTable7},
      {{"--table", "0", "--summary", kListing},
       1,
       {},
       "",
       "radview: /WORK/LISTING.OUT: no table 0: the listing has 3 pattern tables\n"},
      {{"--table", "3", "--summary", kListing}, 0, {3}, "19x37", ""},
      {{"-n", "2", "--summary", "--json", kListing}, 0, {2}, "", ""},
      {{"-t", "37", "--list", kListing}, 0, {1, 2, 3}, "37x19", ""},
      {{"-t", "40", "--list", "-n", "1", kListing}, 0, {1}, "40x17+23", warning(1, "listed")},
      {{"-t", "40", "--list", kListing},
       0,
       {1, 2, 3},
       "40x17+23",
       warning(1, "listed") + warning(2, "listed") + warning(3, "listed")},
      {{"-t", "40", "--summary", "-n", "2", kListing}, 0, {2}, "", warning(2, "measured")},
  };
  for (const Row& row : rows) {
    std::string name;
    for (std::string_view a : row.arguments) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    CommandLineRig run(example("yagi5.out"));
    EXPECT_EQ(run(row.arguments), row.status);
    EXPECT_EQ(run.console.error, row.error);
    const PrintedTables printed = printedTables(run.console.out);
    EXPECT_EQ(printed.numbers, row.tables) << run.console.out;
    if (!row.grid.empty()) {
      for (const std::string& grid : printed.grids) EXPECT_EQ(grid, row.grid);
    }
  }
}

// --- Pictures written as files ----------------------------------------------------------------

TEST(CommandLineRun, APngIsThePicturePixelForPixel) {
  const std::string bytes = example("yagi5.out");
  struct Row {
    std::vector<std::string_view> arguments;
    int table;
    Projection projection;
    float azimuth;
    int scale;
  };
  const Row rows[] = {
      {{"-o", "side.png", kListing}, 1, Projection::Vertical, 0, 1},
      {{"-o", "side.png", "--table", "2", "--azimuth", "35", kListing},
       2,
       Projection::Vertical,
       35,
       1},
      {{"-o", "top.png", "--horizontal", "-n3", kListing}, 3, Projection::Horizontal, 0, 1},
      {{"-o", "big.png", "--scale", "2", kListing}, 1, Projection::Vertical, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.arguments[1]) + " table " + std::to_string(row.table));
    CommandLineRig run(bytes);
    ASSERT_EQ(run(row.arguments), 0) << run.console.error;
    EXPECT_EQ(run.console.error, "");
    const std::string& file = run.outputs.files.at(std::string(row.arguments[1]));
    const std::optional<testing::RgbImage> image = testing::decodePng(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 640 * row.scale);
    ASSERT_EQ(image->height, 480 * row.scale);
    const Picture expected = pictureOf(bytes, row.table, row.projection, row.azimuth);
    int differences = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        if (!(image->at(x, y) == kPalette[expected.at(x / row.scale, y / row.scale)])) {
          ++differences;
        }
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

TEST(CommandLineRun, AGifTurnsTheSideViewAFullCircle) {
  const std::string bytes = example("dipole.out");
  CommandLineRig run(bytes);
  ASSERT_EQ(run({"-o", "turn.gif", "--azimuth", "10", kListing}), 0) << run.console.error;
  const testing::DecodedGif gif = testing::decodeGif(run.outputs.files.at("turn.gif"));
  ASSERT_EQ(gif.frames.size(), 72u);
  EXPECT_EQ(gif.loops, 0);
  for (int k = 0; k < 72; k += 7) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const float azimuth = static_cast<float>(std::fmod(10.0 + 5.0 * k, 360.0));
    const Picture expected = pictureOf(bytes, 1, Projection::Vertical, azimuth);
    const std::vector<std::uint8_t>& canvas = gif.frames[static_cast<std::size_t>(k)].canvas;
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), expected.data()));
  }
}

// A table of one cut is drawn as its polar cut, but a GIF turns the side view, which draws no
// line of a single theta row: refused, saying what to use, and no file.
TEST(CommandLineRun, AGifOfASingleCutIsRefused) {
  ListingShape shape = ListingShape::fullSphere(10);
  shape.thetaFirst = 90;
  shape.thetaCount = 1;
  CommandLineRig run(testing::makeListing(shape));
  EXPECT_EQ(run({"-o", "turn.gif", kListing}), 1);
  EXPECT_EQ(run.console.error,
            "radview: /WORK/LISTING.OUT: table 1 has a single theta row, of which the side view "
            "draws no line: use --cut azimuth\n");
  EXPECT_TRUE(run.outputs.writes.empty());
}

TEST(CommandLineRun, AnSvgHoldsTheSameDrawingAsVectors) {
  const std::string bytes = example("yagi5.out");
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "from above" : "from the side");
    CommandLineRig run(bytes);
    std::vector<std::string_view> arguments = {"-o", "p.svg", kListing};
    if (horizontal) arguments.insert(arguments.begin(), "--horizontal");
    ASSERT_EQ(run(arguments), 0) << run.console.error;
    Drawing drawing;
    pictureOf(bytes, 1, horizontal ? Projection::Horizontal : Projection::Vertical, 0, std::nullopt,
              &drawing);
    std::vector<testing::Segment> expected;
    for (const DrawnItem& item : drawing.items) {
      if (const auto* line = std::get_if<DrawnLine>(&item)) {
        expected.push_back(testing::expectedSegment(*line));
      }
    }
    const testing::Document document = testing::parseSvg(run.outputs.files.at("p.svg"));
    EXPECT_EQ(testing::allSegments(document), expected);
    EXPECT_GT(expected.size(), 600u);  // the pattern's segments, not the frame's alone
  }
}

TEST(CommandLineRun, AFailedWriteIsReportedAndNothingIsLeft) {
  CommandLineRig run(example("dipole.out"));
  run.outputs.failures["locked/x.png"] = "Permission denied";
  EXPECT_EQ(run({"-o", "locked/x.png", kListing}), 1);
  EXPECT_EQ(run.console.error, "radview: locked/x.png: Permission denied\n");
  EXPECT_TRUE(run.outputs.files.empty());
}

// An output that is the listing being read is refused before anything is drawn, whatever the
// picture's type: through any path to the same file (a link, "./"), or, for an output not there
// yet, at the listing's own path.
TEST(CommandLineRun, TheListingIsNeverReplacedByItsPicture) {
  struct Row {
    std::string output;
    bool sameFile;  // identityOf gives the listing's identity
    bool refused;
  };
  const Row rows[] = {
      {"l.png", true, true},
      {"l.svg", true, true},
      {"l.gif", true, true},
      {"/WORK/l.png", false, true},
      {"l.png", false, true},
      {"other.png", false, false},
      {"/ELSEWHERE/l.png", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output + (row.sameFile ? ", the same file" : ""));
    CommandLineRig run("");
    run.files.addFile("/WORK/l.png", example("yagi5.out"));
    if (row.sameFile) run.outputs.identities[row.output] = run.files.identityOf("/WORK/l.png");
    const int status = run({"-o", row.output, "-t", "40", "/WORK/l.png"});
    if (row.refused) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(run.console.error, "radview: " + row.output + ": is the listing being read\n");
      EXPECT_TRUE(run.outputs.writes.empty());
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(run.outputs.files.count(row.output), 1u);
    }
  }
}

// A theta count that does not divide the table is said, and the picture drawn anyway.
TEST(CommandLineRun, ACountThatDoesNotFillTheGroupsIsSaid) {
  struct Row {
    const char* count;
    std::string error;
  };
  const Row rows[] = {
      {"40000",
       "radview: /WORK/LISTING.OUT: table 1: its 2701 records are not whole phi groups of 40000 "
       "theta values; drawn as they are\n"},
      {"36",
       "radview: /WORK/LISTING.OUT: table 1: its 2701 records are not whole phi groups of 36 "
       "theta values; drawn as they are\n"},
      {"37", ""},
      // One theta value a group: an azimuth cut whose points share no neighbour.
      {"1",
       "radview: /WORK/LISTING.OUT: table 1: its azimuth cut holds no two neighbouring points "
       "and draws no line: use --cut elevation\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    CommandLineRig run(example("dipole.out"));
    const bool drawn = row.count != std::string_view("1");
    EXPECT_EQ(run({"-t", row.count, "-o", "x.png", kListing}), drawn ? 0 : 1);
    EXPECT_EQ(run.console.error, row.error);
    EXPECT_EQ(run.outputs.files.count("x.png"), drawn ? 1u : 0u);
  }
}

// A count beyond the table leaves every phi group short of a second one: the view from above
// has no segment to draw, whatever the count, and is refused as quickly for the largest counts
// as for the smallest (their rows were once walked one by one, and the last row's number
// overflowed).
TEST(CommandLineRun, CountsBeyondTheTableAreRefusedAlike) {
  for (const char* count : {"2702", "40000", "2147483646", "2147483647"}) {
    SCOPED_TRACE(count);
    CommandLineRig run(example("dipole.out"));
    EXPECT_EQ(run({"-t", count, "--horizontal", "-o", "x.png", kListing}), 1);
    EXPECT_NE(run.console.error.find("has a single phi group, of which the view from above draws "
                                     "no line: use --cut elevation\n"),
              std::string::npos)
        << run.console.error;
    EXPECT_TRUE(run.outputs.writes.empty());
  }
}

// --- The command line's picture rules, each beside the dialogue's --------------------------

// A hemisphere of a dipole: its peak lies on the horizon row, theta 90.
std::string hemisphere() {
  ListingShape shape = ListingShape::fullSphere(10);
  shape.thetaCount = 10;  // 0 … 90
  shape.phiCount = 36;    // 0 … 350
  return testing::makeListing(shape);
}

TEST(CommandLinePictureRules, TheViewFromAboveTracesEveryThetaRow) {
  // The dialogue leaves out the last two rows (80° and 90°), which lie beyond 195 pixels.
  const std::string bytes = hemisphere();
  EXPECT_GT(countColour(pictureOf(bytes, 1, Projection::Horizontal, 0), 15, 195), 100);
  EXPECT_EQ(countColour(dialoguePictureOf(bytes, Projection::Horizontal, 10, 0), 15, 195), 0);

  // A single azimuth cut, theta count 1: the command line draws its curve, the dialogue nothing.
  ListingShape cut = ListingShape::fullSphere(5);
  cut.thetaFirst = 90;
  cut.thetaCount = 1;
  const std::string cutBytes = testing::makeListing(cut);
  const int frameInk = countColour(dialoguePictureOf(cutBytes, Projection::Horizontal, 1, 0), 15);
  EXPECT_GT(countColour(pictureOf(cutBytes, 1, Projection::Horizontal, 0), 15), frameInk + 500);
}

// The segment that would close the ring of the theta row `row` (0-based): from its record in
// the last phi group back to its record in the first.
std::vector<IntPoint> closingPixels(const std::string& bytes, int row, int thetaCount) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.openPath(kListing);
  PatternTable table(file);
  const std::vector<ListedTable> tables = listTables(file, table);
  std::vector<PatternRecord> records = [&] {
    std::vector<PatternRecord> all;
    file.seek(tables[0].extent.firstRecord);
    while (table.hasMoreRecords(tables[0].extent)) all.push_back(table.readRecord());
    return all;
  }();
  const auto groups = static_cast<int>(records.size()) / thetaCount;
  const FloatPoint a = projectHorizontal(
      records[static_cast<std::size_t>((groups - 1) * thetaCount + row)], tables[0].peakGain);
  const FloatPoint b =
      projectHorizontal(records[static_cast<std::size_t>(row)], tables[0].peakGain);
  testing::ScreenFixture canvas;
  canvas.screen.clear();
  canvas.screen.setMode();
  canvas.screen.drawLine(a, b);
  std::vector<IntPoint> pixels;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      if (canvas.screen.picture().at(x, y) != 0) {
        pixels.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
      }
    }
  }
  return pixels;
}

TEST(CommandLinePictureRules, RingsCloseWhenThePhiValuesGoRound) {
  ListingShape round = ListingShape::fullSphere(10);
  round.phiCount = 36;  // 0 … 350: 350 + 10 is 0 + 360
  ListingShape half = ListingShape::fullSphere(10);
  half.phiCount = 19;  // 0 … 180
  struct Row {
    const char* name;
    ListingShape shape;
    bool closes;
    std::string bytes;
  };
  ListingShape falling = round;
  falling.phiFirst = 350;
  falling.phiStep = -10;  // 350 … 0: 0 - 10 is 350 - 360
  // The last group (phi 350) cut after its first seven records: the row of theta 90 ends at
  // phi 340, which is not next to phi 0.
  testing::ListingLayout layout;
  std::string shortLast = testing::makeListing(round, &layout);
  const std::size_t closing = layout.tableEnd - 1 - 2;  // the CR LF that closes the table
  std::size_t from = closing;
  for (int k = 0; k < 13; ++k) from = shortLast.rfind("\r\n", from - 1);
  shortLast.erase(from + 2, closing - (from + 2));
  const Row rows[] = {{"phi 0 to 350", round, true, testing::makeListing(round)},
                      {"phi 350 down to 0", falling, true, testing::makeListing(falling)},
                      {"phi 0 to 180", half, false, testing::makeListing(half)},
                      {"phi 0 to 350, the last group short", round, false, shortLast}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string& bytes = row.bytes;
    const Picture picture = pictureOf(bytes, 1, Projection::Horizontal, 0);
    const Picture dialogue =
        dialoguePictureOf(bytes, Projection::Horizontal, row.shape.thetaCount, 0);
    // The row at theta 90: from phi 350 (or 180) back to phi 0, well away from every text.
    const std::vector<IntPoint> pixels = closingPixels(bytes, 9, row.shape.thetaCount);
    ASSERT_GT(pixels.size(), 20u);
    int lit = 0, litInDialogue = 0;
    for (const IntPoint p : pixels) {
      lit += picture.at(p.x, p.y) == 15 ? 1 : 0;
      litInDialogue += dialogue.at(p.x, p.y) == 15 ? 1 : 0;
    }
    if (row.closes) {
      EXPECT_EQ(lit, static_cast<int>(pixels.size()));
    } else {
      EXPECT_LT(lit, static_cast<int>(pixels.size()) / 2);
    }
    EXPECT_LT(litInDialogue, static_cast<int>(pixels.size()) / 2);
  }
}

// A lossy antenna: every gain below -15 dBi.
std::string lossyListing() {
  std::string text =
      "1\r\n                                                - - - RADIATION PATTERNS - - -\r\n\r\n"
      "  - - ANGLES - -\r\n  THETA     PHI\r\n DEGREES  DEGREES\r\n";
  const char* gains[] = {"-40.00", "-22.50", "-26.00", "-31.00", "-15.24", "-18.75"};
  int k = 0;
  for (const char* phi : {"0.00", "90.00"}) {
    for (const char* theta : {"0.00", "90.00", "180.00"}) {
      char line[160];
      std::snprintf(line, sizeof line, "%8s %8s %10s %7s %7s    0.00000     0.00  LINEAR\r\n",
                    theta, phi, gains[k], "-999.99", gains[k]);
      text += line;
      ++k;
    }
  }
  return text + "\r\n  AFTER THE TABLE\r\n";
}

std::vector<std::string> textsOf(const Drawing& drawing) {
  std::vector<std::string> texts;
  for (const DrawnItem& item : drawing.items) {
    if (const auto* text = std::get_if<DrawnText>(&item)) texts.push_back(text->text);
  }
  return texts;
}

TEST(CommandLinePictureRules, TheScaleIsTheTruePeakAndTheCaptionSaysSo) {
  const std::string bytes = lossyListing();
  Drawing drawing;
  const Picture picture = pictureOf(bytes, 1, Projection::Vertical, 0, 3, &drawing);
  const std::vector<std::string> texts = textsOf(drawing);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Pattern relative to: -15.24 dBi"), texts.end());
  // The peak record (theta 90, phi 90) lies on the outer circle, 200 pixels right of the centre.
  const FloatPoint peak = projectVertical({90, 90, -15.24f}, -15.24f, 0);
  EXPECT_NEAR(std::hypot(peak.x - 320, peak.y - 240), 200, 0.01);
  EXPECT_EQ(
      picture.at(static_cast<int>(std::lround(peak.x)), static_cast<int>(std::lround(peak.y))), 15);
  EXPECT_GT(countColour(picture, 15, 150), 0);
  // The dialogue's scale never goes below 0 dB: its pattern shrinks to within 100 pixels.
  EXPECT_EQ(countColour(dialoguePictureOf(bytes, Projection::Vertical, 3, 0), 15, 100), 0);
}

// The cells of the frame's texts, as a fresh screen prints them.
struct FrameText {
  std::int16_t row, column;
  std::string text;
  std::int16_t colour;
};

bool cellsShow(const Picture& picture, const FrameText& text) {
  testing::ScreenFixture fresh;
  fresh.screen.clear();
  fresh.screen.setMode();
  fresh.screen.setColor(text.colour);
  fresh.screen.locate(text.row, text.column);
  fresh.screen.printText(text.text, false);
  const int left = 8 * (text.column - 1), top = 16 * (text.row - 1);
  for (int y = top; y < top + 16; ++y) {
    for (int x = left; x < left + 8 * static_cast<int>(text.text.size()); ++x) {
      if (picture.at(x, y) != fresh.screen.picture().at(x, y)) return false;
    }
  }
  return true;
}

TEST(CommandLinePictureRules, ThePatternNeverCoversTheLabels) {
  // The dipole from the side: its lobes cross the axis letters and the dB labels.
  const std::string bytes = example("dipole.out");
  const std::vector<FrameText> texts = {
      {1, 14, "NEC2 POST-PROCESSOR - Vertical Spherical Projection", 7},
      {2, 40, "Z", 2},
      {15, 67, "Y", 2},
      {15, 40, "X", 2},
      {15, 62, "-3", 2},
      {15, 59, "-6", 2},
      {15, 54, "-12", 2},
      {15, 47, "-24", 2},
      {29, 2, "Pattern relative to: 2.13 dBi", 7},
      {29, 50, "Viewpoint: theta=90.0", 7},
      {28, 66, "phi=0.0", 7},
  };
  const Picture picture = pictureOf(bytes, 1, Projection::Vertical, 0);
  const Picture dialogue = dialoguePictureOf(bytes, Projection::Vertical, 37, 0);
  int crossedInDialogue = 0;
  for (const FrameText& text : texts) {
    EXPECT_TRUE(cellsShow(picture, text)) << text.text;
    crossedInDialogue += cellsShow(dialogue, text) ? 0 : 1;
  }
  EXPECT_GE(crossedInDialogue, 3);  // the dialogue's pattern does cross them
}

TEST(CommandLinePictureRules, TheFrequencyIsCaptionedWhenTheListingHasSeveralTables) {
  Drawing several;
  pictureOf(example("yagi5.out"), 2, Projection::Vertical, 0, std::nullopt, &several);
  const std::vector<std::string> texts = textsOf(several);
  const std::string caption = "Frequency: 14.100 MHz";
  EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end());
  for (const DrawnItem& item : several.items) {
    if (const auto* text = std::get_if<DrawnText>(&item); text && text->text == caption) {
      EXPECT_EQ(text->row, 28);
      EXPECT_EQ(text->column, 2);
      EXPECT_EQ(text->colour, 7);
    }
  }
  Drawing one;
  pictureOf(example("dipole.out"), 1, Projection::Vertical, 0, std::nullopt, &one);
  for (const std::string& text : textsOf(one)) EXPECT_EQ(text.find("Frequency"), std::string::npos);
}

// --- Figures and cuts -----------------------------------------------------------------------

TEST(CommandLineRun, TheSummaryOfASweepAsTextAndAsJson) {
  CommandLineRig text(example("yagi5.out"));
  ASSERT_EQ(text({"--summary", kListing}), 0) << text.console.error;
  std::istringstream lines(text.console.out);
  std::string header, line;
  std::getline(lines, header);
  EXPECT_EQ(header.substr(0, 5), "table");
  int count = 0;
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    int table;
    double megahertz;
    std::string grid, records, gain;
    double peak, theta, phi;
    ASSERT_TRUE(columns >> table >> megahertz >> grid >> records >> gain >> peak >> theta >> phi)
        << line;
    ++count;
    EXPECT_EQ(table, count);
    EXPECT_NEAR(megahertz, 13.9 + 0.1 * count, 1e-9);
    EXPECT_EQ(grid, "19x37");
    EXPECT_EQ(gain, "TOTAL");
    EXPECT_EQ(theta, 90);
    EXPECT_EQ(phi, 0);
  }
  EXPECT_EQ(count, 3);

  CommandLineRig json(example("yagi5.out"));
  ASSERT_EQ(json({"--summary", "--json", "--gain", "vertical", kListing}), 0);
  std::istringstream objects(json.console.out);
  count = 0;
  while (std::getline(objects, line)) {
    ++count;
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    EXPECT_NE(line.find("\"table\":" + std::to_string(count) + ","), std::string::npos) << line;
    EXPECT_NE(line.find("\"gain\":\"VERTC\""), std::string::npos) << line;
  }
  EXPECT_EQ(count, 3);
}

// Each table is read from the listing once, into its grid, however many pictures are drawn of
// it: no command reads more of the file than --list, which reads every table once (and counts
// the lines before each heading). The listing is larger than the reader's cache, so that a
// second pass over a table would show.
TEST(CommandLineRun, EachTableIsReadOnce) {
  const std::string bytes = testing::makeListing(ListingShape::fullSphere(2));
  ASSERT_GT(bytes.size(), std::size_t{3} << 19);
  CommandLineRig list(bytes);
  ASSERT_EQ(list({"--list", kListing}), 0) << list.console.error;
  const std::vector<std::vector<std::string_view>> commands = {
      {"-o", "x.png", kListing},
      {"-o", "x.svg", kListing},
      {"-o", "x.gif", kListing},
      {"--cut", "azimuth", "-o", "x.png", kListing},
      {"--horizontal", "-o", "x.png", kListing},
      {"--summary", kListing},
  };
  for (const std::vector<std::string_view>& arguments : commands) {
    SCOPED_TRACE(::testing::Message() << arguments[0] << " " << arguments[1]);
    CommandLineRig run(bytes);
    ASSERT_EQ(run(arguments), 0) << run.console.error;
    EXPECT_LE(run.files.bytesRead, list.files.bytesRead + bytes.size() / 100);
  }
}

// The figures of each table come from the column --gain names: the records the summary reads as
// it finds each table are those that reading the table again gives.
TEST(CommandLineRun, TheSummaryMeasuresTheGainColumnAsked) {
  ListingShape nulls = ListingShape::fullSphere(15);
  nulls.nullDirections = true;
  const struct {
    const char* word;
    GainColumn column;
  } gains[] = {{"total", GainColumn::Total},
               {"vertical", GainColumn::Vertical},
               {"horizontal", GainColumn::Horizontal}};
  for (const std::string& bytes : {example("yagi5.out"), testing::makeListing(nulls)}) {
    for (const auto& gain : gains) {
      SCOPED_TRACE(gain.word);
      FakeFileSystem files(bytes);
      TextFile file(files);
      file.openPath(kListing);
      PatternTable table(file);
      table.setGainColumn(gain.column);
      // The columns up to the side lobes are the table's; those after them, its block's.
      const auto tableColumns = [](const std::string& line) {
        std::istringstream fields(line);
        std::string field, columns;
        for (int k = 0; k < 19 && fields >> field; ++k) columns += field + " ";
        return columns;
      };
      std::vector<std::string> expected{tableColumns(summaryHeader())};
      for (const ListedTable& listed : listTables(file, table)) {
        expected.push_back(tableColumns(summaryLine(
            summaryEntryOf(listed.number, listed.frequencyAsFloat(),
                           gridOf(table, listed, listed.thetaCount), listed.gainName))));
      }
      CommandLineRig run(bytes);
      ASSERT_EQ(run({"--summary", "--gain", gain.word, kListing}), 0) << run.console.error;
      std::vector<std::string> printed;
      std::istringstream lines(run.console.out);
      for (std::string line; std::getline(lines, line);) printed.push_back(tableColumns(line));
      EXPECT_EQ(printed, expected);
    }
  }
}

// The picture of a cut: the table's grid drawn as that cut, of the column read, relative to the
// total gain's peak.
Picture cutPictureOf(const std::string& bytes, CutKind kind, std::optional<float> angle,
                     GainColumn column = GainColumn::Total) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.openPath(kListing);
  PatternTable table(file);
  table.setGainColumn(column);
  const std::vector<ListedTable> tables = listTables(file, table);
  const PatternGrid grid = gridOf(table, tables[0], tables[0].thetaCount);
  testing::ScreenFixture canvas;
  const CutRequest cut{
      kind == CutKind::Azimuth ? CutRequest::Kind::Azimuth : CutRequest::Kind::Elevation, angle};
  TablePicture picture{&tables[0], tables[0].thetaCount, Projection::Vertical, 0, false,
                       cut,        "LISTING.OUT"};
  if (column == GainColumn::Vertical) picture.gain = GainChoice::Vertical;
  if (column == GainColumn::Horizontal) picture.gain = GainChoice::Horizontal;
  drawTablePicture(canvas.screen, grid, picture);
  return canvas.screen.picture();
}

Picture decodedPng(const std::string& png) {
  const std::optional<testing::RgbImage> image = testing::decodePng(png);
  Picture picture;
  if (!image || image->width != 640 || image->height != 480) {
    ADD_FAILURE() << "not a 640 x 480 PNG";
    return picture;
  }
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const auto colour = std::find(kPalette.begin(), kPalette.end(), image->at(x, y));
      picture.set(x, y, static_cast<std::uint8_t>(colour - kPalette.begin()));
    }
  }
  return picture;
}

TEST(CommandLineRun, CutsAreDrawnAsAskedAndSingleCutsWithoutAsking) {
  const std::string yagi = example("yagi5.out");
  const auto fixture = [](const char* name) {
    return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                  "tests/cli/command_line/fixtures" / name);
  };
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string_view> arguments;
    Picture expected;
  };
  const Row rows[] = {
      {"the azimuth cut at the peak",
       yagi,
       {"--cut", "azimuth", "-o", "c.png", kListing},
       cutPictureOf(yagi, CutKind::Azimuth, std::nullopt)},
      {"an elevation cut at phi 90",
       yagi,
       {"--cut=elevation=90", "-o", "c.png", kListing},
       cutPictureOf(yagi, CutKind::Elevation, 90.0f)},
      {"a theta not in the grid takes the nearest row",
       yagi,
       {"--cut", "azimuth=47", "-o", "c.png", kListing},
       cutPictureOf(yagi, CutKind::Azimuth, 47.0f)},
      {"the horizontal gain column",
       yagi,
       {"--cut", "azimuth", "--gain", "horizontal", "-o", "c.png", kListing},
       cutPictureOf(yagi, CutKind::Azimuth, std::nullopt, GainColumn::Horizontal)},
      {"a single azimuth cut, without options",
       fixture("azimuth_cut.out"),
       {"-o", "c.png", kListing},
       cutPictureOf(fixture("azimuth_cut.out"), CutKind::Azimuth, std::nullopt)},
      {"a single elevation cut, without options",
       fixture("elevation_cut.out"),
       {"-o", "c.png", kListing},
       cutPictureOf(fixture("elevation_cut.out"), CutKind::Elevation, std::nullopt)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CommandLineRig run(row.bytes);
    ASSERT_EQ(run(row.arguments), 0) << run.console.error;
    EXPECT_TRUE(decodedPng(run.outputs.files.at("c.png")) == row.expected);
  }
  // Asked for the view from the side, a single cut is drawn as a spherical view.
  CommandLineRig spherical(fixture("azimuth_cut.out"));
  ASSERT_EQ(spherical({"--horizontal", "-o", "c.png", kListing}), 0);
  EXPECT_TRUE(decodedPng(spherical.outputs.files.at("c.png")) ==
              pictureOf(fixture("azimuth_cut.out"), 1, Projection::Horizontal, 0));
  // A table of one record is one direction, no curve: no picture draws a line of it.
  ListingShape direction;
  direction.thetaFirst = 90;
  direction.thetaCount = 1;
  direction.phiCount = 1;
  for (const std::string_view output : {"c.png", "c.svg", "c.gif"}) {
    SCOPED_TRACE(output);
    CommandLineRig single(testing::makeListing(direction));
    EXPECT_EQ(single({"-o", output, kListing}), 1);
    EXPECT_EQ(single.console.error,
              "radview: /WORK/LISTING.OUT: table 1 has a single record, a direction rather than a "
              "curve, and no picture draws a line of it: use --summary\n");
    EXPECT_TRUE(single.outputs.writes.empty());
  }
}

}  // namespace
}  // namespace radview
