// Several patterns on one picture: the yagi sweep's tables on one cut against each drawn alone,
// two listings on the rings of one reference, co- and cross-polarisation of a rolled Yagi, a
// hostile file name in the legend, and the list and summary of several listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/compared_patterns.h"
#include "cli/compared_picture.h"
#include "cli/compared_run.h"
#include "cli/compared_view.h"
#include "cli/diagnostics.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "console/text_screen.h"
#include "raster/key_press.h"
#include "raster/offscreen_display.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/listing_fixture.h"
#include "viewer/compared_cuts.h"

namespace radview {
namespace {

const std::string kYagi = "/WORK/yagi5.out";
const std::string kDipole = "/WORK/dipole.out";
const std::string kRolled = "/WORK/tilted_yagi.out";

std::string fixture(const std::string& name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests" / "cli" /
                                "command_line" / "fixtures" / name);
}

struct Rig {
  Rig() {
    files.addFile(kYagi, testing::readWholeFile(testing::exampleListing("yagi5.out")));
    files.addFile(kDipole, testing::readWholeFile(testing::exampleListing("dipole.out")));
    files.addFile(kRolled, fixture("tilted_yagi.out"));
  }

  CommandLine parsed(std::vector<std::string_view> arguments) {
    const ParsedCommandLine result = parseCommandLine(arguments);
    if (const auto* error = std::get_if<UsageError>(&result)) {
      ADD_FAILURE() << error->message;
      return {};
    }
    return std::get<CommandLine>(result);
  }

  // The picture of the command line's patterns, as --output draws it.
  Picture picture(std::vector<std::string_view> arguments) {
    ComparedListings listings(parsed(arguments), files, console);
    const Result<> prepared = listings.prepare();
    EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error().message);
    TextScreen text;
    OffscreenDisplay display;
    Screen screen{text, display};
    drawComparedPicture(screen, listings, firstComparedView(listings));
    return screen.picture();
  }

  // What the command line writes to its --output, and its exit status.
  int write(std::vector<std::string_view> arguments) {
    ComparedListings listings(parsed(arguments), files, console);
    const Diagnostics diagnostics(console);
    if (const Result<> prepared = listings.prepare(); !prepared) {
      return diagnostics.statusOf(prepared);
    }
    return diagnostics.statusOf(writeComparedOutput(listings, outputs));
  }

  int listEach(std::vector<std::string_view> arguments) {
    return listEachListing(parsed(arguments), files, console, Diagnostics(console));
  }

  testing::FakeFileSystem files;
  testing::FakeConsoleStreams console;
  testing::FakeOutputFiles outputs;
};

// Pixels outside the captions' rows (the first three and the last three) and the legend's block:
// where the curves and the rings lie.
bool inPlot(int x, int y) {
  const int row = y / 16 + 1;
  const int column = x / 8 + 1;
  if (row <= 3 || row >= 28) return false;
  return !(row >= kLegendRow && row < kLegendRow + static_cast<int>(kMostPatterns) &&
           column < kLegendColumn + static_cast<int>(kLegendRoom));
}

bool isPatternColour(std::uint8_t colour) {
  return std::find(std::begin(kPatternColours), std::end(kPatternColours), colour) !=
         std::end(kPatternColours);
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The sweep on one cut: each pattern's pixels are its own cut's, drawn alone on the same
// reference, and each cut drawn alone shows in the sweep in its colour or under a later one.
TEST(Comparison, TheSweepOnOneCutIsEachTableDrawnAloneOnItsReference) {
  Rig rig;
  const Picture sweep = rig.picture({"--table", "all", "--cut", "azimuth", kYagi});
  // The highest peak of the three, 9.95 dBi, and the first table's peak row, theta 90.
  for (int table = 1; table <= 3; ++table) {
    SCOPED_TRACE(table);
    const std::string number = std::to_string(table);
    const Picture alone =
        rig.picture({"--table", number, "--cut", "azimuth=90", "--ref", "9.95", kYagi});
    const std::uint8_t colour = kPatternColours[table - 1];
    std::size_t inColour = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (!inPlot(x, y)) continue;
        const bool alonesCurve = alone.at(x, y) == kPatternColours[0];
        if (sweep.at(x, y) == colour) {
          ++inColour;
          EXPECT_TRUE(alonesCurve) << x << "," << y;
        }
        if (alonesCurve) {
          bool drawnLater = false;
          for (int later = table; later < 3; ++later) {
            drawnLater = drawnLater || sweep.at(x, y) == kPatternColours[later];
          }
          EXPECT_TRUE(sweep.at(x, y) == colour || drawnLater) << x << "," << y;
        }
      }
    }
    EXPECT_GT(inColour, 100u);
  }
}

// The cut's angle is said to be the first pattern's peak's only when there are several.
TEST(Comparison, TheCutAngleNamesWhosePeakItIs) {
  Rig rig;
  ASSERT_EQ(rig.write({"--ref", "10", "--cut", "azimuth", "-o", "/WORK/one.svg", kYagi}), 0);
  ASSERT_EQ(rig.write({"--table", "1-2", "--cut", "azimuth", "-o", "/WORK/two.svg", kYagi}), 0);
  const std::string& one = rig.outputs.files.at("/WORK/one.svg");
  const std::string& two = rig.outputs.files.at("/WORK/two.svg");
  EXPECT_NE(one.find("(the pattern"), std::string::npos);
  EXPECT_EQ(one.find("(the first pattern"), std::string::npos);
  EXPECT_NE(two.find("(the first pattern"), std::string::npos);
}

TEST(Comparison, TheLegendNamesEachTablesFrequency) {
  Rig rig;
  ASSERT_EQ(rig.write({"--table", "all", "--cut", "azimuth", "-o", "/WORK/sweep.svg", kYagi}), 0);
  const std::string& svg = rig.outputs.files.at("/WORK/sweep.svg");
  for (const char* legend :
       {"yagi5.out t1 14 MHz", "yagi5.out t2 14.1 MHz", "yagi5.out t3 14.2 MHz"}) {
    EXPECT_NE(svg.find(legend), std::string::npos) << legend;
  }
}

// Two listings whose peaks differ by 7.5 dB, on the rings of one reference: everything but the
// curves, the legend and the captions is each picture drawn alone on that reference.
TEST(Comparison, ListingsOnOneReferenceShareEachSinglePicturesRings) {
  Rig rig;
  const Picture both = rig.picture({"--ref", "12", "--cut", "azimuth", kYagi, kDipole});
  for (const std::string& listing : {kYagi, kDipole}) {
    SCOPED_TRACE(listing);
    const Picture alone = rig.picture({"--ref", "12", "--cut", "azimuth=90", listing});
    std::size_t compared = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (!inPlot(x, y) || isPatternColour(both.at(x, y)) || isPatternColour(alone.at(x, y))) {
          continue;
        }
        ++compared;
        EXPECT_EQ(both.at(x, y), alone.at(x, y)) << x << "," << y;
      }
    }
    EXPECT_GT(compared, 100000u);
  }
}

// A reference below the peak: the curve runs beyond the outer ring, never past 240 pixels, and
// the caption says so.
TEST(Comparison, APatternAboveTheReferenceIsDrawnBeyondTheOuterRing) {
  Rig rig;
  const Picture picture = rig.picture({"--ref", "5", "--cut", "azimuth", kYagi});
  double farthest = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (picture.at(x, y) == kPatternColours[0] && inPlot(x, y)) {
        farthest = std::max(farthest, std::hypot(x - 320.0, y - 240.0));
      }
    }
  }
  EXPECT_GT(farthest, 205);
  EXPECT_LE(farthest, 241.5);  // 240, and the line's pixels
  ASSERT_EQ(rig.write({"--ref", "5", "--cut", "azimuth", "-o", "/WORK/above.svg", kYagi}), 0);
  const std::string& svg = rig.outputs.files.at("/WORK/above.svg");
  EXPECT_NE(svg.find("Outer ring: 5.00 dBi (sqrt)"), std::string::npos);
  EXPECT_NE(svg.find("above it: beyond the outer ring"), std::string::npos);
  ASSERT_EQ(rig.write({"--ref", "12", "--cut", "azimuth", "-o", "/WORK/below.svg", kYagi}), 0);
  EXPECT_EQ(rig.outputs.files.at("/WORK/below.svg").find("beyond the outer ring"),
            std::string::npos);
}

// The rolled Yagi's co-polar column is HORIZ, which holds the peak; its cross-polar curve lies
// inside the co-polar one, and the caption's discrimination is the two columns' difference at
// the peak's record, read here from the listing's text.
TEST(Comparison, CoAndCrossOfAHorizontalYagi) {
  Rig rig;
  ComparedListings listings(rig.parsed({"--gain", "co,cross", "--cut", "azimuth", kRolled}),
                            rig.files, rig.console);
  ASSERT_TRUE(listings.prepare());
  ASSERT_EQ(listings.patterns().size(), 2u);
  EXPECT_EQ(listings.patterns()[0].gainName, "HORIZ");
  EXPECT_EQ(listings.patterns()[1].gainName, "VERTC");
  const PolarCut co = makeCut(listings.patterns()[0].grid, CutKind::Azimuth, 90);
  const PolarCut cross = makeCut(listings.patterns()[1].grid, CutKind::Azimuth, 90);
  ASSERT_EQ(co.points.size(), cross.points.size());
  // Inside it wherever the co-polar pattern is within 20 dB of its peak: the roll's vertical
  // field outlasts the horizontal one only in the nulls off the elements' ends.
  const float coPeak = listings.patterns()[0].grid.peak()->gain;
  std::size_t inside = 0;
  for (std::size_t k = 0; k < co.points.size(); ++k) {
    EXPECT_EQ(co.points[k].angle, cross.points[k].angle);
    if (co.points[k].gain < coPeak - 20) continue;
    ++inside;
    EXPECT_LT(cross.points[k].gain, co.points[k].gain) << co.points[k].angle;
  }
  EXPECT_GT(inside, co.points.size() / 2);
  // The record of the largest TOTAL: VERTC, HORIZ and TOTAL are its third to fifth fields.
  std::istringstream text(fixture("tilted_yagi.out"));
  std::string line;
  double best = -1e9, vertical = 0, horizontal = 0;
  while (std::getline(text, line)) {
    double theta, phi, v, h, total;
    char rest[8];
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %7s", &theta, &phi, &v, &h, &total, rest) ==
            6 &&
        total > best) {
      best = total;
      vertical = v;
      horizontal = h;
    }
  }
  ASSERT_TRUE(listings.crossPolarDiscrimination().has_value());
  EXPECT_NEAR(*listings.crossPolarDiscrimination(), horizontal - vertical, 1e-4);
  ASSERT_EQ(rig.write({"--gain", "co,cross", "--cut", "azimuth", "-o", "/WORK/xp.svg", kRolled}),
            0);
  EXPECT_NE(rig.outputs.files.at("/WORK/xp.svg")
                .find("Cross-pol. discr.: " + format("%.2f", horizontal - vertical) + " dB"),
            std::string::npos);
}

// The example Yagi's elements are horizontal: on its horizon the vertical column has no signal,
// inside everything, and the discrimination is the two columns' difference at the peak.
TEST(Comparison, TheHorizontalYagisCrossPolarCurveLiesInsideItsCoPolarOne) {
  Rig rig;
  ComparedListings listings(rig.parsed({"--gain", "co,cross", "--cut", "azimuth", kYagi}),
                            rig.files, rig.console);
  ASSERT_TRUE(listings.prepare());
  ASSERT_EQ(listings.patterns().size(), 2u);
  EXPECT_EQ(listings.patterns()[0].gainName, "HORIZ");
  const PolarCut co = makeCut(listings.patterns()[0].grid, CutKind::Azimuth, 90);
  const PolarCut cross = makeCut(listings.patterns()[1].grid, CutKind::Azimuth, 90);
  ASSERT_EQ(co.points.size(), cross.points.size());
  // Below it everywhere, but along the elements, where neither has any signal.
  for (std::size_t k = 0; k < co.points.size(); ++k) {
    EXPECT_TRUE(cross.points[k].gain < co.points[k].gain ||
                (isNoSignal(cross.points[k].gain) && isNoSignal(co.points[k].gain)))
        << co.points[k].angle;
  }
  // The peak record (theta 90, phi 0): HORIZ 9.69, VERTC -999.99.
  ASSERT_TRUE(listings.crossPolarDiscrimination().has_value());
  EXPECT_NEAR(*listings.crossPolarDiscrimination(), 9.69 + 999.99, 1e-3);
}

// A name of quotes, markup, a control byte, a byte that is not UTF-8 and more than the legend
// has room for: escaped in SVG, replaced, and shortened from the left.
TEST(Comparison, AHostileFileNameIsShownSafely) {
  Rig rig;
  const std::string hostile = "/WORK/a-very-long-name-that-cannot-fit-<&\"'\x01\xff";
  rig.files.addFile(hostile, testing::readWholeFile(testing::exampleListing("yagi5.out")));
  ASSERT_EQ(rig.write({"--cut", "azimuth", "-o", "/WORK/name.svg", hostile, kYagi}), 0);
  const std::string& svg = rig.outputs.files.at("/WORK/name.svg");
  EXPECT_NE(svg.find(">...it-&lt;&amp;&quot;&apos;?? t1 14 MHz<"), std::string::npos);
  EXPECT_EQ(svg.find("a-very-long"), std::string::npos);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
  EXPECT_EQ(svg.find('\xff'), std::string::npos);
}

// A listing without the first table --table names fails the picture, as for one table.
TEST(Comparison, AListingWithoutTheTablesNamedIsAFailure) {
  Rig rig;
  EXPECT_EQ(rig.write({"--table", "2-3", "-o", "/WORK/none.png", kYagi, kDipole}), 1);
  EXPECT_EQ(rig.console.error,
            "radview: /WORK/dipole.out: no table 2: the listing has 1 pattern table\n");
  EXPECT_TRUE(rig.outputs.files.empty());
}

// Page Down and Page Up in the window: each pattern a table on or back in its own listing, one
// at its listing's last or first table staying.
TEST(Comparison, EachPatternStepsThroughItsOwnListing) {
  Rig rig;
  ComparedListings stepped(rig.parsed({"--table", "1-2", "--cut", "azimuth", kYagi, kDipole}),
                           rig.files, rig.console);
  ASSERT_TRUE(stepped.prepare());
  const auto tables = [&] {
    std::vector<std::pair<std::string, int>> shown;
    for (const ComparedPattern& pattern : stepped.patterns()) {
      shown.emplace_back(pattern.file, pattern.table);
    }
    return shown;
  };
  using Shown = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(tables(), (Shown{{kYagi, 1}, {kYagi, 2}, {kDipole, 1}}));
  ASSERT_TRUE(stepped.stepTables(1));
  EXPECT_EQ(tables(), (Shown{{kYagi, 2}, {kYagi, 3}, {kDipole, 1}}));
  ASSERT_TRUE(stepped.stepTables(1));
  EXPECT_EQ(tables(), (Shown{{kYagi, 3}, {kYagi, 3}, {kDipole, 1}}));
  ASSERT_TRUE(stepped.stepTables(-1));
  EXPECT_EQ(tables(), (Shown{{kYagi, 2}, {kYagi, 2}, {kDipole, 1}}));
}

// The window of a comparison, driven by keys pressed into it.
struct ComparedWindow {
  Result<EndKind> run(ComparedListings& listings, testing::FakeOutputFiles& outputs) {
    return runComparedView(listings, screen, keyboard, status, outputs);
  }

  testing::FakeTerminal terminal;
  testing::FakeDisplay display;
  testing::FakeClock clock;
  TextScreen text;
  Screen screen{text, display};
  Keyboard keyboard{
      text, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  StatusLine status{terminal};
};

// A listing that cannot be read when Page Down pages to its next tables ends the window with
// the listing's failure, not as if q had been typed.
TEST(Comparison, ATableThatCannotBeReadAfterPageDownIsAFailure) {
  Rig rig;
  ComparedListings listings(rig.parsed({"--table", "1-2", "--cut", "azimuth", kYagi, kDipole}),
                            rig.files, rig.console);
  ASSERT_TRUE(listings.prepare());
  rig.files.readFailure = ErrorCode::DeviceIoError;
  ComparedWindow window;
  window.display.pressKey(extendedKey(scan::kPageDown));
  window.display.pressKey(plainKey('q'));
  const Result<EndKind> ended = window.run(listings, rig.outputs);
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error().status, kExitFailure);
  EXPECT_NE(ended.error().message.find("yagi5.out"), std::string::npos) << ended.error().message;
  EXPECT_EQ(window.display.presentCount, 1);
}

// In the window w draws the first listing's antenna inside the patterns; d, the depth cue that
// a comparison does not draw, does nothing and is not among the keys ? lists.
TEST(Comparison, TheWindowsAntennaKeyAndNoDepthCue) {
  Rig rig;
  const Picture patterns = rig.picture({"--table", "1-2", kYagi});
  ComparedListings listings(rig.parsed({"--table", "1-2", kYagi}), rig.files, rig.console);
  ASSERT_TRUE(listings.prepare());
  ComparedWindow window;
  for (const char key : {'d', 'w', '?', 'q'}) window.display.pressKey(plainKey(key));
  const Result<EndKind> ended = window.run(listings, rig.outputs);
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, EndKind::Normal);
  EXPECT_EQ(window.display.presentCount, 2);  // the patterns, then with the antenna
  ASSERT_TRUE(window.display.shown);
  EXPECT_FALSE(*window.display.shown == patterns);
  EXPECT_NE(window.status.text().find("w antenna"), std::string::npos) << window.status.text();
  EXPECT_EQ(window.status.text().find("d depth"), std::string::npos) << window.status.text();
}

// What the picture raises, a theta no sine takes, is the listing's failure, and no file.
TEST(Comparison, WhatThePictureRaisesIsAFailure) {
  Rig rig;
  std::string yagi = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  const std::size_t record = yagi.find("   90.00      0.00 ");
  ASSERT_NE(record, std::string::npos);
  yagi.replace(record, 19, "   1.E+30     0.00 ");
  rig.files.addFile("/WORK/huge.out", yagi);
  EXPECT_EQ(rig.write({"--ref", "3", "-o", "/WORK/huge.png", "/WORK/huge.out"}), 1);
  EXPECT_EQ(rig.console.error, "radview: /WORK/huge.out: Illegal function call\n");
  EXPECT_TRUE(rig.outputs.files.empty());
}

TEST(Comparison, TheOutputIsRefusedWhenItIsAnyListing) {
  Rig rig;
  const std::string picture = "/WORK/listing.png";
  rig.files.addFile(picture, testing::readWholeFile(testing::exampleListing("dipole.out")));
  EXPECT_EQ(rig.write({"-o", picture, kYagi, picture}), 1);
  EXPECT_EQ(rig.console.error, "radview: " + picture + ": is the listing being read\n");
  EXPECT_TRUE(rig.outputs.files.empty());
}

TEST(Comparison, MoreThanEightPatternsAreRefusedButASweepIsChosenEvenly) {
  Rig rig;
  // Four copies of the yagi sweep: one listing of twelve tables.
  const std::string yagi = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  rig.files.addFile("/WORK/twelve.out", yagi + yagi + yagi + yagi);
  ComparedListings sweep(rig.parsed({"--table", "all", "--cut", "azimuth", "/WORK/twelve.out"}),
                         rig.files, rig.console);
  ASSERT_TRUE(sweep.prepare());
  std::vector<int> tables;
  for (const ComparedPattern& pattern : sweep.patterns()) tables.push_back(pattern.table);
  EXPECT_EQ(tables, (std::vector<int>{1, 3, 4, 6, 7, 9, 10, 12}));
  EXPECT_EQ(rig.console.error,
            "radview: /WORK/twelve.out: 12 tables: 8 evenly spaced of them are drawn, the tables "
            "1, 3, 4, 6, 7, 9, 10, 12\n");
  rig.console.error.clear();
  EXPECT_EQ(rig.write({"--table", "1-3", "--gain", "total,vertical", "-o", "/WORK/x.png", kYagi,
                       "/WORK/twelve.out"}),
            2);
  EXPECT_EQ(rig.console.error,
            "radview: 12 patterns on one picture: at most 8\n"
            "Try 'radview --help' for more information.\n");
}

TEST(Comparison, SeveralListingsListAndSumUpWithAFileColumn) {
  Rig rig;
  ASSERT_EQ(rig.listEach({"--list", kYagi, kDipole}), 0);
  std::istringstream lines(rig.console.out);
  std::vector<std::string> list;
  for (std::string line; std::getline(lines, line);) list.push_back(line);
  ASSERT_EQ(list.size(), 5u);
  // The names' column as wide as the longest, two blanks before the listing's columns.
  EXPECT_TRUE(list[0].starts_with("file              table  freq_mhz")) << list[0];
  EXPECT_TRUE(list[1].starts_with("/WORK/yagi5.out       1   14.0000")) << list[1];
  EXPECT_TRUE(list[4].starts_with("/WORK/dipole.out      1  300.0000")) << list[4];

  rig.console.out.clear();
  // The dipole has no table 2: reported, after the yagi's line.
  EXPECT_EQ(rig.listEach({"--summary", "--json", "--table", "2", kYagi, kDipole}), 1);
  EXPECT_TRUE(rig.console.out.starts_with("{\"file\":\"/WORK/yagi5.out\",\"table\":2,"));
  EXPECT_EQ(std::count(rig.console.out.begin(), rig.console.out.end(), '\n'), 1);
  EXPECT_EQ(rig.console.error,
            "radview: /WORK/dipole.out: no table 2: the listing has 1 pattern table\n");

  rig.console.out.clear();
  ASSERT_EQ(rig.listEach({"--summary", "--json", "--table", "1", kYagi, kDipole}), 0);
  EXPECT_NE(rig.console.out.find("\n{\"file\":\"/WORK/dipole.out\",\"table\":1,"),
            std::string::npos);

  rig.console.out.clear();
  ASSERT_EQ(rig.listEach({"--summary", "--csv", kYagi, kDipole}), 0);
  EXPECT_TRUE(rig.console.out.starts_with("file,table,freq_mhz,")) << rig.console.out;
  EXPECT_NE(rig.console.out.find("\n/WORK/dipole.out,1,300.0000,"), std::string::npos);
}

// One listing keeps the documented form whatever --table names.
TEST(Comparison, OneListingHasNoFileColumn) {
  Rig rig;
  ASSERT_EQ(rig.listEach({"--list", "--table", "1,3", kYagi}), 0);
  std::istringstream lines(rig.console.out);
  std::vector<std::string> list;
  for (std::string line; std::getline(lines, line);) list.push_back(line);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].starts_with("table  freq_mhz"));
  EXPECT_TRUE(list[1].starts_with("    1   14.0000"));
  EXPECT_TRUE(list[2].starts_with("    3   14.2000"));
}

// Each column --gain names is summed up in turn, under one header.
TEST(Comparison, TheSummaryOfSeveralColumnsGivesEach) {
  Rig rig;
  ASSERT_EQ(rig.listEach({"--summary", "--gain", "total,horizontal", kRolled}), 0);
  std::istringstream lines(rig.console.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].starts_with("table")) << rows[0];
  EXPECT_NE(rows[1].find(" TOTAL      8.35 "), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(" HORIZ      8.22 "), std::string::npos) << rows[2];
}

// --compare: each table's differences from the first measured, the first listing's.
TEST(Comparison, TheSummaryComparesEachTableWithTheFirst) {
  Rig rig;
  ASSERT_EQ(rig.listEach({"--summary", "--compare", "--json", kYagi, kDipole}), 0);
  std::istringstream lines(rig.console.out);
  std::vector<std::string> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(line);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_TRUE(objects[0].ends_with(
      ",\"compare\":{\"peak_db\":0.00,\"front_to_back_db\":0.00,\"beamwidth_azimuth_deg\":0.0,"
      "\"beamwidth_elevation_deg\":0.0}}"))
      << objects[0];
  // 9.95 - 9.69 dBi, and the dipole's 2.13 - 9.69; its azimuth beamwidth is absent.
  EXPECT_NE(objects[2].find("\"compare\":{\"peak_db\":0.26,"), std::string::npos) << objects[2];
  EXPECT_NE(objects[3].find("\"compare\":{\"peak_db\":-7.56,"), std::string::npos) << objects[3];
  EXPECT_NE(objects[3].find("\"beamwidth_azimuth_deg\":null"), std::string::npos) << objects[3];

  rig.console.out.clear();
  ASSERT_EQ(rig.listEach({"--summary", "--compare", kYagi}), 0);
  std::istringstream text(rig.console.out);
  std::string header, first, second;
  std::getline(text, header);
  std::getline(text, first);
  std::getline(text, second);
  EXPECT_TRUE(header.ends_with("  d_peak_db   d_fb_db  d_bw_az  d_bw_el")) << header;
  EXPECT_TRUE(second.ends_with("       0.12      3.35     -0.6     -1.5")) << second;
}

TEST(Comparison, TheSqrtScaleAloneIsTheSinglePicture) {
  Rig rig;
  EXPECT_FALSE(rig.parsed({"--rings", "sqrt", "-o", "a.png", kYagi}).onRingScale());
  EXPECT_TRUE(rig.parsed({"--rings", "arrl", "-o", "a.png", kYagi}).onRingScale());
  EXPECT_TRUE(rig.parsed({"--ref", "3", "-o", "a.png", kYagi}).onRingScale());
  EXPECT_TRUE(rig.parsed({"--table", "2-3", "-o", "a.png", kYagi}).onRingScale());
  EXPECT_FALSE(rig.parsed({"--table", "2", "-o", "a.png", kYagi}).onRingScale());
}

}  // namespace
}  // namespace radview
