// The antenna drawn in a picture: each segment of the listing's structure as a line, its patches
// as their outlines, the fed segments marked, the ground as the ring (or, seen edge on, the
// line) where the plane z = 0 cuts the sphere of the drawing's radius, and with the currents
// each segment in the colour of its current relative to the largest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "raster/points.h"
#include "viewer/antenna_structure.h"
#include "viewer/frequency_block.h"
#include "viewer/pattern_tracer.h"

namespace radview {

class Screen;

namespace palette {
inline constexpr std::int16_t kAntenna = 14;  // yellow
inline constexpr std::int16_t kFeed = 13;     // light magenta
inline constexpr std::int16_t kGround = 6;    // brown
// A segment the currents' table leaves out, when the others are in their currents' colours.
inline constexpr std::int16_t kNoCurrent = 7;  // light grey
}  // namespace palette

// The currents' colours, from the smallest fifth of the largest current to the largest.
inline constexpr std::int16_t kCurrentRamp[] = {9, 11, 10, 14, 12};

// The colour of a current `relative` to the largest (0 to 1).
std::int16_t currentColour(double relative);

struct AntennaLook {
  const AntennaStructure* structure = nullptr;
  // The segments the sources feed (their numbers in SEGMENTATION DATA).
  std::span<const std::int32_t> fedSegments;
  // With currents, each segment takes the colour of its own, a segment without one light grey;
  // without any currents, the antenna is drawn in its own colour.
  std::span<const SegmentCurrent> currents;
  bool colourByCurrent = false;
  std::optional<Ground::Kind> ground;  // drawn unless free space or none
};

// Whether the segments are drawn in their currents' colours: asked for, and currents to show.
bool colouredByCurrent(const AntennaLook& look);

// Where the antenna goes on the screen: the point of space at the centre, and the scale that
// puts the point farthest from it `radius` pixels from the centre; the ground's ring has a
// radius of its own (the pattern's outer circle, where its horizon is).
struct AntennaPlace {
  Point3 origin;
  FloatPoint centre;
  float radius = 0;
  float groundRadius = 0;
};

// Draws the antenna as seen in `view`; a structure without segments or patches draws nothing.
// Leaves colour 15 current.
void drawAntenna(Screen& screen, const AntennaLook& look, const SpaceView& view,
                 const AntennaPlace& place);

// Returns the screen point of `point` as drawAntenna places it.
FloatPoint antennaPoint(const Point3& point, const SpaceView& view, const AntennaPlace& place,
                        double farthest);

// Prints the currents' legend: `title` then one line per colour of the ramp, the largest first,
// from text row `row` in column `column`.
void printCurrentLegend(Screen& screen, std::string_view title, int row, int column);

}  // namespace radview
