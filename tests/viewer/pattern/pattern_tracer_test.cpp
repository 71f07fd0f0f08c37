// The tracer: the projections of single records, the faults of its arithmetic, and the walks
// through the listing, checked picture against picture with the segments the walk rules give.
#include "viewer/pattern_tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime_error.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/picture_png.h"
#include "tests/support/screen_fixture.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

using testing::listingOf;
using testing::OpenListing;
using testing::ScreenFixture;

std::int16_t errorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.code();
  }
  return 0;
}

constexpr auto kOverflow = static_cast<std::int16_t>(ErrorCode::Overflow);
constexpr auto kIllegal = static_cast<std::int16_t>(ErrorCode::IllegalFunctionCall);

// --- Single records ------------------------------------------------------------------------

TEST(Projection, AnglesUseTheViewersTurn) {
  // 6.28319 / 360 rather than 2π / 360: a half turn is 3.141595, not π.
  EXPECT_FLOAT_EQ(degreesToRadians(180.0f), 3.141595f);
  EXPECT_NE(degreesToRadians(180.0f), static_cast<float>(M_PI));
  EXPECT_EQ(degreesToRadians(360.0f), 6.28319f);
  EXPECT_EQ(degreesToRadians(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(degreesToRadians(-90.0f), -1.5707975f);
}

TEST(Projection, RadiusFollowsTheGainBelowThePeak) {
  struct Row {
    float gain, peak;
    double radius;
  };
  const Row rows[] = {
      {2.15f, 2.15f, 200.0},        {-0.85f, 2.15f, 168.28},       {-3.85f, 2.15f, 141.59},
      {-9.85f, 2.15f, 100.24},      {-21.85f, 2.15f, 50.24},       {-24.0f, 0.0f, 50.24},
      {-999.99f, 0.0f, 2.0012e-23}, {-999.99f, 8.92f, 1.1975e-23},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.gain << " dB, peak " << row.peak);
    EXPECT_NEAR(gainToRadius(row.gain, row.peak), row.radius, row.radius * 1e-4);
  }
}

TEST(Projection, PointsOfSingleRecords) {
  struct Row {
    const char* name;
    bool vertical;
    PatternRecord record;
    float peak;
    float viewAzimuth;
    float x, y;
  };
  const Row rows[] = {
      {"side view, theta 90 phi 90 at the peak", true, {90, 90, 3}, 3, 0, 520, 240},
      {"the same seen from azimuth 90", true, {90, 90, 3}, 3, 90, 320, 240},
      {"the same seen from azimuth 180", true, {90, 90, 3}, 3, 180, 120, 240},
      {"side view, the zenith", true, {0, 45, 0}, 0, 0, 320, 40},
      {"side view, the nadir", true, {180, 45, 0}, 0, 0, 320, 440},
      {"side view, 24 dB down towards the zenith", true, {0, 0, -24}, 0, 0, 320, 189.76f},
      {"top view, phi 0", false, {90, 0, 0}, 0, 0, 520, 240},
      {"top view, phi 90", false, {90, 90, 0}, 0, 0, 320, 40},
      {"top view, phi 180", false, {90, 180, 0}, 0, 0, 120, 240},
      {"top view, phi 270", false, {90, 270, 0}, 0, 0, 320, 440},
      {"top view, 24 dB down", false, {90, 0, -21.85f}, 2.15f, 0, 370.24f, 240},
      {"top view, theta 0 is the centre", false, {0, 123, 0}, 0, 0, 320, 240},
      {"top view, theta 180 is the centre", false, {180, 37, 0}, 0, 0, 320, 240},
      {"top view, 45 degrees up at phi 45", false, {45, 45, 0}, 0, 0, 420, 140},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FloatPoint p =
        row.vertical ? projectVertical(row.record, row.peak, degreesToRadians(row.viewAzimuth))
                     : projectHorizontal(row.record, row.peak);
    EXPECT_NEAR(p.x, row.x, 0.01);
    EXPECT_NEAR(p.y, row.y, 0.01);
  }
}

TEST(Projection, FloatingPointFaultsAreRunTimeErrors) {
  struct Row {
    const char* name;
    PatternRecord record;
    float peak;
    std::int16_t horizontal, vertical;  // the codes raised, 0 for none
  };
  const Row rows[] = {
      {"a power of ten beyond any float", {90, 0, 1e38f}, 0, kOverflow, kOverflow},
      {"a scale beyond a 32-bit float", {90, 0, 1544}, 0, kOverflow, kOverflow},
      // The scale fits, but 200 times it does not.
      {"a coordinate beyond a 32-bit float", {90, 90, 1530}, 0, kOverflow, kOverflow},
      // sin 0 = 0 keeps the coordinates small; the side view's cos 0 = 1 does not.
      {"a big scale at theta 0", {0, 0, 1530}, 0, 0, kOverflow},
      {"a very small scale", {90, 0, -1e38f}, 0, 0, 0},
      {"theta of more than 2^31 radians", {1e12f, 0, 0}, 0, kIllegal, kIllegal},
      {"phi of more than 2^31 radians", {90, -1e12f, 0}, 0, kIllegal, kIllegal},
      {"angles just below 2^31 radians", {1.2e11f, -1.2e11f, 0}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorCodeOf([&] { projectHorizontal(row.record, row.peak); }), row.horizontal);
    EXPECT_EQ(errorCodeOf([&] { projectVertical(row.record, row.peak, 0.0f); }), row.vertical);
  }
}

// --- Walks ----------------------------------------------------------------------------------

// A grid of phiCount groups of thetaCount records; each record's gain differs, so that no two
// points of the picture coincide by accident.
std::vector<PatternRecord> grid(int thetaCount, int phiCount, float thetaStep = 20,
                                float phiStep = 70) {
  std::vector<PatternRecord> records;
  for (int g = 0; g < phiCount; ++g) {
    for (int t = 0; t < thetaCount; ++t) {
      records.push_back({10 + t * thetaStep, g * phiStep, -0.5f * static_cast<float>(t + 3 * g)});
    }
  }
  return records;
}

using Segment = std::pair<std::size_t, std::size_t>;  // indices into the table

// The walks as index arithmetic on the table: a vertical curve joins consecutive records of
// each group of thetaCount; a horizontal one joins a record to the same row of the next group,
// for all rows but the last two, without closing the curve.
std::vector<Segment> verticalSegments(std::int64_t thetaCount, std::size_t count) {
  std::vector<Segment> segments;
  if (thetaCount < 2) return segments;
  const auto n = static_cast<std::size_t>(thetaCount);
  for (std::size_t start = 0; start < count; start += n) {
    for (std::size_t i = 0; i + 1 < n && start + i + 1 < count; ++i) {
      segments.push_back({start + i, start + i + 1});
    }
  }
  return segments;
}

std::vector<Segment> horizontalSegments(std::int64_t thetaCount, std::size_t count) {
  std::vector<Segment> segments;
  if (thetaCount < 3) return segments;
  const auto n = static_cast<std::size_t>(thetaCount);
  for (std::size_t row = 0; row + 2 < n; ++row) {
    for (std::size_t k = row; k + n < count; k += n) segments.push_back({k, k + n});
  }
  return segments;
}

// Traces the listing on a cleared graphics screen.
struct Traced {
  Picture picture;
  TableExtent extent;
  FilePosition endPosition = 0;
  std::int16_t error = 0;  // the code of the RuntimeError that ended the trace, if one did
};

Traced trace(const std::string& bytes, bool vertical, std::int32_t thetaSpan, float peak,
             float viewAzimuth, bool withFrame = false) {
  OpenListing open(bytes);
  ScreenFixture fixture;
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  EXPECT_TRUE(extent.has_value());
  if (!extent) return {};
  open.file.seek(extent->firstRecord);
  if (withFrame) {
    drawFrame(fixture.screen, vertical ? Projection::Vertical : Projection::Horizontal, peak,
              viewAzimuth);
  } else {
    fixture.screen.clear();
    fixture.screen.setMode();
  }
  const TraceTarget target{open.table, fixture.screen};
  std::int16_t error = 0;
  try {
    if (vertical) {
      traceVertical(target, *extent, thetaSpan, peak, viewAzimuth);
    } else {
      traceHorizontal(target, *extent, thetaSpan, peak);
    }
  } catch (const RuntimeError& fault) {
    error = fault.code();
  }
  return {fixture.screen.picture(), *extent, open.file.position(), error};
}

// The expected picture: the given segments between the given points.
Picture drawn(const std::vector<FloatPoint>& points, const std::vector<Segment>& segments,
              bool vertical = false, float peak = 0, float viewAzimuth = 0,
              bool withFrame = false) {
  ScreenFixture fixture;
  if (withFrame) {
    drawFrame(fixture.screen, vertical ? Projection::Vertical : Projection::Horizontal, peak,
              viewAzimuth);
  } else {
    fixture.screen.clear();
    fixture.screen.setMode();
  }
  for (const Segment& s : segments) fixture.screen.drawLine(points[s.first], points[s.second]);
  return fixture.screen.picture();
}

std::vector<FloatPoint> projected(const std::vector<PatternRecord>& records, bool vertical,
                                  float peak, float viewAzimuth) {
  std::vector<FloatPoint> points;
  for (const PatternRecord& r : records) {
    points.push_back(vertical ? projectVertical(r, peak, degreesToRadians(viewAzimuth))
                              : projectHorizontal(r, peak));
  }
  return points;
}

int differingPixels(const Picture& a, const Picture& b) {
  int n = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) n += a.at(x, y) != b.at(x, y);
  }
  return n;
}

bool blank(const Picture& picture) {
  return picture == Picture();
}

void expectSamePicture(const Picture& traced, const Picture& expected, const std::string& name) {
  const int differing = differingPixels(traced, expected);
  EXPECT_EQ(differing, 0) << "pixels differ";
  if (differing != 0) {
    testing::writePicturePng(traced, testing::failurePicturePath(name + "-traced.png"));
    testing::writePicturePng(expected, testing::failurePicturePath(name + "-expected.png"));
  }
}

TEST(TraceWalks, SegmentsOfEachProjection) {
  struct Row {
    const char* name;
    std::vector<PatternRecord> records;
    std::int64_t thetaCount;  // as typed
  };
  const Row rows[] = {
      {"a whole grid", grid(5, 4), 5},
      {"a table that ends inside a group",
       [] {
         auto r = grid(5, 4);
         r.resize(17);
         return r;
       }(),
       5},
      {"a count that does not match the table", grid(5, 4), 4},
      {"a count larger than the table", grid(5, 4), 7},
      {"three theta values", grid(3, 5), 3},
      {"a single group", grid(6, 1), 6},
      {"a single record", grid(1, 1), 2},
  };
  for (const Row& row : rows) {
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(::testing::Message() << row.name << (vertical ? ", vertical" : ", horizontal"));
      const float peak = 0;
      const float view = vertical ? 35.0f : 0.0f;
      const std::string bytes = listingOf(row.records);
      const Traced traced =
          trace(bytes, vertical, static_cast<std::int32_t>(row.thetaCount - 1), peak, view);
      const auto segments = vertical ? verticalSegments(row.thetaCount, row.records.size())
                                     : horizontalSegments(row.thetaCount, row.records.size());
      const Picture expected = drawn(projected(row.records, vertical, peak, view), segments);
      expectSamePicture(traced.picture, expected, "walk");
      EXPECT_EQ(segments.empty(), blank(expected));
      // The side view's walk ends on the closing line or beyond it.
      if (vertical) {
        EXPECT_GE(traced.endPosition, traced.extent.tableEnd - 2);
      }
    }
  }
}

TEST(TraceWalks, HorizontalCurvesAreOpen) {
  // Three groups a third of a turn apart: a closing segment would cross the picture.
  const std::vector<PatternRecord> records = grid(4, 3, 30, 120);
  const Traced traced = trace(listingOf(records), false, 3, 0, 0);
  const std::vector<FloatPoint> points = projected(records, false, 0, 0);
  const Picture open = drawn(points, horizontalSegments(4, records.size()));
  std::vector<Segment> closing = horizontalSegments(4, records.size());
  closing.push_back({8, 0});
  closing.push_back({9, 1});
  const Picture closed = drawn(points, closing);
  expectSamePicture(traced.picture, open, "open");
  EXPECT_NE(differingPixels(traced.picture, closed), 0);
}

TEST(TraceWalks, ThetaZeroRowsCollapseToTheCentre) {
  // With three theta values only the first row is traced; at theta 0 every phi is the centre.
  std::vector<PatternRecord> records;
  for (float phi : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (float theta : {0.0f, 45.0f, 90.0f}) records.push_back({theta, phi, -phi / 100});
  }
  const Traced traced = trace(listingOf(records), false, 2, 0, 0);
  Picture centre;
  centre.set(320, 240, 15);
  expectSamePicture(traced.picture, centre, "theta0");
}

TEST(TraceWalks, SmallAndExtremeThetaCountsDrawNothingAndEnd) {
  const std::vector<PatternRecord> records = grid(5, 4);
  const std::string bytes = listingOf(records);
  struct Row {
    std::int32_t thetaCount;
    bool vertical;
  };
  const Row rows[] = {
      {2, false}, {1, false}, {0, false}, {-32768, false}, {32767, false},
      {1, true},  {0, true},  {-1, true}, {-32768, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "theta count " << row.thetaCount
                                      << (row.vertical ? ", vertical" : ", horizontal"));
    const Traced traced = trace(bytes, row.vertical, row.thetaCount - 1, 0, 0);
    EXPECT_TRUE(blank(traced.picture));
    if (row.vertical) {
      EXPECT_GE(traced.endPosition, traced.extent.tableEnd - 2);
    } else if (row.thetaCount <= 2) {
      EXPECT_EQ(traced.endPosition, traced.extent.firstRecord);  // not a single pass
    }
  }
}

TEST(TraceWalks, LargestThetaCountMakesOneVerticalCurve) {
  const std::vector<PatternRecord> records = grid(5, 4);
  const Traced traced = trace(listingOf(records), true, 32766, 0, 0);
  const Picture expected =
      drawn(projected(records, true, 0, 0), verticalSegments(32767, records.size()));
  expectSamePicture(traced.picture, expected, "largest");
}

// A fault ends the trace where the walk meets it, with the picture as it stands then: every
// segment drawn that the walk drew before it, and none after. A bad number is met when the
// walk first reads or skips its line; an angle beyond the sines only when its record is
// projected, which the horizontal walk does for the traced rows alone.
TEST(TraceWalks, AFaultEndsTheTraceWithThePictureDrawnSoFar) {
  constexpr std::size_t kThetaCount = 4;
  const std::vector<PatternRecord> records = grid(kThetaCount, 3);
  struct Row {
    const char* name;
    bool readFault;  // a number no float holds, else an angle beyond the sines
    std::size_t record;
  };
  const Row rows[] = {
      {"a bad number in the first record", true, 0},
      {"a bad number inside a group", true, 5},
      {"a bad number in an untraced row", true, 6},
      {"a bad number opening the last group", true, 8},
      {"a bad number in the last record", true, 11},
      {"a bad angle in the first record", false, 0},
      {"a bad angle inside a group", false, 5},
      {"a bad angle in an untraced row", false, 6},
      {"a bad angle opening the last group", false, 8},
      {"a bad angle in the last record", false, 11},
  };
  for (const Row& row : rows) {
    std::vector<PatternRecord> table = records;
    if (!row.readFault) table[row.record].theta = 1e12f;
    std::string bytes = listingOf(table);
    if (row.readFault) {
      // The theta of the record's line, which starts the line, as a number beyond any float.
      std::size_t at = bytes.find(" DEGREES  DEGREES");
      for (std::size_t k = 0; k <= row.record; ++k) at = bytes.find("\r\n", at) + 2;
      bytes.replace(at, 8, "  9E+99 ");
    }
    const std::size_t k = row.record;
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(::testing::Message() << row.name << (vertical ? ", vertical" : ", horizontal"));
      // The segments drawn before the fault, in the walk's order.
      std::vector<Segment> before;
      std::int16_t expectedError = row.readFault ? kOverflow : kIllegal;
      if (vertical) {
        for (const Segment& s : verticalSegments(kThetaCount, table.size())) {
          if (s.second < k) before.push_back(s);
        }
      } else if (row.readFault) {
        // Met by the first row's walk, which skips every group's lines.
        for (const Segment& s : horizontalSegments(kThetaCount, table.size())) {
          if (s.first % kThetaCount == 0 && s.second < k) before.push_back(s);
        }
      } else {
        const std::size_t faultRow = k % kThetaCount;
        for (const Segment& s : horizontalSegments(kThetaCount, table.size())) {
          const std::size_t segmentRow = s.first % kThetaCount;
          if (segmentRow < faultRow || (segmentRow == faultRow && s.second < k)) {
            before.push_back(s);
          }
        }
        if (faultRow + 2 >= kThetaCount) expectedError = 0;  // never projected
      }
      const float view = vertical ? 35.0f : 0.0f;
      std::vector<PatternRecord> drawable = table;
      drawable[k].theta = 0;  // its point is never drawn to
      const Picture expected = drawn(projected(drawable, vertical, 0, view), before);
      const Traced traced = trace(bytes, vertical, kThetaCount - 1, 0, view);
      EXPECT_EQ(traced.error, expectedError);
      expectSamePicture(traced.picture, expected, "fault");
    }
  }
}

// --- Whole pictures of real listings --------------------------------------------------------

// The projections written out again from their formulas: angles, scale and coordinates kept
// as 32-bit floats, the work in double.
FloatPoint byFormula(const PatternRecord& r, bool vertical, float peak, float viewAzimuth) {
  auto radians = [](float d) {
    return static_cast<float>((static_cast<double>(d) * static_cast<double>(6.28319f)) / 360);
  };
  const double theta = radians(r.theta);
  const double phi = radians(r.phi);
  const double s = static_cast<float>(
      std::pow(10.0, (static_cast<double>(r.totalGain) - static_cast<double>(peak)) / 40));
  if (vertical) {
    const double v = radians(viewAzimuth);
    return {static_cast<float>(std::sin(theta) * std::sin(phi - v) * 200 * s + 320),
            static_cast<float>(240 - std::cos(theta) * 200 * s)};
  }
  return {static_cast<float>(std::sin(theta) * std::cos(phi) * 200 * s + 320),
          static_cast<float>(240 - std::sin(theta) * std::sin(phi) * 200 * s)};
}

void expectWholePicture(const std::string& bytes, std::int64_t thetaCount, const char* name) {
  const std::vector<PatternRecord> records = testing::recordsByHand(bytes);
  ASSERT_FALSE(records.empty());
  float peak = 0;
  for (const PatternRecord& r : records) peak = std::max(peak, r.totalGain);
  struct View {
    bool vertical;
    float azimuth;
  };
  for (const View view : {View{false, 0}, View{true, 0}, View{true, 35}, View{true, 360}}) {
    SCOPED_TRACE(::testing::Message()
                 << name << (view.vertical ? ", vertical from " : ", top") << view.azimuth);
    std::vector<FloatPoint> points;
    for (const PatternRecord& r : records) {
      points.push_back(byFormula(r, view.vertical, peak, view.azimuth));
    }
    const auto segments = view.vertical ? verticalSegments(thetaCount, records.size())
                                        : horizontalSegments(thetaCount, records.size());
    const Picture expected = drawn(points, segments, view.vertical, peak, view.azimuth, true);
    const Traced traced = trace(bytes, view.vertical, static_cast<std::int32_t>(thetaCount - 1),
                                peak, view.azimuth, true);
    expectSamePicture(traced.picture, expected, name);
  }
}

TEST(TraceRealListings, Nec2cYagi) {
  expectWholePicture(testing::readWholeFile(testing::exampleListing("yagi3.out")), 37, "yagi3");
}

TEST(TraceRealListings, Nec2cVerticalOverGround) {
  expectWholePicture(testing::readWholeFile(testing::exampleListing("vertical.out")), 19,
                     "vertical");
}

TEST(TraceRealListings, ClassicEngineDipole) {
  const std::optional<std::filesystem::path> path = testing::sharedListing("dip-4n.4out");
  if (!path) GTEST_SKIP() << "the shared listings are not here";
  expectWholePicture(testing::readWholeFile(*path), 37, "dip-4n");
}

}  // namespace
}  // namespace radview
