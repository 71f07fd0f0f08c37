// The grid of a pattern table: its groups, steps, how its phi values go round the circle, the
// single-cut tables, the peak, and the nearest group and record of an angle.
#include "viewer/pattern_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/figures/grids.h"

namespace radview {
namespace {

using testing::Axis;
using testing::gridOf;
using testing::recordsOf;

// A gain of 0 in every direction, for tests where only the angles of the records count.
double flat(double, double) {
  return 0;
}

// Each row builds a grid from two axes, given as first value, step and count, and checks what the
// grid works out from the records alone: the steps and the way the phi values meet round the
// circle.
TEST(PatternGrid, GroupsStepsAndTheCircle) {
  struct Row {
    std::string name;
    Axis theta, phi;
    std::int32_t groups;
    float phiStep, thetaStep;
    bool closesWithStep, endsOnFirstPhi;
    // Set where one theta row or one phi group leaves a single curve; empty when the table has
    // several of both.
    std::optional<CutKind> singleCut;
  };
  // The two flags exclude each other in these rows. Phi 0 to 355 closes with one more step, as 355
  // + 5 is 360; phi 0 to 360 already ends on its first direction, so another step would overshoot.
  // A step is expected as a positive size even where phi runs down, and as 0 where an axis has one
  // value.
  const Row rows[] = {
      {"phi 0…355", {0, 5, 37}, {0, 5, 72}, 72, 5, 5, true, false, {}},
      {"phi 0…360", {0, 5, 37}, {0, 5, 73}, 73, 5, 5, false, true, {}},
      {"phi 0…180", {0, 5, 37}, {0, 5, 37}, 37, 5, 5, false, false, {}},
      {"phi -180…175", {0, 10, 19}, {-180, 5, 72}, 72, 5, 10, true, false, {}},
      {"phi 355 down to 0", {0, 5, 19}, {355, -5, 72}, 72, 5, 5, true, false, {}},
      {"phi 360 down to 0", {0, 5, 19}, {360, -5, 73}, 73, 5, 5, false, true, {}},
      {"phi 0 and 180", {0, 5, 37}, {0, 180, 2}, 2, 180, 5, true, false, {}},
      {"phi 7.5 steps, 0…352.5", {0, 5, 3}, {0, 7.5, 48}, 48, 7.5, 5, true, false, {}},
      {"one theta row", {90, 5, 1}, {0, 5, 72}, 72, 5, 0, true, false, CutKind::Azimuth},
      {"one phi group", {-180, 5, 73}, {0, 5, 1}, 1, 0, 5, false, false, CutKind::Elevation},
      {"two phi of one theta", {90, 5, 1}, {0, 180, 2}, 2, 180, 0, true, false, CutKind::Azimuth},
      {"two theta of one phi", {0, 90, 2}, {0, 5, 1}, 1, 0, 90, false, false, CutKind::Elevation},
      // A direction, not a curve: drawn as a spherical view.
      {"one record", {90, 5, 1}, {0, 5, 1}, 1, 0, 0, false, false, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PatternGrid grid = gridOf(row.theta, row.phi, flat);
    EXPECT_EQ(grid.thetaCount(), row.theta.count);
    EXPECT_EQ(grid.groupCount(), row.groups);
    EXPECT_EQ(grid.phiStep(), row.phiStep);
    EXPECT_EQ(grid.thetaStep(), row.thetaStep);
    EXPECT_EQ(grid.closesWithStep(), row.closesWithStep);
    EXPECT_EQ(grid.endsOnFirstPhi(), row.endsOnFirstPhi);
    // Either way of closing counts as the full circle.
    EXPECT_EQ(grid.coversFullCircle(), row.closesWithStep || row.endsOnFirstPhi);
    EXPECT_EQ(grid.singleCut(), row.singleCut);
    // An assertion that stops the row, because the loop below indexes the values up to this count.
    ASSERT_EQ(grid.thetaValues().size(), static_cast<std::size_t>(row.theta.count));
    for (int i = 0; i < row.theta.count; ++i) {
      EXPECT_EQ(grid.thetaValues()[i], static_cast<float>(row.theta.at(i)));
    }
    for (std::int32_t g = 0; g < row.groups; ++g) {
      EXPECT_EQ(grid.phiOfGroup(g), static_cast<float>(row.phi.at(g)));
    }
  }
}

TEST(PatternGrid, OddShapes) {
  // The last group short: 10 records of 4 theta rows.
  std::vector<GridRecord> records = recordsOf({0, 10, 4}, {0, 90, 3}, flat);
  // Three groups of 4 make 12 records; keeping 10 leaves groups of 4, 4 and 2.
  records.resize(10);
  const PatternGrid shortLast(records, 4);
  EXPECT_EQ(shortLast.groupCount(), 3);
  EXPECT_EQ(shortLast.group(2).size(), 2u);
  EXPECT_EQ(shortLast.group(2).front().phi, 180);
  // An index past the last group or below 0 gives an empty group, not a failure.
  EXPECT_TRUE(shortLast.group(3).empty());
  EXPECT_TRUE(shortLast.group(-1).empty());
  // Phi 0, 120, 240 of four rows would close the circle, but two rows end at 120: their last
  // record is not next to their first.
  std::vector<GridRecord> thirds = recordsOf({0, 10, 4}, {0, 120, 3}, flat);
  // With all 12 records, 240 + 120 is 360.
  EXPECT_TRUE(PatternGrid(thirds, 4).closesWithStep());
  thirds.resize(10);
  EXPECT_FALSE(PatternGrid(thirds, 4).closesWithStep());

  // A theta count of 0 or less counts as 1.
  const PatternGrid zero(recordsOf({90, 5, 1}, {0, 5, 4}, flat), 0);
  // With one theta row a group, the 4 records become 4 groups.
  EXPECT_EQ(zero.thetaCount(), 1);
  EXPECT_EQ(zero.groupCount(), 4);

  // A theta count larger than the table: one short group, an elevation cut.
  const PatternGrid wide(recordsOf({0, 5, 5}, {0, 5, 1}, flat), 9);
  EXPECT_EQ(wide.groupCount(), 1);
  EXPECT_EQ(wide.singleCut(), CutKind::Elevation);

  // No records at all.
  const PatternGrid empty({}, 37);
  // A table without records still answers every query: counts are 0 and the optional results are
  // empty.
  EXPECT_EQ(empty.groupCount(), 0);
  EXPECT_FALSE(empty.peak());
  EXPECT_FALSE(empty.singleCut());
  EXPECT_FALSE(empty.coversFullCircle());
  EXPECT_TRUE(empty.thetaValues().empty());
  EXPECT_FALSE(empty.groupNear(0));

  // Phi values as a listing rounds them: 354.99 + 5 is 360 within 0.01.
  std::vector<GridRecord> rounded = recordsOf({90, 5, 1}, {0, 5, 72}, flat);
  rounded.back().phi = 354.99f;
  EXPECT_TRUE(PatternGrid(rounded, 1).closesWithStep());
  // 354.98 + 5 is 359.98, short of 360 by 0.02 and so outside the tolerance.
  rounded.back().phi = 354.98f;
  EXPECT_FALSE(PatternGrid(rounded, 1).closesWithStep());
}

TEST(PatternGrid, PeakIsTheFirstRecordOfTheLargestGain) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    std::string name;
    std::vector<float> gains;
    std::int32_t record;
  };
  // The expected index pins down two rules: among equal gains the earliest record wins, and
  // -999.99 or a NaN loses to any real gain, even -200. Where nothing has a signal there is still
  // a peak, the first record.
  const Row rows[] = {
      {"one record", {3.5f}, 0},
      {"largest", {1, 4, 2, 3}, 1},
      {"first of equals", {1, 4, 2, 4}, 1},
      {"all negative", {-7, -3.25f, -3.5f}, 1},
      {"no signal below every gain", {-999.99f, -200, -999.99f}, 1},
      {"all without signal: the first", {-999.99f, -999.99f, -999.99f}, 0},
      {"a NaN is no signal", {nan, -5, 1, nan}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<GridRecord> records;
    for (std::size_t i = 0; i < row.gains.size(); ++i) {
      records.push_back({static_cast<float>(5 * i), 0, row.gains[i]});
    }
    // The theta count equals the number of records, so the whole list is one phi group with theta
    // 0, 5, 10 and so on.
    const PatternGrid grid(records, static_cast<std::int32_t>(records.size()));
    ASSERT_TRUE(grid.peak());
    const GridRecord& r = records[static_cast<std::size_t>(row.record)];
    EXPECT_EQ(grid.peak()->record, row.record);
    EXPECT_EQ(grid.peak()->theta, r.theta);
    EXPECT_EQ(grid.peak()->phi, r.phi);
    // A NaN is unequal even to itself, so the gain is compared only where it is a number.
    if (!std::isnan(r.gain)) {
      EXPECT_EQ(grid.peak()->gain, r.gain);
    }
  }
}

TEST(PatternGrid, NearestGroupAndRecordWithinHalfAStep) {
  const PatternGrid full = gridOf({0, 5, 19}, {0, 5, 72}, flat);
  const PatternGrid half = gridOf({0, 5, 19}, {0, 5, 19}, flat);         // phi 0…90
  const PatternGrid negative = gridOf({-180, 5, 37}, {0, 90, 5}, flat);  // theta -180…0
  const PatternGrid single = gridOf({0, 5, 19}, {30, 5, 1}, flat);
  struct GroupRow {
    std::string name;
    // Points at one of the grids above, which outlive the rows.
    const PatternGrid* grid;
    double phi;
    std::optional<std::int32_t> group;
  };
  // Angles are brought round the circle first: 540 is 180, and 180 / 5 is group 36. Phi 357.4 lies
  // 2.4 from 355 and 2.6 from 360, so group 71 wins; at 357.6 it is the other way round. At 357.5
  // both are 2.5 away and the lower index, 0, is taken. The half grid stops at 90, so its reach
  // ends at 92.5. A single group has no step to halve, hence the fixed 0.01.
  const GroupRow groups[] = {
      {"on a group", &full, 180, 36},
      {"round the circle", &full, 540, 36},
      {"negative", &full, -5, 71},
      {"near 355, across 360", &full, 357.4, 71},
      {"nearer 0 across 360", &full, 357.6, 0},
      {"halfway: the first group", &full, 2.5, 0},
      {"halfway across 360: the first group", &full, 357.5, 0},
      {"beyond the last phi by half a step", &half, 92.5, 18},
      {"beyond it by more", &half, 92.6, std::nullopt},
      {"behind a part grid", &half, 180, std::nullopt},
      {"one group: within 0.01", &single, 30.01, 0},
      {"one group: beyond 0.01", &single, 30.02, std::nullopt},
  };
  for (const GroupRow& row : groups) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.grid->groupNear(row.phi), row.group);
  }

  struct RecordRow {
    std::string name;
    const PatternGrid* grid;
    std::int32_t group;
    double theta;
    std::optional<std::int32_t> record;
  };
  // The result is an index into the whole table, group times theta count plus row: theta 45 in
  // group 2 is 2 * 19 + 9. In the negative grid, with 37 rows a group, theta 180 meets the row of
  // -180, the first of group 1, at 37. Theta 90 is 90° from both ends of that grid and finds
  // nothing.
  const RecordRow records[] = {
      {"on a row", &full, 2, 45, 2 * 19 + 9},
      {"near the first row", &full, 0, -2, 0},
      {"beyond the last row", &full, 0, 92.5, 18},
      {"beyond it by more", &full, 0, 93, std::nullopt},
      {"theta 180 is -180", &negative, 1, 180, 37},
      {"theta 90 is not -90", &negative, 0, 90, std::nullopt},
      {"a negative row", &negative, 0, -90, 18},
  };
  for (const RecordRow& row : records) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.grid->recordNear(row.group, row.theta), row.record);
  }
}

// The distance is the shorter way round, so it stays within 0 to 180 and does not depend on the
// order of the angles.
TEST(PatternGrid, CircularDistance) {
  struct Row {
    double a, b, distance;
  };
  // From 10 to 350 is 340 one way and 20 the other; 725 and 5 differ by two whole turns, which is
  // 0; 181 is just past the far side, leaving 179.
  const Row rows[] = {
      {0, 0, 0},      {10, 350, 20},  {350, 10, 20}, {0, 180, 180},
      {-90, 90, 180}, {-180, 180, 0}, {725, 5, 0},   {0, 181, 179},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.a << " to " << row.b);
    EXPECT_DOUBLE_EQ(circularDistance(row.a, row.b), row.distance);
  }
}

}  // namespace
}  // namespace radview
