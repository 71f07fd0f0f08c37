// The figures of merit of a pattern table, from the gain column its grid holds: the peak and its
// direction, the front-to-back ratio, and the -3 dB beamwidths in the azimuth and the elevation
// plane through the peak.
//
// - Peak: the first record, in table order, holding the largest gain. A gain of -999.99 dB (NEC's
//   "no signal") is below every real gain; it is the peak only when every record has it.
// - Front to back: the peak gain minus the gain of the record behind it, at the same theta and
//   phi + 180: the group whose phi is nearest phi + 180 on the circle, if it lies within half a
//   phi step, and in it the record whose theta is nearest, if within half a theta step. When the
//   grid has no such group, the same direction written as (-theta, phi) is looked for in the
//   same way (a grid of theta -90…90 over phi 0…180 holds the back of its peak there). None
//   when neither is in the grid, and none when the peak or the back has no signal: a gain at
//   NEC's floor of -999.99 dB says that the field vanishes there, not how strong it is, so a
//   difference with it measures nothing. At a pole (theta 0 or 180) the back is the peak's own
//   direction: the ratio is 0.
// - Beamwidths: those of the azimuth cut at the peak's theta row and of the elevation cut in the
//   plane of the peak's phi (continued over the pole through phi + 180 when the grid has that
//   group), measured from the peak; see polar_cut.h for the cuts, the interpolation, the
//   wrap-around on a full circle and the widths that have no meaning.
// - Take-off angle: the peak's elevation above the horizon, 90 - |theta| (theta brought into
//   -180…180, so that a theta beyond the pole counts as the direction it stands for).
// - Edges: where the beamwidths are measured, the angles of the two -3 dB points. In the
//   azimuth plane, the phi of each, seen from above and brought into 0…360: the low edge lies
//   clockwise of the peak, the high edge counterclockwise (so the low one is the larger
//   number when the beam spans phi 0). In the elevation plane, the elevation of each, 90 minus
//   the cut's theta (theta counted from the zenith towards the peak's side, negative over the
//   zenith), low below the peak and high above it; beyond the zenith the elevation goes on
//   past 90.
// - Front to rear: see frontToRearOf (polar_cut.h), in the azimuth cut at the peak's theta.
// - Side-lobe levels: see CutFigures::sideLobe, in the same two cuts as the beamwidths.
// None of them without records or when the peak has no signal.
#pragma once

#include <cstdint>
#include <optional>

#include "viewer/pattern_grid.h"

namespace radview {

struct FiguresOfMerit {
  std::optional<Peak> peak;                                  // none for a table without records
  std::optional<float> frontToBack;                          // dB
  std::optional<std::int32_t> backRecord;                    // the record it is measured against
  std::optional<float> azimuthBeamwidth;                     // degrees
  std::optional<float> elevationBeamwidth;                   // degrees
  std::optional<float> takeOff;                              // degrees above the horizon
  std::optional<float> azimuthLowEdge, azimuthHighEdge;      // phi, degrees
  std::optional<float> elevationLowEdge, elevationHighEdge;  // elevation, degrees
  std::optional<float> frontToRear;                          // dB
  std::optional<float> azimuthSideLobe, elevationSideLobe;   // dB, 0 or below
  friend bool operator==(const FiguresOfMerit&, const FiguresOfMerit&) = default;
};

FiguresOfMerit figuresOf(const PatternGrid& grid);

// Returns the record in the direction behind (theta, phi), as the front-to-back ratio finds it.
std::optional<std::int32_t> backRecordOf(const PatternGrid& grid, float theta, float phi);

}  // namespace radview
