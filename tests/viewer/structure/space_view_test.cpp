// The antenna's projection is the pattern's: a point along a direction of the pattern lands on
// the line from the centre through that direction's record, at its distance, from above and
// from every side view, tilted or not.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "viewer/pattern_tracer.h"
#include "viewer/plot_style.h"

namespace radview {
namespace {

TEST(SpaceView, APointAlongADirectionLandsWhereThePatternDrawsIt) {
  const ViewPoint views[] = {{0, 90},  {30, 90},  {200, 90}, {45, 60},
                             {300, 0}, {10, 180}, {90, 135}};
  const float directions[][2] = {{0, 0}, {90, 0}, {45, 30}, {120, 250}, {180, 0}, {60, 330}};
  for (const ViewPoint& view : views) {
    const SpaceView space(Projection::Vertical, view);
    for (const auto& [theta, phi] : directions) {
      SCOPED_TRACE(std::to_string(view.azimuth) + "/" + std::to_string(view.theta) + " " +
                   std::to_string(theta) + "," + std::to_string(phi));
      // At the peak the record lies on the outer circle.
      const PatternRecord record{theta, phi, 5};
      const ViewedPoint drawn = projectFromViewPoint(record, 5, view);
      const double t = theta * std::numbers::pi / 180, p = phi * std::numbers::pi / 180;
      const SpaceView::Offset offset =
          space.offsetOf(kPlotRadius * std::sin(t) * std::cos(p),
                         kPlotRadius * std::sin(t) * std::sin(p), kPlotRadius * std::cos(t));
      // The pattern's turn is 6.28319 rather than 2 pi: within a few hundredths of a pixel.
      EXPECT_NEAR(kPlotCentre.x + offset.right, drawn.point.x, 0.05);
      EXPECT_NEAR(kPlotCentre.y - offset.up, drawn.point.y, 0.05);
      EXPECT_NEAR(offset.toward, drawn.depth, 0.05);
    }
  }
  const SpaceView above(Projection::Horizontal, {});
  for (const auto& [theta, phi] : directions) {
    const FloatPoint drawn = projectHorizontal({theta, phi, 5}, 5);
    const double t = theta * std::numbers::pi / 180, p = phi * std::numbers::pi / 180;
    const SpaceView::Offset offset =
        above.offsetOf(kPlotRadius * std::sin(t) * std::cos(p),
                       kPlotRadius * std::sin(t) * std::sin(p), kPlotRadius * std::cos(t));
    EXPECT_NEAR(kPlotCentre.x + offset.right, drawn.x, 0.05);
    EXPECT_NEAR(kPlotCentre.y - offset.up, drawn.y, 0.05);
  }
}

}  // namespace
}  // namespace radview
