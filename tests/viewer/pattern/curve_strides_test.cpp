// The curves a dense grid's views draw when thinned: every N-th theta row from the first and the
// last row of each group, every N-th meridian from the first and the last one unless the phi
// values go round the full circle; each curve drawn whole. Read off the lines drawn: a row (or
// a meridian) is drawn when a line joins the points of its first two records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "raster/drawing.h"
#include "tests/support/screen_fixture.h"
#include "viewer/pattern_grid.h"
#include "viewer/pattern_tracer.h"

namespace radview {
namespace {

// Theta rows from 10 in steps of 2, phi groups from 0 in steps of `phiStep`, a gain of 0: rows
// 6 pixels or more apart from above.
PatternGrid gridOf(int rows, int groups, float phiStep) {
  std::vector<GridRecord> records;
  for (int g = 0; g < groups; ++g) {
    for (int r = 0; r < rows; ++r) records.push_back({10.0f + 2.0f * r, phiStep * g, 0});
  }
  return PatternGrid(std::move(records), rows);
}

IntPoint rounded(FloatPoint p) {
  return {static_cast<std::int16_t>(std::lround(p.x)), static_cast<std::int16_t>(std::lround(p.y))};
}

bool joins(const Drawing& drawing, IntPoint a, IntPoint b) {
  for (const DrawnItem& item : drawing.items) {
    if (const auto* line = std::get_if<DrawnLine>(&item)) {
      const bool forward = line->from == a && line->to == b;
      const bool backward = line->from == b && line->to == a;
      if (forward || backward) return true;
    }
  }
  return false;
}

PatternRecord recordOf(const GridRecord& r) {
  return {r.theta, r.phi, r.gain};
}

TEST(CurveStrides, RowsFromAboveEveryNthAndTheLast) {
  constexpr int kRows = 13;
  const PatternGrid grid = gridOf(kRows, 10, 10);
  for (const int stride : {1, 3, 5, 12, 13}) {
    SCOPED_TRACE(stride);
    testing::ScreenFixture canvas;
    Drawing drawing;
    canvas.screen.setMode();
    canvas.screen.recordDrawing(&drawing);
    traceHorizontal({grid, canvas.screen}, 0,
                    {.everyThetaRow = true, .strides = {.rowStride = stride}});
    std::set<int> drawn, expected;
    for (int r = 0; r < kRows; ++r) {
      const IntPoint a = rounded(projectHorizontal(recordOf(grid.records()[r]), 0));
      const IntPoint b = rounded(projectHorizontal(recordOf(grid.records()[kRows + r]), 0));
      if (joins(drawing, a, b)) drawn.insert(r);
      if (r % stride == 0 || r == kRows - 1) expected.insert(r);
    }
    EXPECT_EQ(drawn, expected);
  }
}

TEST(CurveStrides, MeridiansEveryNthAndTheLastUnlessTheCircleCloses) {
  struct Case {
    const char* name;
    int groups;
    float phiStep;
    bool lastGroup;
  };
  // Phi 0 to 170: the last meridian is drawn; 0 to 350 in steps of 10 comes round to 0.
  const Case cases[] = {{"half a circle", 18, 10, true}, {"the full circle", 36, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PatternGrid grid = gridOf(5, c.groups, c.phiStep);
    // Tilted, so that a meridian in front and one behind do not share their pixels.
    const ViewPoint view{30, 60};
    for (const bool mesh : {false, true}) {
      SCOPED_TRACE(mesh ? "mesh" : "meridians");
      testing::ScreenFixture canvas;
      Drawing drawing;
      canvas.screen.setMode();
      canvas.screen.recordDrawing(&drawing);
      const SideViewRules rules{.parallels = mesh,
                                .strides = {.groupStride = 4, .lastGroup = c.lastGroup}};
      traceFromViewPoint({grid, canvas.screen}, 0, view, rules);
      std::set<int> drawn, expected;
      for (int g = 0; g < c.groups; ++g) {
        const auto& first = grid.records()[static_cast<std::size_t>(5 * g)];
        const auto& second = grid.records()[static_cast<std::size_t>(5 * g + 1)];
        const IntPoint a = rounded(projectFromViewPoint(recordOf(first), 0, view).point);
        const IntPoint b = rounded(projectFromViewPoint(recordOf(second), 0, view).point);
        if (joins(drawing, a, b)) drawn.insert(g);
        if (g % 4 == 0 || (c.lastGroup && g == c.groups - 1)) expected.insert(g);
      }
      EXPECT_EQ(drawn, expected);
    }
  }
}

}  // namespace
}  // namespace radview
