// The antenna in the command line's pictures, checked against the decks: the Yagi's five wires
// from above where its GW cards put them, scaled so that the farthest end lies at a third of the
// outer circle; a moved and reflected dipole and an arc where their segments are; the ground of
// a perfect and of a finite ground on the horizon; the currents of a half-wave dipole; a listing
// without a structure; the antenna alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/antenna_views.h"
#include "cli/command_line.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "raster/drawing.h"
#include "raster/screen.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/gif_decoder.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/screen_fixture.h"
#include "viewer/antenna_picture.h"

namespace radview {
namespace {

std::string structureFixture(const char* name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                "tests/viewer/structure/fixtures" / name);
}

std::string sectionsFixture(const char* name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                "tests/viewer/sections/fixtures" / name);
}

std::string cutFixture(const char* name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                "tests/cli/command_line/fixtures" / name);
}

std::string example(const char* name) {
  return testing::readWholeFile(testing::exampleListing(name));
}

struct Drawn {
  Drawing drawing;
  Picture picture;
  std::string error;  // what the run wrote on standard error

  std::vector<DrawnLine> linesIn(std::uint8_t colour) const {
    std::vector<DrawnLine> lines;
    for (const DrawnItem& item : drawing.items) {
      if (const auto* line = std::get_if<DrawnLine>(&item); line && line->colour == colour) {
        lines.push_back(*line);
      }
    }
    return lines;
  }
  std::string texts() const {
    std::string all;
    for (const DrawnItem& item : drawing.items) {
      if (const auto* text = std::get_if<DrawnText>(&item)) all += text->text + "\n";
    }
    return all;
  }
};

// The picture of the first table as the command line draws it for a file.
Drawn draw(const std::string& bytes, std::vector<std::string_view> options) {
  options.push_back("-o");
  options.push_back("x.png");
  options.push_back("/WORK/LISTING.OUT");
  const ParsedCommandLine parsed = parseCommandLine(options);
  const CommandLine* line = std::get_if<CommandLine>(&parsed);
  EXPECT_TRUE(line != nullptr);
  testing::FakeFileSystem files(bytes);
  testing::FakeConsoleStreams console;
  TextFile file(files);
  CommandLineRun run(*line, file, console);
  const Result<> prepared = run.prepare();
  EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error().message);
  testing::ScreenFixture canvas;
  Drawn drawn;
  canvas.screen.recordDrawing(&drawn.drawing);
  if (run.tables().empty()) {
    // The antenna alone of a listing without pattern tables.
    drawAntennaAlone(canvas.screen, run.blockPictureOf(run.firstTable()));
  } else {
    const ListedTable& listed = run.tables()[run.firstTable()];
    const PatternGrid grid = run.gridOf(listed);
    drawTablePicture(canvas.screen, grid, run.pictureOf(listed, grid));
  }
  canvas.screen.recordDrawing(nullptr);
  drawn.picture = canvas.screen.picture();
  drawn.error = console.error;
  return drawn;
}

double distance(IntPoint p, double x, double y) {
  return std::hypot(p.x - x, p.y - y);
}

TEST(AntennaPicture, TheYagiFromAboveHasItsFiveWiresAcrossTheBoom) {
  const Drawn drawn = draw(example("yagi5.out"), {"--horizontal", "--structure"});
  EXPECT_EQ(drawn.error, "");
  // The deck's elements: X and half the length; the farthest end, (12.75, ±4.56), lies at a
  // third of the outer circle's 200 pixels.
  const double xs[] = {-4.25, 0, 4.25, 8.5, 12.75};
  const double halves[] = {5.26, 5.03, 4.68, 4.62, 4.56};
  const double scale = 200.0 / 3 / std::hypot(12.75, 4.56);
  const std::vector<DrawnLine> lines = drawn.linesIn(palette::kAntenna);
  ASSERT_EQ(lines.size(), 105u);
  for (std::size_t w = 0; w < 5; ++w) {
    SCOPED_TRACE(w);
    const double x = 320 + xs[w] * scale;
    int count = 0;
    double top = 480, bottom = 0;
    for (const DrawnLine& line : lines) {
      if (std::abs(line.from.x - x) > 1 || std::abs(line.to.x - x) > 1) continue;
      ++count;
      top = std::min({top, double(line.from.y), double(line.to.y)});
      bottom = std::max({bottom, double(line.from.y), double(line.to.y)});
    }
    // Across the boom, from -Y (down on the screen) to +Y.
    EXPECT_EQ(count, 21);
    EXPECT_NEAR(top, 240 - halves[w] * scale, 1);
    EXPECT_NEAR(bottom, 240 + halves[w] * scale, 1);
  }
  // The driven element's fed segment, 32, at the middle of the second wire.
  const std::vector<DrawnLine> feed = drawn.linesIn(palette::kFeed);
  ASSERT_EQ(feed.size(), 4u);
  for (const DrawnLine& line : feed) EXPECT_LE(distance(line.from, 320, 240), 5);
  // Free space: no ground.
  EXPECT_TRUE(drawn.linesIn(palette::kGround).empty());
}

TEST(AntennaPicture, TheSizeDrawsTheAntennaWithItsFarthestPointThere) {
  for (const char* size : {"0.05", "0.5", "1"}) {
    SCOPED_TRACE(size);
    const std::vector<DrawnLine> lines =
        draw(example("yagi5.out"), {"--horizontal", "--structure-size", size})
            .linesIn(palette::kAntenna);
    ASSERT_EQ(lines.size(), 105u);
    // The last segment's far end, (12.75, 4.56), the farthest from the origin.
    const double radius = 200 * std::stod(size);
    EXPECT_NEAR(distance(lines.back().to, 320, 240), radius, 1);
    for (const DrawnLine& line : lines) EXPECT_LE(distance(line.to, 320, 240), radius + 1);
  }
}

// The antenna turns with the side view (each frame of a .gif is drawn so): from +X the Yagi's
// elements lie across the picture on the horizon, from +Y they are seen end on, each a point
// where its X puts it (+X to the left).
TEST(AntennaPicture, TheAntennaTurnsWithTheView) {
  const double scale = 200.0 / 3 / std::hypot(12.75, 4.56);
  const std::vector<DrawnLine> front =
      draw(example("yagi5.out"), {"--structure"}).linesIn(palette::kAntenna);
  ASSERT_EQ(front.size(), 105u);
  for (const DrawnLine& line : front) EXPECT_EQ(line.from.y, 240);
  EXPECT_NEAR(front.front().from.x, 320 - 5.26 * scale, 1);
  const std::vector<DrawnLine> side =
      draw(example("yagi5.out"), {"--structure", "--azimuth", "90"}).linesIn(palette::kAntenna);
  ASSERT_EQ(side.size(), 105u);
  const double xs[] = {-4.25, 0, 4.25, 8.5, 12.75};
  for (std::size_t w = 0; w < 5; ++w) {
    for (std::size_t k = 21 * w; k < 21 * (w + 1); ++k) {
      EXPECT_NEAR(side[k].from.x, 320 - xs[w] * scale, 1) << k;
      EXPECT_NEAR(side[k].to.x, 320 - xs[w] * scale, 1) << k;
    }
  }
}

// Each frame of a .gif is drawn so: the Yagi's elements across the picture at azimuth 0, end
// on at 90, in frame 18.
TEST(AntennaPicture, TheAntennaTurnsInTheFramesOfAGif) {
  CommandLineRig run(example("yagi5.out"));
  ASSERT_EQ(run({"--structure", "-o", "turn.gif", kListing}), 0) << run.console.error;
  const testing::DecodedGif gif = testing::decodeGif(run.outputs.files.at("turn.gif"));
  ASSERT_EQ(gif.frames.size(), 72u);
  const double scale = 200.0 / 3 / std::hypot(12.75, 4.56);
  const auto at = [&](std::size_t frame, double x) {
    return gif.frames[frame].canvas[240 * 640 + static_cast<std::size_t>(std::lround(x))];
  };
  // Between the reflector and the driven element, seen from +X: on the elements, which run
  // along Y; seen from +Y: between two of them.
  EXPECT_EQ(at(0, 320 + 2 * scale), palette::kAntenna);
  EXPECT_NE(at(18, 320 + 2 * scale), palette::kAntenna);
  EXPECT_EQ(at(18, 320 + 4.25 * scale), palette::kAntenna);
}

TEST(AntennaPicture, AMovedAndReflectedDipoleAndAnArcWhereTheirSegmentsAre) {
  {
    // Turned to lie along X from 0.25 to 0.75 m, and its image from -0.75 to -0.25 m: the
    // farthest ends at the outer circle.
    const Drawn drawn = draw(structureFixture("moved.out"),
                             {"--horizontal", "--structure", "--structure-size", "1"});
    const std::vector<DrawnLine> lines = drawn.linesIn(palette::kAntenna);
    ASSERT_EQ(lines.size(), 10u);
    int right = 0, left = 0;
    for (const DrawnLine& line : lines) {
      EXPECT_EQ(line.from.y, 240);
      EXPECT_EQ(line.to.y, 240);
      const int low = std::min(line.from.x, line.to.x), high = std::max(line.from.x, line.to.x);
      if (low >= 320 + 200 / 3 - 1 && high <= 520) ++right;
      if (high <= 320 - 200 / 3 + 1 && low >= 120) ++left;
    }
    EXPECT_EQ(right, 5);
    EXPECT_EQ(left, 5);
  }
  {
    // Seen from -Y (+X right, Z up): the arc's ends all 0.3 m from the origin, from +X round to
    // +Z; the farthest point, a corner of the patch, 0.9 m away, at the outer circle.
    const Drawn drawn = draw(structureFixture("arc_helix.out"),
                             {"--structure", "--structure-size", "1", "--azimuth", "270"});
    const double scale = 200 / std::sqrt(0.5 * 0.5 + 0.55 * 0.55 + 0.55 * 0.55);
    const std::vector<DrawnLine> lines = drawn.linesIn(palette::kAntenna);
    // 8 arc segments, 12 of the helix, 4 sides of the patch.
    ASSERT_EQ(lines.size(), 24u);
    for (std::size_t k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(distance(lines[k].from, 320, 240), 0.3 * scale, 1.5);
      EXPECT_NEAR(distance(lines[k].to, 320, 240), 0.3 * scale, 1.5);
    }
    EXPECT_NEAR(distance(lines[0].from, 320 + 0.3 * scale, 240), 0, 1.5);
    EXPECT_NEAR(distance(lines[7].to, 320, 240 - 0.3 * scale), 0, 1.5);
    // The helix up Z, 0.3 m long, its turns 0.1 m either side of the axis.
    for (std::size_t k = 8; k < 20; ++k) {
      EXPECT_NEAR(std::abs(lines[k].from.x - 320), 0.1 * scale, 1.5);
      EXPECT_LE(lines[k].from.y, 240);
      EXPECT_GE(lines[k].to.y, std::lround(240 - 0.3 * scale) - 1);
    }
  }
}

TEST(AntennaPicture, TheGroundOnThePatternsHorizon) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t chords;  // of the ring's 72
  };
  const Case cases[] = {
      {"perfect", example("vertical.out"), 72},
      {"finite, dashed", structureFixture("finite_ground.out"), 36},
      {"free space", example("dipole.out"), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Seen from the side, edge on: the horizon's diameter.
    const std::vector<DrawnLine> side = draw(test.bytes, {"--structure"}).linesIn(palette::kGround);
    ASSERT_EQ(side.size(), test.chords);
    for (const DrawnLine& line : side) {
      EXPECT_NEAR(line.from.y, 240, 1);
      EXPECT_GE(line.from.x, 120);
      EXPECT_LE(line.from.x, 520);
    }
    // From above, the outer circle.
    for (const DrawnLine& line :
         draw(test.bytes, {"--structure", "--horizontal"}).linesIn(palette::kGround)) {
      EXPECT_NEAR(distance(line.from, 320, 240), 200, 1);
    }
  }
}

TEST(AntennaPicture, TheHalfWaveDipolesCurrentIsLargestAtTheFeed) {
  const Drawn drawn = draw(structureFixture("half_wave.out"), {"--currents"});
  EXPECT_EQ(drawn.error, "");
  // Along Z, seen from the side: segment by segment from the bottom, in the ramp's colours.
  std::vector<int> steps;
  for (const DrawnItem& item : drawn.drawing.items) {
    const auto* line = std::get_if<DrawnLine>(&item);
    if (line == nullptr || line->from.x != 320 || line->to.x != 320) continue;
    const auto* step = std::find(std::begin(kCurrentRamp), std::end(kCurrentRamp), line->colour);
    if (step != std::end(kCurrentRamp)) steps.push_back(static_cast<int>(step - kCurrentRamp));
  }
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps[5], 4);  // the fed segment: the largest
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 0);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_LE(steps[k], steps[k + 1]);
    EXPECT_GE(steps[10 - k - 1], steps[10 - k]);
  }
  EXPECT_NE(drawn.texts().find("Current\n80-100%\n"), std::string::npos) << drawn.texts();

  // A listing that prints no currents: the antenna in its own colour, no legend.
  std::string bytes = structureFixture("half_wave.out");
  const std::size_t from = bytes.find("CURRENTS AND LOCATION");
  const std::size_t to = bytes.find("POWER BUDGET");
  ASSERT_LT(from, to);
  bytes.erase(bytes.rfind('\n', from) + 1, bytes.rfind('\n', to) - bytes.rfind('\n', from));
  const Drawn plain = draw(bytes, {"--currents"});
  EXPECT_EQ(plain.linesIn(palette::kAntenna).size(), 11u);
  EXPECT_EQ(plain.texts().find("Current"), std::string::npos);
}

TEST(AntennaPicture, AListingWithoutAStructureSaysSoAndDrawsThePatternAlone) {
  const std::string bytes = structureFixture("no_structure.out");
  const Drawn with = draw(bytes, {"--structure", "--currents"});
  EXPECT_EQ(with.error,
            "radview: /WORK/LISTING.OUT: the listing has no antenna structure (no SEGMENTATION "
            "DATA): the pattern is drawn alone\n");
  const Drawn without = draw(bytes, {});
  EXPECT_EQ(without.error, "");
  EXPECT_TRUE(with.picture == without.picture);
}

TEST(AntennaPicture, TheAntennaAloneInFourViewsWithItsLengths) {
  const Drawn drawn = draw(example("yagi5.out"), {"--structure-only", "--azimuth", "30"});
  EXPECT_EQ(drawn.linesIn(palette::kAntenna).size(), 4 * 105u);
  const std::string texts = drawn.texts();
  for (const char* text : {"From above (+X right, +Y up)", "From the front (from +X, +Y right)",
                           "From the side (from -Y, +X right)", "Viewpoint: theta=90.0 phi=30.0",
                           "Length along X 17.000 m, Y 10.520 m, Z 0.000 m"}) {
    EXPECT_NE(texts.find(text), std::string::npos) << text << "\n" << texts;
  }
  // From the side, the five wires seen end on lie along X, the boom.
  const Drawn spanish = draw(example("yagi5.out"), {"--structure-only", "--lang", "es"});
  EXPECT_NE(spanish.texts().find("Largo en X 17.000 m, en Y 10.520 m, en Z 0.000 m"),
            std::string::npos);
}

// The dipole swept without a pattern: its antenna alone, one picture per frequency, the same as
// that of the same deck swept with patterns, its currents those of the frequency asked for.
TEST(AntennaPicture, TheAntennaAloneOfAListingWithoutAPatternTable) {
  const std::string sweep = sectionsFixture("dipole_sweep.out");
  const Drawn drawn = draw(sweep, {"--structure-only"});
  EXPECT_EQ(drawn.error, "");
  // Four views of its 11 segments, the fed one marked in each.
  EXPECT_EQ(drawn.linesIn(palette::kAntenna).size(), 4 * 11u);
  EXPECT_EQ(drawn.linesIn(palette::kFeed).size(), 4 * 4u);
  EXPECT_NE(drawn.texts().find("Length along X 0.000 m, Y 10.400 m, Z 0.000 m"), std::string::npos)
      << drawn.texts();
  // The same deck with a pattern table at each frequency (and no currents printed).
  EXPECT_TRUE(drawn.picture ==
              draw(sectionsFixture("dipole_sweep_rp.out"), {"--structure-only"}).picture);

  // In the currents of the last frequency: the largest at the feed, the least at the ends.
  const Drawn last = draw(sweep, {"--structure-only", "--currents", "-n", "21"});
  EXPECT_EQ(last.error, "");
  EXPECT_NE(last.texts().find("Current\n80-100%\n"), std::string::npos) << last.texts();
  std::vector<std::int16_t> colours;
  for (const DrawnItem& item : last.drawing.items) {
    if (const auto* line = std::get_if<DrawnLine>(&item)) colours.push_back(line->colour);
  }
  const auto ramp = [](std::size_t step) { return kCurrentRamp[step]; };
  // The view from above draws first, from -Y to +Y after the dividing lines.
  ASSERT_GE(colours.size(), 2 + 11u);
  EXPECT_EQ(colours[2], ramp(0));
  EXPECT_EQ(colours[2 + 5], ramp(4));
  EXPECT_EQ(colours[2 + 10], ramp(0));

  // To files: PNG and SVG, as drawn.
  for (const char* file : {"a.png", "a.svg"}) {
    CommandLineRig run(sweep);
    EXPECT_EQ(run({"--structure-only", "-o", file, kListing}), 0) << run.console.error;
    EXPECT_EQ(run.console.error, "");
    ASSERT_EQ(run.outputs.files.count(file), 1u);
  }
  CommandLineRig svg(sweep);
  ASSERT_EQ(svg({"--structure-only", "--lang", "es", "-o", "a.svg", kListing}), 0);
  EXPECT_NE(svg.outputs.files.at("a.svg").find("Largo en X 0.000 m, en Y 10.400 m, en Z 0.000 m"),
            std::string::npos);

  // The structure before the first FREQUENCY line alone: one picture, without currents.
  const std::string head = sweep.substr(0, sweep.find("FREQUENCY"));
  const Drawn before = draw(head, {"--structure-only", "--currents"});
  EXPECT_EQ(before.linesIn(palette::kAntenna).size(), 4 * 11u);
  EXPECT_EQ(before.texts().find("Current"), std::string::npos);
}

TEST(AntennaPicture, WithoutAPatternTableTheAntennaAloneFailsWithout) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const std::string sweep = sectionsFixture("dipole_sweep.out");
  const Row rows[] = {
      {"a frequency beyond the sweep",
       sweep,
       {"--structure-only", "-n", "22"},
       "no frequency 22: the listing has 21 frequencies and no pattern table"},
      {"in Spanish",
       sweep,
       {"--structure-only", "-n", "0", "--lang", "es"},
       "no hay frecuencia 0: el listado tiene 21 frecuencias y ninguna tabla de diagrama"},
      {"one frequency",
       sweep.substr(0, sweep.find("FREQUENCY : 1.3100E+01")),
       {"--structure-only", "-n", "2"},
       "no frequency 2: the listing has 1 frequency and no pattern table"},
      {"no structure either",
       "nothing but words\n",
       {"--structure-only"},
       "the listing has no antenna structure (no SEGMENTATION DATA) to draw"},
      {"the pattern asked for", sweep, {"--structure"}, "no radiation pattern table"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* file : {"a.png", "a.svg"}) {
      CommandLineRig run(row.bytes);
      std::vector<std::string_view> arguments = row.arguments;
      for (std::string_view more : {"-o", file, kListing}) arguments.push_back(more);
      EXPECT_EQ(run(arguments), 1);
      EXPECT_EQ(run.console.error, std::string("radview: /WORK/LISTING.OUT: ") + row.error + "\n");
      EXPECT_TRUE(run.outputs.files.empty());
    }
  }
}

// A table of one cut drawn as that cut: the antenna is not drawn in it, which standard error
// says, naming the view that draws it; that view draws it.
TEST(AntennaPicture, ACutSaysTheAntennaIsDrawnInTheSphericalViews) {
  struct Row {
    const char* fixture;
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const Row rows[] = {
      {"azimuth_cut.out",
       {"--structure"},
       "radview: /WORK/LISTING.OUT: table 1 holds a single cut and is drawn as that cut: the "
       "antenna is drawn in the spherical views only (use --horizontal)\n"},
      {"elevation_cut.out",
       {"--currents"},
       "radview: /WORK/LISTING.OUT: table 1 holds a single cut and is drawn as that cut: the "
       "antenna is drawn in the spherical views only (use --vertical --azimuth 270)\n"},
      {"elevation_cut.out",
       {"--structure", "--lang", "es"},
       "radview: /WORK/LISTING.OUT: la tabla 1 tiene un solo corte y se dibuja como ese corte: la "
       "antena se dibuja solo en las vistas esféricas (use --vertical --azimuth 270)\n"},
      {"azimuth_cut.out", {"--structure", "--horizontal"}, ""},
      {"elevation_cut.out", {"--structure", "--vertical", "--azimuth", "270"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.error);
    const std::string bytes = cutFixture(row.fixture);
    const Drawn drawn = draw(bytes, row.arguments);
    EXPECT_EQ(drawn.error, row.error);
    if (*row.error != '\0') {
      // The cut as it is drawn without the antenna.
      std::vector<std::string_view> plain;
      if (row.arguments.size() > 1) plain = {"--lang", "es"};
      EXPECT_TRUE(drawn.picture == draw(bytes, plain).picture);
    } else {
      // The three elements' 63 segments.
      EXPECT_EQ(drawn.linesIn(palette::kAntenna).size(), 63u);
    }
  }
  // The view that draws it in the side view's plane of the cut: the elements seen end on, at
  // their X along the picture's width, +X to the right.
  const std::vector<DrawnLine> side =
      draw(cutFixture("elevation_cut.out"), {"--structure", "--vertical", "--azimuth", "270"})
          .linesIn(palette::kAntenna);
  ASSERT_EQ(side.size(), 63u);
  EXPECT_LT(side.front().from.x, 320);
  EXPECT_GT(side.back().from.x, 320);
}

TEST(AntennaPicture, TheOptionsThatDoNotGoTogether) {
  struct Row {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const Row rows[] = {
      {{"--structure-size", "0.01", "x"}, "--structure-size takes 0.05 to 1, not '0.01'"},
      {{"--structure-size", "big", "x"}, "--structure-size takes 0.05 to 1, not 'big'"},
      {{"--structure-only", "--cut", "azimuth", "x"},
       "--structure-only and --cut do not go together"},
      {{"--structure-only", "--horizontal", "x"},
       "--structure-only and --horizontal do not go together"},
      {{"--structure", "--cut", "azimuth", "x"}, "--structure does not go with --cut"},
      {{"--structure-only", "-o", "a.gif", "x"}, "--structure-only does not go with --output .gif"},
      {{"--currents", "--summary", "x"}, "--currents does not go with --summary"},
  };
  for (const Row& row : rows) {
    const ParsedCommandLine parsed = parseCommandLine(row.arguments);
    const auto* error = std::get_if<UsageError>(&parsed);
    ASSERT_TRUE(error != nullptr) << row.error;
    EXPECT_EQ(error->message, row.error);
  }
}

}  // namespace
}  // namespace radview
