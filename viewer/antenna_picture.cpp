/*
 * Projects the antenna onto the screen as coloured lines. drawAntenna takes one scale from the
 * point farthest from the place's origin, then draws the ground, the segments, the patch outlines
 * and the feed marks in that order. Currents become shares of the largest, looked up by segment
 * number to pick a colour from the ramp that printCurrentLegend also prints. The current colour is
 * state kept in the Screen, so each step sets its own before drawing.
 */
#include "viewer/antenna_picture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "raster/screen.h"
#include "viewer/plot_style.h"

namespace radview {

namespace {

// The farthest of the antenna's points from the origin, and so the scale.
double farthestFrom(const AntennaStructure& structure, const Point3& origin) {
  // Measured from the place's origin, unlike farthestPointOf, which measures from the coordinates'
  // zero.
  double farthest = 0;
  const auto visit = [&](const Point3& p) {
    farthest = std::max(farthest, std::hypot(p.x - origin.x, p.y - origin.y, p.z - origin.z));
  };
  for (const StructureSegment& segment : structure.segments) {
    visit(segment.firstEnd());
    visit(segment.secondEnd());
  }
  for (const StructurePatch& patch : structure.patches) {
    for (const Point3& corner : patch.corners()) visit(corner);
  }
  return farthest;
}

// The magnitude of each segment's current by its number, relative to the largest.
std::vector<double> relativeCurrents(std::span<const SegmentCurrent> currents,
                                     std::size_t segments) {
  // Indexed by segment number, hence one slot more than the highest. -1 means no current listed,
  // which keeps it apart from a listed current of 0.
  std::vector<double> relative(segments + 1, -1);
  double largest = 0;
  for (const SegmentCurrent& current : currents) largest = std::max(largest, current.magnitude);
  // With no current above zero there is nothing to divide by: every slot stays -1 and the segments
  // come out in kNoCurrent.
  if (!(largest > 0)) return relative;
  for (const SegmentCurrent& current : currents) {
    // A row whose number lies outside the table is skipped here, though it has already counted
    // towards the largest.
    if (current.segment >= 0 && static_cast<std::size_t>(current.segment) <= segments) {
      relative[static_cast<std::size_t>(current.segment)] = current.magnitude / largest;
    }
  }
  return relative;
}

// The plane z = 0 lies `height` pixels below the place's centre.
void drawGround(Screen& screen, Ground::Kind kind, const SpaceView& view, const AntennaPlace& place,
                double height) {
  constexpr int kChords = 72;
  screen.setColor(palette::kGround);
  const auto at = [&](int k) {
    const double angle = 2 * std::numbers::pi * k / kChords;
    // The ring's radius and the height are already in pixels, so neither is scaled here.
    const SpaceView::Offset offset = view.offsetOf(place.groundRadius * std::cos(angle),
                                                   place.groundRadius * std::sin(angle), -height);
    return FloatPoint{static_cast<float>(place.centre.x + offset.right),
                      static_cast<float>(place.centre.y - offset.up)};
  };
  // A finite ground dashed, a perfect one whole.
  for (int k = 0; k < kChords; ++k) {
    // Leaving out the odd chords gives 36 dashes of 5 degrees with gaps as long.
    if (kind == Ground::Kind::Finite && k % 2 == 1) continue;
    screen.drawLine(at(k), at(k + 1));
  }
}

void drawFeedMark(Screen& screen, FloatPoint at) {
  // In pixels, so the diamond keeps its size whatever the antenna's scale.
  constexpr float kSize = 4;
  screen.setColor(palette::kFeed);
  const FloatPoint top{at.x, at.y - kSize}, right{at.x + kSize, at.y};
  const FloatPoint bottom{at.x, at.y + kSize}, left{at.x - kSize, at.y};
  screen.drawLine(top, right);
  screen.drawLine(right, bottom);
  screen.drawLine(bottom, left);
  screen.drawLine(left, top);
}

}  // namespace

bool colouredByCurrent(const AntennaLook& look) {
  return look.colourByCurrent && !look.currents.empty();
}

std::int16_t currentColour(double relative) {
  const auto last = static_cast<double>(std::size(kCurrentRamp) - 1);
  // Five equal bands: 0.5 gives 2.5, so step 2 and colour 10. A share of exactly 1 gives 5, one
  // past the end, which the minimum below brings back to 4.
  const double step = std::floor(std::clamp(relative, 0.0, 1.0) * std::size(kCurrentRamp));
  return kCurrentRamp[static_cast<std::size_t>(std::min(step, last))];
}

FloatPoint antennaPoint(const Point3& point, const SpaceView& view, const AntennaPlace& place,
                        double farthest) {
  // A zero extent puts every point at the centre instead of dividing by zero.
  const double scale = farthest > 0 ? place.radius / farthest : 0;
  const SpaceView::Offset offset =
      view.offsetOf((point.x - place.origin.x) * scale, (point.y - place.origin.y) * scale,
                    (point.z - place.origin.z) * scale);
  // Rows grow downwards on the screen, so up is subtracted.
  return {static_cast<float>(place.centre.x + offset.right),
          static_cast<float>(place.centre.y - offset.up)};
}

void drawAntenna(Screen& screen, const AntennaLook& look, const SpaceView& view,
                 const AntennaPlace& place) {
  // The caller must have set the structure; it is dereferenced before any check.
  const AntennaStructure& structure = *look.structure;
  const double farthest = farthestFrom(structure, place.origin);
  // Comes before the early return, so the ground is drawn even for an empty structure. With the
  // origin 2 m up, the farthest point 10 m away and a radius of 200 pixels, the plane lies 40
  // pixels below the centre.
  if (look.ground && *look.ground != Ground::Kind::FreeSpace) {
    const double scale = farthest > 0 ? place.radius / farthest : 0;
    drawGround(screen, *look.ground, view, place, place.origin.z * scale);
  }
  if (structure.empty() || !(farthest > 0)) {
    screen.setColor(palette::kBrightWhite);
    return;
  }
  const auto pointOf = [&](const Point3& p) { return antennaPoint(p, view, place, farthest); };
  std::size_t lastNumber = 0;
  for (const StructureSegment& segment : structure.segments) {
    // Negative numbers count as 0 here and in the lookup below, which keeps each index inside the
    // table.
    lastNumber = std::max(lastNumber, static_cast<std::size_t>(std::max(segment.number, 0)));
  }
  const std::vector<double> relative =
      colouredByCurrent(look) ? relativeCurrents(look.currents, lastNumber) : std::vector<double>();
  screen.setColor(palette::kAntenna);
  for (const StructureSegment& segment : structure.segments) {
    // An empty table means colouring is off, and the colour set before the loop holds for all
    // segments.
    if (!relative.empty()) {
      const double share = relative[static_cast<std::size_t>(std::max(segment.number, 0))];
      screen.setColor(share < 0 ? palette::kNoCurrent : currentColour(share));
    }
    screen.drawLine(pointOf(segment.firstEnd()), pointOf(segment.secondEnd()));
  }
  screen.setColor(palette::kAntenna);
  for (const StructurePatch& patch : structure.patches) {
    const std::array<Point3, 4> corners = patch.corners();
    for (std::size_t k = 0; k < corners.size(); ++k) {
      // The modulo joins the last corner to the first and closes the outline.
      screen.drawLine(pointOf(corners[k]), pointOf(corners[(k + 1) % corners.size()]));
    }
  }
  // Every segment with a fed number gets a mark; a number that no segment has draws nothing.
  for (const std::int32_t fed : look.fedSegments) {
    for (const StructureSegment& segment : structure.segments) {
      if (segment.number == fed) drawFeedMark(screen, pointOf(segment.centre));
    }
  }
  screen.setColor(palette::kBrightWhite);
}

void printCurrentLegend(Screen& screen, std::string_view title, int row, int column) {
  screen.setColor(palette::kLightGrey);
  screen.locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
  screen.printText(title, false);
  const int steps = static_cast<int>(std::size(kCurrentRamp));
  for (int k = steps; k-- > 0;) {
    // k runs from 4 down to 0: 4 prints 80-100% just under the title, 0 prints 0-20% five rows
    // below it.
    const int low = 100 * k / steps, high = 100 * (k + 1) / steps;
    screen.setColor(kCurrentRamp[k]);
    screen.locate(static_cast<std::int16_t>(row + steps - k), static_cast<std::int16_t>(column));
    screen.printText(std::to_string(low) + "-" + std::to_string(high) + "%", false);
  }
  screen.setColor(palette::kBrightWhite);
}

}  // namespace radview
