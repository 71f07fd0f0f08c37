// The tracers over a table's grid in memory draw, pixel for pixel, what they draw over the same
// table read from the listing (located by the command line's rules, as the grid is read), and
// end with the same error at the same step: every view kind and rule, theta counts that fit the
// table and ones that do not, a last group cut short, and a record no projection takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/picture_png.h"
#include "tests/support/screen_fixture.h"
#include "viewer/pattern_grid.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/record_cursor.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::ListingShape;

// A view as the command line asks for it: from above with its rules, or from a viewpoint.
struct View {
  const char* name;
  bool fromAbove = false;
  HorizontalRules above{};
  ViewPoint point{};
  SideViewRules side{};
};

// What a trace leaves: the picture, and the code of the error that ended it, or 0.
struct Traced {
  Picture picture;
  int error = 0;
};

template <class Trace>
Traced tracedOnto(Trace trace) {
  testing::ScreenFixture fixture;
  fixture.screen.clear();
  fixture.screen.setMode();
  Traced traced;
  try {
    trace(fixture.screen);
  } catch (const RuntimeError& error) {
    traced.error = error.code();
  }
  traced.picture = fixture.screen.picture();
  return traced;
}

// The listing's first table, located by the command line's rules, with its largest gain and
// its records in a grid of `thetaCount`.
struct OpenTable {
  OpenTable(const std::string& bytes, std::int32_t thetaCount) : files(bytes), file(files) {
    file.openPath(FakeFileSystem::kListingPath);
    table.setRules(TableRules::CommandLine);
    extent = table.locatePatternTable().value_or(TableExtent{});
    peak = table.countsOnTheWay().value_or(TableCounts{}).largestGain;
    ListingRecords records(table, extent);
    std::vector<GridRecord> read;
    for (RecordStart at = records.first(); records.has(at);) {
      const PatternRecord record = records.read(at, at);
      read.push_back({record.theta, record.phi, record.totalGain});
    }
    grid.emplace(std::move(read), thetaCount);
  }

  FakeFileSystem files;
  TextFile file;
  PatternTable table{file};
  TableExtent extent;
  float peak = 0;
  std::optional<PatternGrid> grid;
};

// Returns the code of the error that ended the walks, or 0.
int expectSameTraces(const std::string& name, const std::string& bytes, std::int32_t thetaCount,
                     const View& view) {
  SCOPED_TRACE(::testing::Message() << name << ", theta count " << thetaCount << ": " << view.name);
  OpenTable open(bytes, thetaCount);
  EXPECT_GT(open.grid->recordCount(), 0);
  const std::int32_t span = thetaCount - 1;
  const Traced fromFile = tracedOnto([&](Screen& screen) {
    open.file.seek(open.extent.firstRecord);
    const TraceTarget target{open.table, screen};
    if (view.fromAbove) {
      traceHorizontal(target, open.extent, span, open.peak, view.above);
    } else {
      traceFromViewPoint(target, open.extent, span, open.peak, view.point, view.side);
    }
  });
  const Traced fromGrid = tracedOnto([&](Screen& screen) {
    const GridTarget target{*open.grid, screen};
    if (view.fromAbove) {
      traceHorizontal(target, open.peak, view.above);
    } else {
      traceFromViewPoint(target, open.peak, view.point, view.side);
    }
  });
  EXPECT_EQ(fromGrid.error, fromFile.error);
  if (fromGrid.picture != fromFile.picture) {
    const std::string stem = name + "-" + std::to_string(thetaCount);
    testing::writePicturePng(fromFile.picture, testing::failurePicturePath(stem + "-file.png"));
    testing::writePicturePng(fromGrid.picture, testing::failurePicturePath(stem + "-grid.png"));
    ADD_FAILURE() << "the pictures differ; see " << stem << "-*.png";
  }
  return fromFile.error;
}

std::vector<View> everyView() {
  SideViewRules mesh;
  mesh.parallels = true;
  SideViewRules closedMesh = mesh;
  closedMesh.closeRings = true;
  SideViewRules depth;
  depth.depthCue = true;
  SideViewRules depthMesh = closedMesh;
  depthMesh.depthCue = true;
  // So few segments in front fit the buffer that a second walk draws the rest.
  SideViewRules shortBuffer = depthMesh;
  shortBuffer.frontBuffer = 16;
  return {
      {.name = "from above, the dialogue's rows", .fromAbove = true},
      {.name = "from above, every row", .fromAbove = true, .above = {.everyThetaRow = true}},
      {.name = "from above, rings closed",
       .fromAbove = true,
       .above = {.everyThetaRow = true, .closeRings = true}},
      {.name = "the side view", .point = {0, 90}},
      {.name = "the side view at 35", .point = {35, 90}},
      {.name = "from theta 60", .point = {35, 60}},
      {.name = "from straight above", .point = {200, 0}},
      {.name = "from straight below", .point = {10, 180}},
      {.name = "the mesh", .point = {35, 60}, .side = mesh},
      {.name = "the mesh, rings closed", .point = {35, 90}, .side = closedMesh},
      {.name = "the depth cue", .point = {300, 120}, .side = depth},
      {.name = "the depth cue on the mesh", .point = {35, 60}, .side = depthMesh},
      {.name = "the depth cue, a short buffer", .point = {35, 60}, .side = shortBuffer},
  };
}

TEST(GridWalk, EveryViewOfTheGridIsThatOfTheListing) {
  ListingShape tenDegrees = ListingShape::fullSphere(10);
  tenDegrees.nullDirections = true;
  ListingShape nec2c = ListingShape::fullSphere(15);
  nec2c.lineEnding = testing::LineEnding::Lf;
  nec2c.heading = testing::HeadingStyle::Nec2c;
  nec2c.phiCount = 24;  // 0 … 345: the rows close round the circle
  // The last group cut after its first seven records.
  testing::ListingLayout layout;
  std::string shortLast = testing::makeListing(ListingShape::fullSphere(10), &layout);
  const std::size_t closing = layout.tableEnd - 1 - 2;
  std::size_t from = closing;
  for (int k = 0; k < 13; ++k) from = shortLast.rfind("\r\n", from - 1);
  shortLast.erase(from + 2, closing - (from + 2));
  struct Listing {
    const char* name;
    std::string bytes;
    std::vector<std::int32_t> thetaCounts;
  };
  const Listing listings[] = {
      // The table's own count, counts that do not divide it, one, and more than the table.
      {"grid10", testing::makeListing(tenDegrees), {19, 7, 1, 40, 2000}},
      {"nec2c15", testing::makeListing(nec2c), {13, 12, 1}},
      {"grid10-short", shortLast, {19, 6}},
      {"yagi5", testing::readWholeFile(testing::exampleListing("yagi5.out")), {37, 36}},
  };
  for (const Listing& listing : listings) {
    for (const std::int32_t count : listing.thetaCounts) {
      for (const View& view : everyView())
        expectSameTraces(listing.name, listing.bytes, count, view);
    }
  }
}

// A theta no sine takes (beyond 2^31 radians) ends both walks at the step that projects it.
TEST(GridWalk, AnAngleNoProjectionTakesEndsBothWalksAtTheSameStep) {
  testing::ListingLayout layout;
  const std::string listing = testing::makeListing(ListingShape::fullSphere(10), &layout);
  for (const std::size_t record :
       {std::size_t{7}, std::size_t{19 * 20}, std::size_t{19 * 36 + 3}}) {
    std::string bytes = listing;
    std::size_t at = layout.firstRecord - 1;
    for (std::size_t k = 0; k < record; ++k) at = bytes.find("\r\n", at) + 2;
    bytes.replace(at, 8, "  4E+11 ");
    for (const View& view : everyView()) {
      EXPECT_EQ(expectSameTraces("record " + std::to_string(record), bytes, 19, view),
                static_cast<int>(ErrorCode::IllegalFunctionCall));
    }
  }
}

}  // namespace
}  // namespace radview
