/*
 * Derives points in space from the listed rows: segment ends from centre, length and angles, patch
 * corners from centre, area and tangents. The extent and the farthest distance both gather these
 * points through forEachPoint, so anything added to that walk counts in both. Counting wires uses
 * no coordinates, only how consecutive segments are linked.
 */
#include "viewer/antenna_structure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace radview {

namespace {

Point3 plus(const Point3& a, const Point3& b, double scale) {
  return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

Point3 directionOf(const StructureSegment& segment) {
  const double toRadians = std::numbers::pi / 180;
  const double alpha = segment.alpha * toRadians;
  const double beta = segment.beta * toRadians;
  // A vector of length 1, so the ends lie half the segment's length either side of the centre.
  return {std::cos(alpha) * std::cos(beta), std::cos(alpha) * std::sin(beta), std::sin(alpha)};
}

template <class Visit>
void forEachPoint(const AntennaStructure& structure, Visit visit) {
  for (const StructureSegment& segment : structure.segments) {
    visit(segment.firstEnd());
    visit(segment.secondEnd());
  }
  for (const StructurePatch& patch : structure.patches) {
    for (const Point3& corner : patch.corners()) visit(corner);
  }
}

}  // namespace

Point3 StructureSegment::firstEnd() const {
  return plus(centre, directionOf(*this), -length / 2);
}

Point3 StructureSegment::secondEnd() const {
  return plus(centre, directionOf(*this), length / 2);
}

std::array<Point3, 4> StructurePatch::corners() const {
  // An area of 4 gives 1, half the side; a negative area counts as 0 and puts all corners at the
  // centre.
  const double half = std::sqrt(std::max(area, 0.0)) / 2;
  const Point3 a = plus(centre, tangent1, half);
  const Point3 b = plus(centre, tangent1, -half);
  // The order goes round the square, which drawAntenna needs to draw edges and not diagonals.
  return {plus(a, tangent2, half), plus(b, tangent2, half), plus(b, tangent2, -half),
          plus(a, tangent2, -half)};
}

std::optional<StructureExtent> extentOf(const AntennaStructure& structure) {
  std::optional<StructureExtent> extent;
  forEachPoint(structure, [&](const Point3& p) {
    // The first point starts both corners of the box; without points the result stays empty.
    if (!extent) {
      extent = StructureExtent{p, p};
      return;
    }
    extent->low = {std::min(extent->low.x, p.x), std::min(extent->low.y, p.y),
                   std::min(extent->low.z, p.z)};
    extent->high = {std::max(extent->high.x, p.x), std::max(extent->high.y, p.y),
                    std::max(extent->high.z, p.z)};
  });
  return extent;
}

double farthestPointOf(const AntennaStructure& structure) {
  double farthest = 0;
  forEachPoint(structure, [&](const Point3& p) {
    farthest = std::max(farthest, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
  });
  return farthest;
}

std::int32_t wireCountOf(const AntennaStructure& structure) {
  std::int32_t wires = 0;
  const StructureSegment* previous = nullptr;
  for (const StructureSegment& segment : structure.segments) {
    // Both links must name the other segment by its plain number, so a link listed as negative
    // starts a new wire. The first segment has no predecessor and always counts.
    const bool joined = previous != nullptr && previous->tag == segment.tag &&
                        previous->radius == segment.radius && previous->after == segment.number &&
                        segment.before == previous->number;
    if (!joined) ++wires;
    previous = &segment;
  }
  return wires;
}

}  // namespace radview
