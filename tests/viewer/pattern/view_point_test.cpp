// The command line's side view from any elevation: the general projection against the side view
// on the horizon and against points worked out by hand, the depth cue's two colours, and the
// parallels of the mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/number_format.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "tests/support/picture_png.h"
#include "tests/support/screen_fixture.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

using testing::listingOf;
using testing::OpenListing;
using testing::ScreenFixture;

struct Traced {
  Picture picture;
  FilePosition end = 0;
};

// The listing's first table traced on a cleared screen by `trace`, with the frame if asked.
template <class Trace>
Traced traced(const std::string& bytes, Trace trace) {
  OpenListing open(bytes);
  ScreenFixture fixture;
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  EXPECT_TRUE(extent.has_value());
  if (!extent) return {};
  const float peak = open.table.findPeakGain(*extent);
  open.file.seek(extent->firstRecord);
  fixture.screen.clear();
  fixture.screen.setMode();
  trace(TraceTarget{open.table, fixture.screen}, *extent, peak);
  return {fixture.screen.picture(), open.file.position()};
}

int differingPixels(const Picture& a, const Picture& b) {
  int n = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) n += a.at(x, y) != b.at(x, y);
  }
  return n;
}

void expectSamePicture(const Picture& got, const Picture& expected, const std::string& name) {
  const int differing = differingPixels(got, expected);
  EXPECT_EQ(differing, 0) << "pixels differ";
  if (differing != 0) {
    testing::writePicturePng(got, testing::failurePicturePath(name + "-got.png"));
    testing::writePicturePng(expected, testing::failurePicturePath(name + "-expected.png"));
  }
}

// --- The horizon: the side view itself -------------------------------------------------------

TEST(ViewPointTrace, OnTheHorizonItIsTheSideViewPixelForPixel) {
  struct Listing {
    std::string name;
    std::string bytes;
    std::int32_t thetaCount;
  };
  testing::ListingShape odd = testing::ListingShape::fullSphere(7.5);
  odd.phiStep = 13;
  odd.phiCount = 29;
  const std::vector<Listing> listings = {
      {"generated 5 degrees", testing::makeListing(testing::ListingShape::fullSphere(5)), 37},
      {"generated 7.5 by 13 degrees", testing::makeListing(odd), odd.thetaCount},
      {"yagi3", testing::readWholeFile(testing::exampleListing("yagi3.out")), 37},
      {"vertical", testing::readWholeFile(testing::exampleListing("vertical.out")), 19},
      {"yagi5", testing::readWholeFile(testing::exampleListing("yagi5.out")), 19},
  };
  for (const Listing& listing : listings) {
    for (const float azimuth : {0.0f, 35.0f, 90.0f, 137.5f, 271.0f, 360.0f}) {
      SCOPED_TRACE(::testing::Message() << listing.name << " from azimuth " << azimuth);
      const std::int32_t span = listing.thetaCount - 1;
      const Traced side =
          traced(listing.bytes, [&](TraceTarget target, const TableExtent& extent, float peak) {
            traceVertical(target, extent, span, peak, azimuth);
          });
      const Traced viewed =
          traced(listing.bytes, [&](TraceTarget target, const TableExtent& extent, float peak) {
            traceFromViewPoint(target, extent, span, peak, ViewPoint{azimuth, 90});
          });
      expectSamePicture(viewed.picture, side.picture, "horizon-" + listing.name);
      EXPECT_EQ(viewed.end, side.end) << "where the walk leaves the file";
    }
  }
}

// The side view's points, and with them its pictures, come out of the same arithmetic whether
// or not the depth is wanted.
TEST(ViewPointProjection, OnTheHorizonThePointsAreTheSideViews) {
  for (const float azimuth : {0.0f, 35.0f, 137.5f}) {
    for (const PatternRecord record : {PatternRecord{37, 11, -3.21f}, PatternRecord{90, 91, 0},
                                       PatternRecord{173, 359, -17.5f}}) {
      const ViewedPoint viewed = projectFromViewPoint(record, 1.5f, {azimuth, 90});
      const FloatPoint side = projectVertical(record, 1.5f, degreesToRadians(azimuth));
      EXPECT_EQ(viewed.point.x, side.x);
      EXPECT_EQ(viewed.point.y, side.y);
    }
  }
}

// --- Other elevations, worked out by hand ----------------------------------------------------

TEST(ViewPointProjection, PointsWorkedOutByHand) {
  const double k45 = 200 * std::sqrt(0.5);  // 141.42
  struct Row {
    const char* name;
    ViewPoint view;
    PatternRecord record;  // at the peak, 0 dB, unless said
    double x, y, depth;
  };
  const Row rows[] = {
      // From above, +Z towards the viewer; the side facing the viewpoint's azimuth is down.
      {"from above: the zenith at the centre", {0, 0}, {0, 0, 0}, 320, 240, 200},
      {"from above: +X down", {0, 0}, {90, 0, 0}, 320, 440, 0},
      {"from above: +Y right", {0, 0}, {90, 90, 0}, 520, 240, 0},
      {"from above: -X up", {0, 0}, {90, 180, 0}, 320, 40, 0},
      {"from above at azimuth 90: +Y down", {90, 0}, {90, 90, 0}, 320, 440, 0},
      {"from above at azimuth 90: +X left", {90, 0}, {90, 0, 0}, 120, 240, 0},
      // From below: +X up, +Y still right, the zenith behind the centre.
      {"from below: +X up", {0, 180}, {90, 0, 0}, 320, 40, 0},
      {"from below: +Y right", {0, 180}, {90, 90, 0}, 520, 240, 0},
      {"from below: the zenith behind", {0, 180}, {0, 0, 0}, 320, 240, -200},
      {"from below: the nadir in front", {0, 180}, {180, 0, 0}, 320, 240, 200},
      // 45° above the horizon: Z up, the near side of the horizon below the centre.
      {"45 up: the zenith", {0, 45}, {0, 0, 0}, 320, 240 - k45, k45},
      {"45 up: the horizon towards the viewer", {0, 45}, {90, 0, 0}, 320, 240 + k45, k45},
      {"45 up: the horizon away from the viewer", {0, 45}, {90, 180, 0}, 320, 240 - k45, -k45},
      {"45 up: the horizon to the right", {0, 45}, {90, 90, 0}, 520, 240, 0},
      {"45 up, 24 dB down at the zenith", {0, 45}, {0, 0, -24}, 320, 240 - 0.2512 * k45, 0},
      {"45 up from azimuth 90: +Y towards the viewer", {90, 45}, {90, 90, 0}, 320, 240 + k45, k45},
      {"135: the zenith", {0, 135}, {0, 0, 0}, 320, 240 - k45, -k45},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ViewedPoint viewed = projectFromViewPoint(row.record, 0, row.view);
    // 6.28319 for 2π puts every point a few thousandths of a pixel off the exact one.
    EXPECT_NEAR(viewed.point.x, row.x, 0.01);
    EXPECT_NEAR(viewed.point.y, row.y, 0.02);
    if (row.record.totalGain == 0) {
      EXPECT_NEAR(viewed.depth, row.depth, 0.01);
    }
  }
}

// A whole picture from 45° up against the points projected one by one.
TEST(ViewPointTrace, FromAnElevationEachSegmentJoinsTheProjectedPoints) {
  std::vector<PatternRecord> records;
  for (int g = 0; g < 3; ++g) {
    for (int t = 0; t < 4; ++t) {
      records.push_back({10 + 50.0f * t, 70.0f * g, -0.5f * static_cast<float>(t + 3 * g)});
    }
  }
  const std::string bytes = listingOf(records);
  for (const float theta : {0.0f, 45.0f, 180.0f}) {
    SCOPED_TRACE(::testing::Message() << "theta " << theta);
    const ViewPoint view{20, theta};
    const Traced viewed = traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
      traceFromViewPoint(target, e, 3, peak, view);
    });
    ScreenFixture expected;
    expected.screen.clear();
    expected.screen.setMode();
    for (int g = 0; g < 3; ++g) {
      for (int t = 0; t < 3; ++t) {
        const auto k = static_cast<std::size_t>(4 * g + t);
        expected.screen.drawLine(projectFromViewPoint(records[k], 0, view).point,
                                 projectFromViewPoint(records[k + 1], 0, view).point);
      }
    }
    expectSamePicture(viewed.picture, expected.screen.picture(), "elevation");
  }
}

// --- The depth cue -------------------------------------------------------------------------

// Seen from azimuth 0 on the horizon, the viewer on +X: a meridian segment in front (phi 30)
// running down the picture, one behind (the horizon from phi 120 to 240) running across it and
// crossing the first, and two whose ends lie on either side of the plane: from phi 130 to 80
// with its midpoint behind, from phi 100 to 20 with its midpoint in front.
std::vector<PatternRecord> depthFixture() {
  return {{30, 30, 0},  {150, 30, 0}, {90, 120, 0}, {90, 240, 0},
          {90, 130, 0}, {90, 80, -6}, {60, 100, 0}, {60, 20, -6}};
}

TEST(DepthCue, BehindInDarkGreyFirstThenTheFrontInWhite) {
  const std::vector<PatternRecord> records = depthFixture();
  const std::string bytes = listingOf(records);
  for (const float theta : {90.0f, 80.0f}) {
    SCOPED_TRACE(::testing::Message() << "theta " << theta);
    const ViewPoint view{0, theta};
    SideViewRules rules;
    rules.depthCue = true;
    const Traced viewed = traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
      traceFromViewPoint(target, e, 1, peak, view, rules);
      EXPECT_EQ(target.screen.currentColor(), 15);
    });
    auto point = [&](std::size_t k) { return projectFromViewPoint(records[k], 0, view).point; };
    ScreenFixture expected;
    expected.screen.clear();
    expected.screen.setMode();
    expected.screen.setColor(8);
    expected.screen.drawLine(point(2), point(3));
    expected.screen.drawLine(point(4), point(5));
    expected.screen.setColor(15);
    expected.screen.drawLine(point(0), point(1));
    expected.screen.drawLine(point(6), point(7));
    expectSamePicture(viewed.picture, expected.screen.picture(), "depth");
    // Where the front segment crosses the one behind, the front one shows.
    const Picture& picture = viewed.picture;
    const int x = static_cast<int>(std::lround(point(0).x));
    const int y = static_cast<int>(std::lround(point(2).y));
    EXPECT_EQ(picture.at(x, y), 15);
    EXPECT_EQ(picture.at(x + 60, y), 8);
  }
  // Without the cue every segment is white, in walk order.
  const Traced plain = traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
    traceFromViewPoint(target, e, 1, peak, {0, 80});
  });
  ScreenFixture expected;
  expected.screen.clear();
  expected.screen.setMode();
  for (std::size_t k = 0; k < records.size(); k += 2) {
    expected.screen.drawLine(projectFromViewPoint(records[k], 0, {0, 80}).point,
                             projectFromViewPoint(records[k + 1], 0, {0, 80}).point);
  }
  expectSamePicture(plain.picture, expected.screen.picture(), "no-depth");
}

// The segments in front wait in a bounded buffer; a table with more of them than it holds is
// drawn alike, the rest by a second walk, in the same order.
TEST(DepthCue, TheFrontBufferNeverChangesThePicture) {
  const std::string bytes = testing::makeListing(testing::ListingShape::fullSphere(10));
  for (const bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "with the parallels" : "the meridians");
    auto withBuffer = [&](std::size_t segments) {
      SideViewRules rules;
      rules.parallels = mesh;
      rules.depthCue = true;
      rules.frontBuffer = segments;
      return traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
        traceFromViewPoint(target, e, 18, peak, {35, 60}, rules);
      });
    };
    const Traced whole = withBuffer(SideViewRules{}.frontBuffer);
    for (const std::size_t segments : {0, 1, 7, 300}) {
      SCOPED_TRACE(::testing::Message() << "a buffer of " << segments);
      const Traced cut = withBuffer(segments);
      expectSamePicture(cut.picture, whole.picture, "front-buffer");
      EXPECT_EQ(cut.end, whole.end);
    }
  }
}

// --- The mesh ------------------------------------------------------------------------------

TEST(Mesh, TheParallelsFollowTheMeridiansInTheSameProjection) {
  constexpr int kTheta = 4, kPhi = 3;
  std::vector<PatternRecord> records;
  for (int g = 0; g < kPhi; ++g) {
    for (int t = 0; t < kTheta; ++t) {
      records.push_back({20 + 40.0f * t, 120.0f * g, -0.7f * static_cast<float>(t + 2 * g)});
    }
  }
  const std::string bytes = listingOf(records);
  for (const bool closed : {false, true}) {
    for (const float theta : {90.0f, 30.0f}) {
      SCOPED_TRACE(::testing::Message() << "theta " << theta << (closed ? ", closed" : ""));
      const ViewPoint view{10, theta};
      SideViewRules rules;
      rules.parallels = true;
      rules.closeRings = closed;
      const Traced viewed =
          traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
            traceFromViewPoint(target, e, kTheta - 1, peak, view, rules);
          });
      auto point = [&](int g, int t) {
        return projectFromViewPoint(records[static_cast<std::size_t>(kTheta * g + t)], 0, view)
            .point;
      };
      ScreenFixture expected;
      expected.screen.clear();
      expected.screen.setMode();
      for (int g = 0; g < kPhi; ++g) {
        for (int t = 0; t + 1 < kTheta; ++t) expected.screen.drawLine(point(g, t), point(g, t + 1));
      }
      // Every theta row, after all the meridians.
      for (int t = 0; t < kTheta; ++t) {
        for (int g = 0; g + 1 < kPhi; ++g) expected.screen.drawLine(point(g, t), point(g + 1, t));
        if (closed) expected.screen.drawLine(point(kPhi - 1, t), point(0, t));
      }
      expectSamePicture(viewed.picture, expected.screen.picture(), "mesh");
    }
  }
}

// The mesh's segments by record numbers: the meridians join consecutive records of a group of
// `group`; the parallels join a record to the same row of the next group, every row; a closed
// ring joins each row that has a segment from its last record back to its first.
std::vector<std::pair<std::size_t, std::size_t>> meshSegments(std::size_t group, std::size_t count,
                                                              bool closed) {
  std::vector<std::pair<std::size_t, std::size_t>> segments;
  for (std::size_t k = 1; k < count; ++k) {
    if (group >= 2 && k % group != 0) segments.push_back({k - 1, k});
  }
  for (std::size_t row = 0; row < group; ++row) {
    std::size_t k = row;
    for (; k + group < count; k += group) segments.push_back({k, k + group});
    if (closed && k != row) segments.push_back({k, row});
  }
  return segments;
}

// Tables that do not fill their groups, and theta counts of 1 and 2, as the walks take them.
TEST(Mesh, TablesThatEndInsideAGroupAndSmallThetaCounts) {
  struct Case {
    const char* name;
    int thetaCount;  // of the records
    int records;
    int thetaCountTraced;
  };
  const Case cases[] = {
      {"whole groups", 5, 15, 5},
      {"the last group cut short", 5, 13, 5},
      {"one group and a bit", 5, 7, 5},
      {"less than a group", 5, 3, 5},
      {"a count of 1", 5, 12, 1},
      {"a count of 2", 5, 12, 2},
      {"a count of 4 on groups of 5", 5, 15, 4},
      {"a single record", 5, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<PatternRecord> records;
    for (int k = 0; k < c.records; ++k) {
      const int g = k / c.thetaCount, t = k % c.thetaCount;
      records.push_back({15 + 35.0f * t, 50.0f * g, -0.3f * static_cast<float>(k)});
    }
    const std::string bytes = listingOf(records);
    for (const bool closed : {false, true}) {
      for (const bool depth : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.name << (closed ? ", closed" : "")
                                          << (depth ? ", with the depth cue" : ""));
        const ViewPoint view{25, 70};
        SideViewRules rules;
        rules.parallels = true;
        rules.closeRings = closed;
        rules.depthCue = depth;
        const Traced viewed =
            traced(bytes, [&](TraceTarget target, const TableExtent& e, float peak) {
              traceFromViewPoint(target, e, c.thetaCountTraced - 1, peak, view, rules);
            });
        std::vector<ViewedPoint> points;
        for (const PatternRecord& r : records) points.push_back(projectFromViewPoint(r, 0, view));
        const auto segments =
            meshSegments(static_cast<std::size_t>(c.thetaCountTraced), records.size(), closed);
        ScreenFixture expected;
        expected.screen.clear();
        expected.screen.setMode();
        for (const bool front : {false, true}) {
          if (depth) expected.screen.setColor(front ? 15 : 8);
          for (const auto& [a, b] : segments) {
            const bool behind =
                static_cast<double>(points[a].depth) + static_cast<double>(points[b].depth) < 0;
            if (!depth || behind != front) {
              expected.screen.drawLine(points[a].point, points[b].point);
            }
          }
          if (!depth) break;
        }
        expectSamePicture(viewed.picture, expected.screen.picture(), "mesh-edges");
      }
    }
  }
}

// --- The caption -------------------------------------------------------------------------

TEST(ViewPointCaption, ThetaInThePrintedNumberFormatAndNinetyAsBefore) {
  for (const float theta : {90.0f, 45.0f, 2.5f, 0.0f, 180.0f}) {
    SCOPED_TRACE(::testing::Message() << "theta " << theta);
    ScreenFixture got;
    drawFrame(got.screen, Projection::Vertical, 3.25f, 35, theta);
    ScreenFixture expected;
    drawFrame(expected.screen, Projection::Vertical, 3.25f, 35);
    expected.screen.setColor(7);
    expected.screen.locate(28, 72);
    // The side view's " 90" gives way to the number, which ends the caption.
    expected.screen.printText("      ", false);
    expected.screen.locate(28, 72);
    expected.screen.printText(theta == 90 ? std::string(" 90") : formatNumber(theta), true);
    expectSamePicture(got.screen.picture(), expected.screen.picture(), "caption");
  }
  // At 90 the frame is the side view's own.
  ScreenFixture side;
  drawFrame(side.screen, Projection::Vertical, 3.25f, 35);
  ScreenFixture level;
  drawFrame(level.screen, Projection::Vertical, 3.25f, 35, 90);
  EXPECT_TRUE(side.screen.picture() == level.screen.picture());
}

}  // namespace
}  // namespace radview
