// The antenna a listing describes: its segments as SEGMENTATION DATA prints them (the
// coordinates after every move, reflection and scaling the deck made, arcs and helices
// included), the wires of the listing's wire table (tags and radii only) and the surface
// patches of SURFACE PATCH DATA. Coordinates in metres.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace radview {

struct Point3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

// A row of the wire table: one wire (or arc, or helix) of the deck, before any copy a
// move or reflection makes of it.
struct StructureWire {
  std::int32_t number = 0;
  std::int32_t tag = 0;
  double radius = 0;
  std::int32_t segments = 0;
  std::int32_t firstSegment = 0, lastSegment = 0;
  friend bool operator==(const StructureWire&, const StructureWire&) = default;
};

// A row of SEGMENTATION DATA. The orientation angles, in degrees: alpha above the XY plane,
// beta from +X towards +Y; the segment runs along (cos a cos b, cos a sin b, sin a) from its
// first end to its second.
struct StructureSegment {
  std::int32_t number = 0;
  Point3 centre;
  double length = 0;
  double alpha = 0, beta = 0;
  double radius = 0;
  // The segments connected to its first and second end: 0 for a free end, negative for the
  // second end of the other segment rather than its first.
  std::int32_t before = 0, after = 0;
  std::int32_t tag = 0;
  friend bool operator==(const StructureSegment&, const StructureSegment&) = default;

  Point3 firstEnd() const;
  Point3 secondEnd() const;
};

// A row of SURFACE PATCH DATA: its centre, unit normal, area and the two unit tangents.
struct StructurePatch {
  std::int32_t number = 0;
  Point3 centre;
  Point3 normal;
  double area = 0;
  Point3 tangent1, tangent2;
  friend bool operator==(const StructurePatch&, const StructurePatch&) = default;

  // The corners of the square of the patch's area in its plane, along its tangents.
  std::array<Point3, 4> corners() const;
};

struct AntennaStructure {
  std::vector<StructureWire> wires;
  std::vector<StructureSegment> segments;
  std::vector<StructurePatch> patches;
  friend bool operator==(const AntennaStructure&, const AntennaStructure&) = default;

  bool empty() const { return segments.empty() && patches.empty(); }
};

// The box around every segment end and patch corner.
struct StructureExtent {
  Point3 low, high;
};
std::optional<StructureExtent> extentOf(const AntennaStructure& structure);

// The distance from the origin to the farthest segment end or patch corner, 0 for none.
double farthestPointOf(const AntennaStructure& structure);

// The number of wires the segments make up: a new wire starts where the tag or the radius
// changes or a segment is not joined to the one before it in the listing's order (two wires
// joined end to end in that order count as one).
std::int32_t wireCountOf(const AntennaStructure& structure);

}  // namespace radview
