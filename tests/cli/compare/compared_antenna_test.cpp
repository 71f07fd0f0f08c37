// The antenna in a comparison's spherical view: the first listing's, drawn as its single picture
// draws it in the same view, with the currents of the first pattern's table; on a comparison's
// cut, and for a first listing without a structure, the single picture's message instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/compared_patterns.h"
#include "cli/compared_picture.h"
#include "cli/compared_run.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "raster/drawing.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/screen_fixture.h"

namespace radview {
namespace {

// Each drawing is recorded as an ordered list of lines, circles and texts, so that the antenna can
// be judged by itself: the same arguments are drawn with and without the antenna options, and the
// items that only the first drawing holds are taken as the antenna. One test demands that a
// comparison's antenna items equal, item for item, those of the first listing's single picture.
// The other demands that the items are absent exactly when a message is expected. Command lines
// are parsed by the real parser, while the listings and the console output live in fakes owned by
// a per-case fixture.
const std::string kYagi5 = "/WORK/yagi5.out";
const std::string kYagi3 = "/WORK/yagi3.out";
const std::string kElevationCut = "/WORK/elevation_cut.out";
const std::string kNoStructure = "/WORK/no_structure.out";

// The path must be relative to the source tree: joining an absolute path with / would discard the
// root in front of it.
std::string source(const std::filesystem::path& path) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) / path);
}

// Returns a value, so a fatal ASSERT cannot be used here. A usage error is recorded as a failure
// and the caller goes on with a default command line.
CommandLine parsed(std::vector<std::string_view> arguments) {
  const ParsedCommandLine result = parseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&result)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<CommandLine>(result);
}

// The console's error text accumulates over all drawings made with one Rig, so a test that draws
// several times has to clear it or expect the sum.
struct Rig {
  Rig() {
    files.addFile(kYagi5, testing::readWholeFile(testing::exampleListing("yagi5.out")));
    files.addFile(kYagi3, testing::readWholeFile(testing::exampleListing("yagi3.out")));
    files.addFile(kElevationCut, source("tests/cli/command_line/fixtures/elevation_cut.out"));
    files.addFile(kNoStructure, source("tests/viewer/structure/fixtures/no_structure.out"));
  }

  // What the comparison draws for --output.
  Drawing compared(std::vector<std::string_view> arguments) {
    ComparedListings listings(parsed(arguments), files, console);
    const Result<> prepared = listings.prepare();
    EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error().message);
    // The recorder is given the address of the local drawing and is detached again before that
    // drawing is returned. When preparation fails nothing is drawn, and the result is an empty
    // list beside the recorded failure.
    testing::ScreenFixture canvas;
    Drawing drawing;
    canvas.screen.recordDrawing(&drawing);
    if (prepared) drawComparedPicture(canvas.screen, listings, firstComparedView(listings));
    canvas.screen.recordDrawing(nullptr);
    return drawing;
  }

  // What the single picture of the first table --table names draws.
  Drawing single(std::vector<std::string_view> arguments) {
    TextFile file(files);
    CommandLineRun run(parsed(arguments), file, console);
    const Result<> prepared = run.prepare();
    EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error().message);
    testing::ScreenFixture canvas;
    Drawing drawing;
    if (!prepared) return drawing;
    // firstTable() is used as an index into tables(), not as the number --table gives.
    const ListedTable& listed = run.tables()[run.firstTable()];
    const PatternGrid grid = run.gridOf(listed);
    canvas.screen.recordDrawing(&drawing);
    drawTablePicture(canvas.screen, grid, run.pictureOf(listed, grid));
    canvas.screen.recordDrawing(nullptr);
    return drawing;
  }

  testing::FakeFileSystem files;
  testing::FakeConsoleStreams console;
};

// The kinds are compared first, so each std::get on the second item matches the kind found in the
// first. Whatever is neither a line nor a circle is taken to be text; a further kind would make
// std::get throw.
bool same(const DrawnItem& a, const DrawnItem& b) {
  if (a.index() != b.index()) return false;
  if (const auto* line = std::get_if<DrawnLine>(&a)) {
    const auto& other = std::get<DrawnLine>(b);
    return line->from == other.from && line->to == other.to && line->colour == other.colour;
  }
  if (const auto* circle = std::get_if<DrawnCircle>(&a)) {
    const auto& other = std::get<DrawnCircle>(b);
    return circle->centre == other.centre && circle->radius == other.radius &&
           circle->colour == other.colour;
  }
  const auto& text = std::get<DrawnText>(a);
  const auto& other = std::get<DrawnText>(b);
  return text.row == other.row && text.column == other.column && text.text == other.text &&
         text.colour == other.colour;
}

// Order counts: the same items drawn in another sequence are not the same drawing.
bool same(const std::vector<DrawnItem>& a, const std::vector<DrawnItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!same(a[k], b[k])) return false;
  }
  return true;
}

// What `with` draws that `without` does not: the items between their common start and their
// common end.
std::vector<DrawnItem> added(const Drawing& with, const Drawing& without) {
  // With items r c w1 w2 t against r c t, the common start is 2 and the common end 1, which leaves
  // w1 w2. Items that only `without` holds are not reported.
  const std::vector<DrawnItem>& a = with.items;
  const std::vector<DrawnItem>& b = without.items;
  std::size_t start = 0;
  while (start < a.size() && start < b.size() && same(a[start], b[start])) ++start;
  std::size_t end = 0;
  // The end may not reach back into the common start. For x x x against x x the start is 2, so the
  // end stays 0 and one x is returned; without the bound the two would overlap and the returned
  // range would be reversed.
  while (end < a.size() - start && end < b.size() - start &&
         same(a[a.size() - 1 - end], b[b.size() - 1 - end])) {
    ++end;
  }
  return {a.begin() + static_cast<std::ptrdiff_t>(start),
          a.end() - static_cast<std::ptrdiff_t>(end)};
}

// Inserts `option` in front of the arguments.
std::vector<std::string_view> with(std::string_view option, std::vector<std::string_view> rest) {
  // The list was taken by value, so the case's own arguments stay unchanged for its next drawing.
  rest.insert(rest.begin(), option);
  return rest;
}

TEST(ComparedAntenna, TheSphericalViewDrawsTheFirstListingsAntennaAsItsSinglePictureDoes) {
  struct Case {
    std::vector<std::string_view> compared;
    std::vector<std::string_view> single;
  };
  // Each pair shares the options that set the view, and the single picture names only the first
  // listing or first table. The last pair gives --rings and --gain to the comparison alone:
  // neither may alter the antenna.
  const Case cases[] = {
      {{"--horizontal", kYagi5, kYagi3}, {"--horizontal", kYagi5}},
      {{"--azimuth", "30", "--tilt", "60", kYagi3, kYagi5},
       {"--azimuth", "30", "--tilt", "60", kYagi3}},
      {{"--structure-size", "0.8", "--vertical", kYagi5, kYagi3},
       {"--structure-size", "0.8", "--vertical", kYagi5}},
      // A sweep: the antenna of every pattern, coloured by the first pattern's currents.
      {{"--horizontal", "--currents", "--table", "2,3", kYagi5},
       {"--horizontal", "--currents", "--table", "2", kYagi5}},
      {{"--rings", "arrl", "--currents", "--gain", "total,vertical", kYagi5},
       {"--currents", kYagi5}},
  };
  for (const Case& one : cases) {
    // Reads two arguments, so every case needs at least two in its comparison.
    SCOPED_TRACE(std::string(one.compared[0]) + " " + std::string(one.compared[1]));
    Rig rig;
    // --currents draws the antenna without --structure.
    const bool currents = std::find(one.compared.begin(), one.compared.end(),
                                    std::string_view("--currents")) != one.compared.end();
    const auto drawn = [&](std::vector<std::string_view> arguments) {
      return currents ? arguments : with("--structure", arguments);
    };
    // Strips only what concerns the antenna, so the view stays the same in both drawings. The
    // size's value is removed by its text, so no other option in these cases may use 0.8.
    const auto plain = [&](std::vector<std::string_view> arguments) {
      std::erase(arguments, std::string_view("--currents"));
      std::erase(arguments, std::string_view("--structure-size"));
      std::erase(arguments, std::string_view("0.8"));
      return arguments;
    };
    const std::vector<DrawnItem> compared =
        added(rig.compared(drawn(one.compared)), rig.compared(plain(one.compared)));
    const std::vector<DrawnItem> single =
        added(rig.single(drawn(one.single)), rig.single(plain(one.single)));
    // Guards the comparison that follows: two empty lists would be equal as well.
    EXPECT_GT(single.size(), 20u);
    EXPECT_TRUE(same(compared, single)) << compared.size() << " against " << single.size();
    EXPECT_EQ(rig.console.error, "");
  }
}

TEST(ComparedAntenna, ACutOrAFirstListingWithoutAStructureDrawsNoAntennaAndSaysWhy) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{kElevationCut, kYagi5},
       "radview: /WORK/elevation_cut.out: table 1 holds a single cut and is drawn as that cut: "
       "the antenna is drawn in the spherical views only (use --vertical --azimuth 270)\n"},
      {{kNoStructure, kYagi5},
       "radview: /WORK/no_structure.out: the listing has no antenna structure (no SEGMENTATION "
       "DATA): the pattern is drawn alone\n"},
      // Only the first listing's antenna is drawn, so only it is warned about.
      {{kYagi5, kNoStructure}, ""},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(std::string(one.arguments.front()));
    Rig rig;
    // The error text is not cleared after this drawing, so the first check below also fails if the
    // comparison without antenna options reports anything.
    const Drawing without = rig.compared(one.arguments);
    for (const char* option : {"--structure", "--currents"}) {
      const Drawing drawn = rig.compared(with(option, one.arguments));
      EXPECT_EQ(rig.console.error, one.error);
      // Without this the --currents round would find the --structure round's message in front of
      // its own.
      rig.console.error.clear();
      // Drawn exactly when nothing is said.
      EXPECT_EQ(added(drawn, without).empty(), !one.error.empty());
    }
  }
}

}  // namespace
}  // namespace radview
