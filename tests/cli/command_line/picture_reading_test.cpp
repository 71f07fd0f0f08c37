// What makes the command line's pictures read right: the axis letters where the axes point, the
// curves of a dense grid thinned and said so, a gain column named and drawn against the total's
// peak, the views that --tilt, --mesh and --depth set, the captions in the user's language, and
// the list as JSON lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/picture.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/gif_decoder.h"
#include "tests/support/indexed_png.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/svg_reader.h"
#include "viewer/plot_frame.h"
#include "viewer/plot_style.h"

namespace radview {
namespace {

using testing::ListingShape;

constexpr double kPi = 3.14159265358979323846;

std::string example(const char* name) {
  return testing::readWholeFile(testing::exampleListing(name));
}

struct Text {
  int row, column;
  std::string text, fill;
};

// The texts of an SVG the run wrote, each at its cell.
std::vector<Text> textsOf(const std::string& svg) {
  const testing::Document document = testing::parseSvg(svg);
  std::vector<Text> texts;
  for (const testing::Element* element : document.all("text")) {
    const int x = std::stoi(element->at("x"));
    const int y = std::stoi(element->at("y"));
    texts.push_back({(y - 12) / 16 + 1, x / 8 + 1, element->text, element->at("fill")});
  }
  return texts;
}

bool hasText(const std::vector<Text>& texts, const std::string& text) {
  for (const Text& t : texts) {
    if (t.text == text) return true;
  }
  return false;
}

// The cell of an axis letter by the rule the manual gives, from the projected end E of the
// axis (pixels, y downwards) and the centre C = (320, 240).
std::pair<int, int> ruleCell(double ex, double ey) {
  const double dx = ex - 320, dy = ey - 240, length = std::hypot(dx, dy);
  if (length < 40) return {15, 40};
  const double ux = dx / length, uy = dy / length;
  const double reach = 206 + 4 * std::fabs(ux) + 8 * std::fabs(uy);
  const double px = 320 + reach * ux, py = 240 + reach * uy;
  return {static_cast<int>(std::floor((py - 0.5) / 16)) + 1,
          static_cast<int>(std::floor((px - 0.5) / 8)) + 1};
}

// The side view on the horizon from azimuth A: the direction phi on the horizon lands at
// x = 320 + 200 sin(phi - A), the zenith at the top of the ring.
std::pair<int, int> horizonCell(double phi, double azimuth) {
  return ruleCell(320 + 200 * std::sin((phi - azimuth) * kPi / 180), 240);
}

TEST(AxisLetters, StandWhereTheAxesPointInTheYagiSweep) {
  const std::string yagi = example("yagi5.out");
  const std::string green = testing::hex(palette::kGreen);
  for (const double azimuth : {0.0, 90.0, 200.0}) {
    SCOPED_TRACE(azimuth);
    CommandLineRig run(yagi);
    const std::string a = std::to_string(static_cast<int>(azimuth));
    ASSERT_EQ(run({"--azimuth", a, "-o", "p.svg", kListing}), 0) << run.console.error;
    const std::vector<Text> texts = textsOf(run.outputs.files.at("p.svg"));
    const auto cellOf = [&](const std::string& letter) -> std::pair<int, int> {
      for (const Text& t : texts) {
        if (t.fill == green && t.text.find(letter) != std::string::npos && t.text.size() <= 3) {
          return {t.row, t.column};
        }
      }
      ADD_FAILURE() << "no letter " << letter;
      return {0, 0};
    };
    EXPECT_EQ(cellOf("X"), horizonCell(0, azimuth));
    EXPECT_EQ(cellOf("Y"), horizonCell(90, azimuth));
    EXPECT_EQ(cellOf("Z"), ruleCell(320, 40));
  }
  // At azimuth 90 the Yagi's +X beam is on the left, and X is written there.
  EXPECT_EQ(horizonCell(0, 90), (std::pair<int, int>{15, 14}));
}

TEST(AxisLetters, FromAboveXToTheRightAndYUp) {
  CommandLineRig run(example("yagi5.out"));
  ASSERT_EQ(run({"--horizontal", "-o", "p.svg", kListing}), 0) << run.console.error;
  const std::vector<Text> texts = textsOf(run.outputs.files.at("p.svg"));
  const std::string green = testing::hex(palette::kGreen);
  std::vector<std::pair<std::string, std::pair<int, int>>> letters;
  for (const Text& t : texts) {
    if (t.fill == green && (t.text == "X" || t.text == "Y" || t.text == "Z")) {
      letters.push_back({t.text, {t.row, t.column}});
    }
  }
  const std::vector<std::pair<std::string, std::pair<int, int>>> expected = {
      {"X", ruleCell(520, 240)}, {"Y", ruleCell(320, 40)}, {"Z", {15, 40}}};
  // Printed twice: before the pattern and again over it.
  ASSERT_EQ(letters.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(letters[k], expected[k]);
}

TEST(CurveStride, TheSmallestThatLeavesFiveDegrees) {
  const struct {
    float step;
    std::int32_t stride;
  } rows[] = {{1, 5},
              {2, 3},
              {2.5f, 2},
              {3, 2},
              {4.995f, 1},
              {5, 1},
              {10, 1},
              {0.5f, 10},
              {0, 1},
              {-5, 1},
              {0.001f, kMostCurveStride}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    EXPECT_EQ(curveStrideOf(row.step), row.stride);
  }
}

// The largest distance of a bright white pixel from the centre: how far the pattern reaches.
double reach(const testing::RgbImage& image) {
  double most = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == kPalette[palette::kBrightWhite]) {
        most = std::max(most, std::hypot(x - 320.0, y - 240.0));
      }
    }
  }
  return most;
}

// The share of the pixels of the ring `db` below the peak that show the ring's colour.
double ringShown(const testing::RgbImage& image, double db) {
  const double radius = referenceCircleRadius(static_cast<float>(db / 40));
  int shown = 0, all = 0;
  for (int k = 0; k < 720; ++k) {
    const double angle = k * kPi / 360;
    const int x = static_cast<int>(std::lround(320 + radius * std::cos(angle)));
    const int y = static_cast<int>(std::lround(240 - radius * std::sin(angle)));
    ++all;
    shown += image.at(x, y) == kPalette[palette::kGreen];
  }
  return static_cast<double>(shown) / all;
}

TEST(DenseGrids, AOneDegreeSphereIsThinnedToOneCurveInFive) {
  const std::string sphere = testing::makeListing(ListingShape::fullSphere(1));
  struct View {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* note;
  };
  const View views[] = {
      {"from the side", {}, "1 in 5 meridians"},
      {"from above", {"--horizontal"}, "1 in 5 parallels"},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    const auto picture = [&](std::vector<std::string_view> extra, const char* output) {
      CommandLineRig run(sphere);
      std::vector<std::string_view> arguments = view.arguments;
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      arguments.insert(arguments.end(), {"-o", output, kListing});
      EXPECT_EQ(run(arguments), 0) << run.console.error;
      return run.outputs.files[output];
    };
    const std::string thinned = picture({}, "p.png");
    EXPECT_EQ(picture({"--every", "5"}, "p.png"), thinned);
    const std::string every = picture({"--every", "1"}, "p.png");
    EXPECT_NE(every, thinned);
    // Said in the caption when thinned, and not when every curve is drawn.
    EXPECT_TRUE(hasText(textsOf(picture({}, "p.svg")), view.note));
    EXPECT_FALSE(hasText(textsOf(picture({"--every", "1"}, "p.svg")), view.note));
    // The -3 and -6 dB rings show through the thinned curves.
    const auto image = testing::decodePng(thinned);
    const auto dense = testing::decodePng(every);
    ASSERT_TRUE(image && dense);
    for (const double db : {3.0, 6.0}) {
      SCOPED_TRACE(db);
      EXPECT_GT(ringShown(*image, db), 0.3);
      EXPECT_GE(ringShown(*image, db), ringShown(*dense, db));
    }
  }
  // A 5-degree grid draws every curve and says nothing.
  CommandLineRig coarse(example("yagi5.out"));
  ASSERT_EQ(coarse({"-o", "p.svg", kListing}), 0);
  EXPECT_FALSE(hasText(textsOf(coarse.outputs.files.at("p.svg")), "1 in 1 meridians"));
}

TEST(GainColumns, TheVerticalPartIsNamedAndDrawnAgainstTheTotal) {
  const std::string yagi = example("yagi5.out");
  const auto run = [&](std::vector<std::string_view> arguments, const char* output) {
    CommandLineRig rig(yagi);
    arguments.insert(arguments.end(), {"-o", output, kListing});
    EXPECT_EQ(rig(arguments), 0) << rig.console.error;
    return rig.outputs.files[output];
  };
  // From azimuth 90, where the beam towards +X lies across the picture.
  const auto total = testing::decodePng(run({"--azimuth", "90"}, "t.png"));
  const auto vertical = testing::decodePng(run({"--azimuth", "90", "--gain", "vertical"}, "v.png"));
  const auto own = testing::decodePng(
      run({"--azimuth", "90", "--gain", "vertical", "--relative-to", "column"}, "o.png"));
  ASSERT_TRUE(total && vertical && own);
  // The yagi's vertical part peaks near -4 dBi, 13.8 dB below the total's 9.69: about
  // 10^(-13.8/40) = 0.45 of the total's reach.
  EXPECT_LT(reach(*vertical), 0.6 * reach(*total));
  EXPECT_GT(reach(*own), 0.95 * reach(*total));
  const std::vector<Text> texts = textsOf(run({"--gain", "vertical"}, "v.svg"));
  EXPECT_TRUE(hasText(texts, "Gain VERTC: peak -4.15 dBi"));
  EXPECT_TRUE(hasText(texts, "Pattern relative to: 9.69 dBi"));
  EXPECT_FALSE(hasText(textsOf(run({}, "t.svg")), "Gain TOTAL: peak 9.69 dBi"));
}

TEST(GainColumns, ACutOfAnotherColumnGoesThroughTheTotalsPeak) {
  // The yagi's total peaks on the horizon towards +X; its vertical part, elsewhere.
  const std::string yagi = example("yagi5.out");
  for (const char* gain : {"total", "vertical", "horizontal"}) {
    SCOPED_TRACE(gain);
    CommandLineRig run(yagi);
    ASSERT_EQ(run({"--cut", "azimuth", "--gain", gain, "-o", "c.svg", kListing}), 0)
        << run.console.error;
    EXPECT_TRUE(hasText(textsOf(run.outputs.files.at("c.svg")), "Cut at theta=90.0"));
  }
}

// The yagi's vertical part vanishes in the plane of its beam: the cut there names no maximum.
TEST(GainColumns, ACutWithoutASignalNamesNoMaximum) {
  CommandLineRig run(example("yagi5.out"));
  ASSERT_EQ(run({"--cut", "elevation", "--gain", "vertical", "-o", "c.svg", kListing}), 0)
      << run.console.error;
  const std::vector<Text> texts = textsOf(run.outputs.files.at("c.svg"));
  EXPECT_TRUE(hasText(texts, "no signal at all"));
  EXPECT_TRUE(hasText(texts, "F/B -"));
  for (const Text& t : texts) EXPECT_EQ(t.text.find("999"), std::string::npos) << t.text;
}

TEST(ScriptedViews, TiltMeshAndDepthReachTheFiles) {
  const std::string yagi = example("yagi5.out");
  const auto written = [&](std::vector<std::string_view> arguments, const char* output) {
    CommandLineRig run(yagi);
    arguments.insert(arguments.end(), {"-o", output, kListing});
    EXPECT_EQ(run(arguments), 0) << run.console.error;
    return run.outputs.files[output];
  };
  const std::string plain = written({}, "p.png");
  EXPECT_EQ(written({"--tilt", "90"}, "p.png"), plain);
  const std::string tilted = written({"--tilt", "60"}, "p.png");
  const std::string mesh = written({"--tilt", "60", "--mesh"}, "p.png");
  const std::string depth = written({"--tilt", "60", "--mesh", "--depth"}, "p.png");
  EXPECT_NE(tilted, plain);
  EXPECT_NE(mesh, tilted);
  EXPECT_NE(depth, mesh);
  EXPECT_TRUE(hasText(textsOf(written({"--tilt", "60"}, "p.svg")), "Viewpoint: theta=60.0"));
  // The GIF turns at the tilt: its first frame is the still picture.
  const testing::DecodedGif gif = testing::decodeGif(written({"--tilt", "60", "--mesh"}, "p.gif"));
  ASSERT_EQ(gif.frames.size(), 72u);
  const auto still = testing::decodePng(mesh);
  ASSERT_TRUE(still);
  int differences = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      differences +=
          kPalette[gif.frames[0].canvas[static_cast<std::size_t>(y * 640 + x)]] != still->at(x, y);
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Captions, InSpanishTheDialoguesWordsAndTheDecimalPoint) {
  CommandLineRig run(example("yagi5.out"));
  ASSERT_EQ(run({"--lang", "es", "--gain", "vertical", "-o", "p.svg", kListing}), 0)
      << run.console.error;
  const std::vector<Text> texts = textsOf(run.outputs.files.at("p.svg"));
  EXPECT_TRUE(hasText(texts, "POST-PROCESADOR DE NEC2 - "));
  EXPECT_TRUE(hasText(texts, "Proyeccion Esferica Vertical"));
  EXPECT_TRUE(hasText(texts, "Diagrama relativo a: 9.69 dBi"));
  EXPECT_TRUE(hasText(texts, "Punto de Vista: theta=90.0"));
  EXPECT_TRUE(hasText(texts, "Ganancia VERTC: max -4.15 dBi"));
  EXPECT_TRUE(hasText(texts, "Frecuencia: 14.000 MHz"));
}

}  // namespace
}  // namespace radview

namespace radview {
namespace {

// --list --json: a JSON line per table, no header, the keys fixed in every language.
TEST(ListAsJson, OneLinePerTableWithoutAHeader) {
  for (const Language language : {Language::English, Language::Spanish}) {
    CommandLineRig run(testing::readWholeFile(testing::exampleListing("yagi5.out")));
    ASSERT_EQ(run({"--list", "--json", "--table", "2", kListing}, language), 0)
        << run.console.error;
    EXPECT_EQ(run.console.out,
              "{\"table\":2,\"frequency_mhz\":14.1000,\"theta_count\":19,\"phi_count\":37,"
              "\"records_beyond_groups\":0,\"records\":703,\"peak_dbi\":9.81,\"line\":1156,"
              "\"resistance_ohm\":43.204,\"reactance_ohm\":0.50988,\"swr\":1.158}\n");
  }
  CommandLineRig all(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  ASSERT_EQ(all({"--list", "--json", kListing}), 0);
  EXPECT_EQ(std::count(all.console.out.begin(), all.console.out.end(), '\n'), 3);
  EXPECT_EQ(all.console.out.front(), '{');
}

}  // namespace
}  // namespace radview
