// The antenna's sections over whole listings of both engines: the segments' ends against the
// ends the decks gave their wires (after moves, reflections, arcs and helices), the patches, the
// ground of each block and the currents on each segment.
#include "viewer/structure_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/listing_fixture.h"
#include "viewer/listing_sections.h"

namespace radview {
namespace {

struct Read final : ListingSections::Observer {
  void averageGainRead(const FrequencyBlock&, const AverageGain&) override {}
  void blockEnded(const FrequencyBlock& block) override { blocks.push_back(block); }

  std::vector<FrequencyBlock> blocks;
  AntennaStructure structure;
};

// Hands every line to the reader as the table search does, without its line end.
Read readListing(const std::string& listing) {
  Read read;
  ListingSections sections(&read);
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    sections.readLine(static_cast<FilePosition>(start + 1),
                      std::string_view(listing.data() + start, end - start));
    start = end + 1;
  }
  sections.finish();
  read.structure = sections.structure();
  return read;
}

std::filesystem::path fixture(const char* name) {
  return std::filesystem::path(RADVIEW_SOURCE_DIR) / "tests/viewer/structure/fixtures" / name;
}

std::string fixtureText(const char* name) {
  return testing::readWholeFile(fixture(name));
}

// The same listing as a classic engine prints it: headings of spaced dashes, CR LF line ends.
std::string classicStyle(const std::string& listing) {
  const std::regex heading("-{3,} ([A-Z][A-Z ]*[A-Z]) -{3,}");
  std::string text = std::regex_replace(listing, heading, "- - - $1 - - -");
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

void expectNear(const Point3& point, const Point3& expected, double tolerance = 2e-4) {
  EXPECT_NEAR(point.x, expected.x, tolerance);
  EXPECT_NEAR(point.y, expected.y, tolerance);
  EXPECT_NEAR(point.z, expected.z, tolerance);
}

TEST(StructureSections, TheYagiSegmentsRunBetweenTheEndsOfItsWires) {
  const Read read = readListing(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  const AntennaStructure& structure = read.structure;
  ASSERT_EQ(structure.wires.size(), 5u);
  ASSERT_EQ(structure.segments.size(), 105u);
  EXPECT_EQ(wireCountOf(structure), 5);
  // The deck's GW cards: X and half the length of each element.
  const double xs[] = {-4.25, 0, 4.25, 8.5, 12.75};
  const double halves[] = {5.26, 5.03, 4.68, 4.62, 4.56};
  for (std::size_t w = 0; w < 5; ++w) {
    SCOPED_TRACE(w);
    const StructureWire& wire = structure.wires[w];
    EXPECT_EQ(wire.tag, static_cast<std::int32_t>(w + 1));
    EXPECT_EQ(wire.radius, 0.01);
    EXPECT_EQ(wire.segments, 21);
    const StructureSegment& first = structure.segments[wire.firstSegment - 1];
    const StructureSegment& last = structure.segments[wire.lastSegment - 1];
    EXPECT_EQ(first.tag, wire.tag);
    expectNear(first.firstEnd(), {xs[w], -halves[w], 0});
    expectNear(last.secondEnd(), {xs[w], halves[w], 0});
    // Each segment starts where the one before it ends.
    for (std::int32_t s = wire.firstSegment; s < wire.lastSegment; ++s) {
      expectNear(structure.segments[s].firstEnd(), structure.segments[s - 1].secondEnd());
    }
  }
  const std::optional<StructureExtent> extent = extentOf(structure);
  ASSERT_TRUE(extent);
  expectNear(extent->low, {-4.25, -5.26, 0});
  expectNear(extent->high, {12.75, 5.26, 0});
  EXPECT_NEAR(farthestPointOf(structure), std::hypot(12.75, 4.56), 2e-4);
  ASSERT_EQ(read.blocks.size(), 3u);
  for (const FrequencyBlock& block : read.blocks) {
    ASSERT_TRUE(block.ground);
    EXPECT_EQ(block.ground->kind, Ground::Kind::FreeSpace);
    EXPECT_EQ(block.currents.size(), 105u);
  }
}

// What a deck's cards make of its wires, in either engine's style.
TEST(StructureSections, MovesReflectionsArcsHelicesAndPatchesWhereTheDeckPutThem) {
  struct Case {
    const char* name;
    std::size_t segments, patches;
    std::int32_t wires;
    Point3 low, high;
    std::vector<std::pair<std::int32_t, Point3>> firstEnds;  // segment number, its first end
  };
  const Case cases[] = {
      // Turned 90° about Z: the wire runs along -X, from 0.75 to 0.25; its image from -0.75.
      {"moved.out", 10, 0, 2, {-0.75, 0, 0}, {0.75, 0, 0}, {{1, {0.75, 0, 0}}, {6, {-0.75, 0, 0}}}},
      // The arc from +X to +Z, the helix up Z from its start at (0.1, 0, 0), the patch's square
      // of side 0.1 in the YZ plane round (0.5, 0.5, 0.5).
      {"arc_helix.out",
       20,
       1,
       2,
       {-0.1, 0, 0},
       {0.5, 0.55, 0.55},
       {{1, {0.3, 0, 0}}, {9, {0.1, 0, 0}}}},
  };
  for (const Case& test : cases) {
    for (const bool classic : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (classic ? " classic" : " nec2c"));
      const std::string text = fixtureText(test.name);
      const Read read = readListing(classic ? classicStyle(text) : text);
      const AntennaStructure& structure = read.structure;
      ASSERT_EQ(structure.segments.size(), test.segments);
      ASSERT_EQ(structure.patches.size(), test.patches);
      EXPECT_EQ(wireCountOf(structure), test.wires);
      for (const auto& [number, end] : test.firstEnds) {
        expectNear(structure.segments[number - 1].firstEnd(), end, 1e-3);
      }
      const std::optional<StructureExtent> extent = extentOf(structure);
      ASSERT_TRUE(extent);
      expectNear(extent->low, test.low, 1e-3);
      expectNear(extent->high, test.high, 1e-3);
      ASSERT_EQ(read.blocks.size(), 1u);
      EXPECT_EQ(read.blocks[0].currents.size(), test.segments);
    }
  }
  const AntennaStructure patched = readListing(fixtureText("arc_helix.out")).structure;
  EXPECT_EQ(patched.patches[0].area, 0.01);
  EXPECT_EQ(patched.patches[0].normal, (Point3{1, 0, 0}));
  // The arc's and the helix's rows have words in place of the ends.
  ASSERT_EQ(patched.wires.size(), 2u);
  EXPECT_EQ(patched.wires[1].tag, 2);
  EXPECT_EQ(patched.wires[1].firstSegment, 9);
  EXPECT_EQ(patched.wires[1].lastSegment, 20);
}

TEST(StructureSections, TheGroundOfEachBlock) {
  struct Case {
    std::filesystem::path path;
    Ground::Kind kind;
    std::optional<ListedNumber> permittivity, conductivity;
  };
  const Case cases[] = {
      {testing::exampleListing("dipole.out"), Ground::Kind::FreeSpace, {}, {}},
      {testing::exampleListing("vertical.out"), Ground::Kind::Perfect, {}, {}},
      {fixture("finite_ground.out"), Ground::Kind::Finite, ListedNumber{13, 5},
       ListedNumber{0.005, 4}},
  };
  for (const Case& test : cases) {
    for (const bool classic : {false, true}) {
      SCOPED_TRACE(test.path.filename().string() + (classic ? " classic" : " nec2c"));
      const std::string text = testing::readWholeFile(test.path);
      const Read read = readListing(classic ? classicStyle(text) : text);
      ASSERT_EQ(read.blocks.size(), 1u);
      ASSERT_TRUE(read.blocks[0].ground);
      EXPECT_EQ(read.blocks[0].ground->kind, test.kind);
      EXPECT_EQ(read.blocks[0].ground->permittivity, test.permittivity);
      EXPECT_EQ(read.blocks[0].ground->conductivity, test.conductivity);
    }
  }
  // The classic engine's own "=" form.
  FrequencyBlock block;
  EnvironmentReader reader;
  reader.begin(block);
  for (const char* line :
       {"   FINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION",
        "   RELATIVE DIELECTRIC CONST.= 13.000", "   CONDUCTIVITY= 5.000E-03 MHOS/METER",
        "   COMPLEX DIELECTRIC CONSTANT= 1.30000E+01-2.99585E-01"}) {
    EXPECT_TRUE(reader.readLine(line, block));
  }
  EXPECT_EQ(block.ground,
            (Ground{Ground::Kind::Finite, ListedNumber{13, 5}, ListedNumber{0.005, 4}}));
}

TEST(StructureSections, TheHalfWaveDipoleCarriesItsLargestCurrentAtTheFeed) {
  const Read read = readListing(fixtureText("half_wave.out"));
  ASSERT_EQ(read.blocks.size(), 1u);
  const std::vector<SegmentCurrent>& currents = read.blocks[0].currents;
  ASSERT_EQ(currents.size(), 11u);
  const auto largest = std::max_element(
      currents.begin(), currents.end(),
      [](const SegmentCurrent& a, const SegmentCurrent& b) { return a.magnitude < b.magnitude; });
  EXPECT_EQ(largest->segment, 6);
  EXPECT_EQ(read.blocks[0].sources.at(0).segment, 6);
  EXPECT_LT(currents.front().magnitude, currents[1].magnitude);
  EXPECT_EQ(currents.back().tag, 1);
}

TEST(StructureSections, AListingWithoutThemHasNoStructure) {
  const Read read = readListing(fixtureText("no_structure.out"));
  EXPECT_TRUE(read.structure.empty());
  EXPECT_EQ(wireCountOf(read.structure), 0);
  EXPECT_FALSE(extentOf(read.structure));
  ASSERT_EQ(read.blocks.size(), 1u);
  EXPECT_EQ(read.blocks[0].currents.size(), 11u);
}

TEST(StructureSections, AClassicEnginesListing) {
  const std::optional<std::filesystem::path> path = testing::sharedListing("dip-4n.4out");
  if (!path) GTEST_SKIP() << "no shared listings";
  const Read read = readListing(testing::readWholeFile(*path));
  ASSERT_EQ(read.structure.wires.size(), 1u);
  ASSERT_EQ(read.structure.segments.size(), 21u);
  expectNear(read.structure.segments.front().firstEnd(), {-0.06246, 0, 0}, 1e-4);
  expectNear(read.structure.segments.back().secondEnd(), {0.06246, 0, 0}, 1e-4);
  ASSERT_EQ(read.blocks.size(), 1u);
  EXPECT_EQ(read.blocks[0].ground, Ground{});
  ASSERT_EQ(read.blocks[0].currents.size(), 21u);
  EXPECT_EQ(read.blocks[0].currents[10].magnitude, 1.6593e-02);
}

// Lines that look like rows but are not.
TEST(StructureSections, RowsOfEachTableAndLinesThatAreNone) {
  EXPECT_TRUE(
      wireOfRow("     1    -4.25000   -5.26000    0.00000   -4.25000    5.26000    "
                "0.00000    0.01000    21     1    21    1"));
  // A move card's echo: its last numbers are no segment range.
  EXPECT_FALSE(
      wireOfRow("     0     0    0.00000    0.00000   90.00000    1.00000    1.00000 "
                "   1.00000    1.00000"));
  EXPECT_FALSE(wireOfRow("     TOTAL SEGMENTS USED: 105   SEGMENTS IN A SYMMETRIC CELL: 105"));
  EXPECT_FALSE(
      wireOfRow("     1P    0.50000    0.50000    0.50000    0.00000    0.00000    0.01000"));
  const std::string segment =
      "     7   -4.2500   -2.0038    0.0000    0.5010    0.0000   90.0000    0.0100     6     7    "
      " "
      "8     1";
  EXPECT_TRUE(segmentOfRow(segment));
  // Its own number in the connection data must be its number.
  EXPECT_FALSE(
      segmentOfRow("     7   -4.2500   -2.0038    0.0000    0.5010    0.0000   90.0000 "
                   "   0.0100     6     8     8     1"));
  EXPECT_FALSE(segmentOfRow(segment + "  9"));
  // A source row under CURRENTS AND LOCATION has one number too many.
  EXPECT_FALSE(
      currentOfRow("     1    11 1.00000E+00 0.00000E+00 1.67036E-03 1.65090E-02 "
                   "9.99999E+00-5.99592E+01 1.67036E-03 1.65090E-02 8.35179E-04"));
  const std::optional<SegmentCurrent> current = currentOfRow(
      "     9    1  -0.0238   0.0000   0.0000  0.01190   1.6332E-03-9.0351E-03  9.1815E-03   "
      "-79.754");
  ASSERT_TRUE(current);
  EXPECT_EQ(*current, (SegmentCurrent{9, 1, 9.1815E-03, -79.754}));
}

}  // namespace
}  // namespace radview
