// A polar cut through a pattern table: the gains along one theta row (azimuth cut, seen from
// above) or in one vertical plane (elevation cut, seen from the side), their figures (front to
// back, -3 dB beamwidth) and the 640 × 480 picture of the cut.
//
// Angles in the plot, in degrees:
// - Azimuth cut at theta T: phi counterclockwise from the +X axis, which points right. A record
//   of a theta beyond the pole (a negative theta, or one above 180, as the classic engine's
//   theta -180…0 has) looks at the far side: it is drawn at phi + 180, where the view from above
//   shows it. So the row of -T, when the grid has one, lies on the same cone and joins the cut
//   (a grid of theta -90…90 over phi 0…175 holds each half of the horizon in one of the rows).
//   Angles are brought into 0…360.
// - Elevation cut in the plane of phi P: theta from the zenith, which points up; records of the
//   group of phi P lie at +theta (to the right), those of the group of phi P + 180 at -theta
//   (mirrored to the left), so that a negative theta of the group P also lands on the left.
//   Angles are brought into -180…180 (-180 itself becomes 180, the nadir).
//
// Points that fall on one angle (within 0.01°: theta 0 of both half-planes, phi 0 and 360)
// are one point: the one with the larger gain, the first in table order among equals. Two
// neighbouring points are joined (the curve runs between them and the gain is interpolated
// between them) when they lie at most one grid step apart (plus 0.01°): the phi step of the
// grid for an azimuth cut, its theta step for an elevation cut. The cut covers the full circle
// when the last point is joined to the first as well.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "raster/screen.h"
#include "viewer/pattern_grid.h"

namespace radview {

struct CutPoint {
  float angle = 0;  // degrees in the plot, as above
  float gain = 0;   // dB
  std::int32_t record = 0;
  friend bool operator==(const CutPoint&, const CutPoint&) = default;
};

struct PolarCut {
  CutKind kind = CutKind::Azimuth;
  // The theta of the row (azimuth) or the phi of the right half-plane (elevation), as the
  // grid holds it.
  float angle = 0;
  // The angle asked for, when the grid has no row or plane within 0.01° of it and the nearest
  // was taken.
  std::optional<float> asked;
  // The table's peak: the 0 dB of the scale and the direction in the caption; the total gain's
  // when the cut is of another column.
  std::optional<Peak> tablePeak;
  std::vector<CutPoint> points;  // by increasing angle
  // joinsNext[i]: point i is joined to point i + 1; the last entry joins the last point to the
  // first.
  std::vector<bool> joinsNext;
  bool fullCircle = false;
  // The point the cut's figures are measured from: its largest gain, the first in table order
  // among equals (the table's peak whenever the cut passes through it).
  std::optional<std::size_t> maximum;
  // Azimuth: the row lies beyond the pole and is drawn at phi + 180.
  bool farSide = false;
  // The grid's step along the cut: its phi step (azimuth) or theta step (elevation).
  float step = 0;
};

// Returns the cut of the given kind through the table's peak (its theta row, or the plane of
// its phi, of phi + 180 when the peak's theta lies beyond the pole, so that the peak is on the
// right) when `angle` is none; else through the theta row or phi plane nearest `angle`. For an
// elevation cut, the plane of phi P + 180 is the plane of P seen from behind: asked for a phi
// whose mirror is nearer to a group, the cut takes that group as its left half. The table's
// peak is the grid's own, or `reference` when given: a record of the grid (the total gain's
// peak, for a cut of another column), the scale's 0 dB and the direction of the default cut.
PolarCut makeCut(const PatternGrid& grid, CutKind kind, std::optional<float> angle = std::nullopt,
                 const std::optional<Peak>& reference = std::nullopt);

struct CutFigures {
  // The maximum's gain minus the gain at the angle opposite it in the cut (phi + 180 in an
  // azimuth cut, the mirror -theta in an elevation cut), the nearest point within half a step;
  // none when the cut has no point there or either has no signal (frontToBackOf).
  std::optional<float> frontToBack;
  // The -3 dB beamwidth around the maximum, in degrees: the angle between the two points
  // where the gain, interpolated linearly in dB between joined neighbours, first falls to 3 dB
  // below the maximum on either side. None when it does not fall that far on one side before
  // the cut ends or comes round to the maximum again, and none when it falls there onto a
  // point without a signal: the column drops from the maximum straight to NEC's floor (a
  // lone value among -999.99), and a width interpolated towards the floor measures nothing.
  std::optional<float> beamwidth;
  // The two angles where it falls to -3 dB, on the unrolled circle (left < right).
  std::optional<float> leftEdge, rightEdge;
  // The side-lobe level in dB (0 or below): the largest local maximum beyond the main lobe,
  // minus the maximum. The main lobe runs from the maximum over joined neighbours to the first
  // local minimum on each side (the first point whose next one is higher), or to where the cut
  // ends or breaks when there is none. A local maximum is a point, or a run of points of equal
  // gain, outside the main lobe whose joined neighbours on both sides are both lower. None
  // when the cut has no such point or the maximum has no signal.
  std::optional<float> sideLobe;
};

CutFigures cutFiguresOf(const PolarCut& cut);

// The front-to-rear ratio of an azimuth cut: the maximum's gain minus the largest gain of any
// point at least 90 degrees from it in angle (within 0.01°), local maximum or not. None when the
// cut has no such point, or when the maximum or that rear has no signal (frontToBackOf).
std::optional<float> frontToRearOf(const PolarCut& cut);

// The words of a cut's captions, in printable ASCII, each with the places its values fill.
struct CutWords {
  std::string_view azimuthTitle;    // the whole title of an azimuth cut
  std::string_view elevationTitle;  // and of an elevation cut
  std::string_view file;            // {0} the listing's name
  std::string_view frequency;       // {0} the frequency, "14.100 MHz"
  std::string_view gain;            // {0} the gain column's name
  std::string_view cutAtTheta;      // {0} the azimuth cut's theta
  std::string_view cutAtPhi;        // {0} the elevation cut's phi
  std::string_view nearest;         // {0} the angle asked for
  std::string_view relativeTo;      // {0} the scale's peak gain in dBi
  std::string_view peakAt;          // {0} theta and {1} phi of the table's peak
  // The cut's own figures below a heading of their own, at most 23, 23, 31 and 37 characters:
  // {0} the front-to-back ratio ("12.30 dB" or "-"); {0} the cut's maximum in dBi, {1} "theta"
  // or "phi" and {2} its angle in the plot; {0} the beamwidth (`degrees`, whose {0} is the
  // number, or "-").
  std::string_view cutHeading;
  std::string_view cutFrontToBack;
  std::string_view cutMaximum;
  std::string_view noSignal;  // in place of the maximum, when the cut is at NEC's floor throughout
  std::string_view cutBeamwidth;
  std::string_view degrees;
};

// What the captions show besides what the cut holds.
struct CutCaptions {
  std::string file;                   // the listing's name, as typed
  std::optional<float> frequencyMHz;  // none when the listing has none
  std::string gainColumn;             // as the listing names it: TOTAL, VERT., HOR., MAJOR, ...
  const CutWords* words = nullptr;    // required
};

// Returns where a point of the cut lands: r = 200 × 10^((gain − peak) / 40) pixels from
// (320, 240).
FloatPoint cutPointPosition(const PolarCut& cut, const CutPoint& point);

// Prints the degrees round the outer circle (and an elevation cut's two half-planes) in colour 2.
void printCutAngleLabels(Screen& screen, const PolarCut& cut);

// Returns what a caption may show of outside text in `room` characters: printable ASCII, one '?'
// for any other character, and when too long its end, after "...".
std::string fittedCaption(std::string_view text, std::size_t room);

// Draws the whole picture: clears the screen, enters the graphics mode and draws the scale, the
// curve, the marker on the maximum and the captions. Gains are captioned with two decimals,
// angles with one, the frequency with three. Leaves colour 15 current.
void drawPolarCut(Screen& screen, const PolarCut& cut, const CutCaptions& captions);

}  // namespace radview
