// The pattern itself: a wireframe of straight segments between the projected points of
// neighbouring table records. The dialogue's records are read again from the listing on every
// redraw; the command line's come from the table's grid in memory. Both are walked by the same
// code (viewer/record_cursor.h), and the same records give the same picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/screen.h"
#include "viewer/pattern_grid.h"
#include "viewer/pattern_table.h"

namespace radview {

// (d × 6.28319) / 360, multiplied first, as a 32-bit float.
float degreesToRadians(float degrees);
// 10^((gain − peakGain) / 40) as a 32-bit float: 1 at the peak, 10^(−1/4) ten dB below it.
float gainScale(float gain, float peakGain);
// Pixels from the centre: 200 × gainScale.
float gainToRadius(float gain, float peakGain);

// Seen from above, down the Z axis.
FloatPoint projectHorizontal(const PatternRecord& record, float peakGain);
// Seen from the side, from the azimuth viewRadians (already converted by degreesToRadians).
FloatPoint projectVertical(const PatternRecord& record, float peakGain, float viewRadians);

// Where the tracers read and draw: the table in the listing...
struct TraceTarget {
  PatternTable& table;
  Screen& screen;
};
// ...or its grid, whose theta count is the one traced (thetaSpan is that count minus one).
struct GridTarget {
  const PatternGrid& grid;
  Screen& screen;
};

// Which of a grid's curves a view draws, so that a dense grid does not fill the picture: every
// rowStride-th theta row, counted from the first, and the last row of each group (the horizon
// ring of a hemisphere); every groupStride-th phi group (meridian), counted from the first,
// and with lastGroup the last one too. Each curve drawn passes through all its points. The
// defaults draw every curve.
struct CurveStrides {
  std::int32_t rowStride = 1;
  std::int32_t groupStride = 1;
  bool lastGroup = true;
};

// How the view from above is traced. The defaults are the dialogue's: the last two theta rows of
// every group are left out, and every curve is open. The command line traces every row (or
// those `strides` selects), and closes each curve, joining its last phi group back to its
// first, when the phi values go round the full circle (which its caller decides).
struct HorizontalRules {
  bool everyThetaRow = false;
  bool closeRings = false;
  CurveStrides strides{};
};

// One curve per theta row, across the phi groups. Both walks start at firstRecord and leave the
// file where the reads and skips without the index would leave it. thetaSpan is the typed theta
// count minus one, widened so that both ends of the count work.
void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain, HorizontalRules rules = {});
void traceHorizontal(GridTarget target, float peakGain, HorizontalRules rules = {});
// One curve per phi group, across its theta rows.
void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth);

// Where the command line's side view is seen from: the azimuth phi_v and the elevation theta_v
// (0 from above, 90 on the horizon as traceVertical sees it, 180 from below), in degrees.
struct ViewPoint {
  float azimuth = 0;
  float theta = 90;
};

// A record's point seen from a ViewPoint, and how far it lies in front of the plane through
// the centre that faces the viewer (negative: behind it), in pixels.
struct ViewedPoint {
  FloatPoint point;
  float depth = 0;
};
ViewedPoint projectFromViewPoint(const PatternRecord& record, float peakGain, ViewPoint view);

// What the command line adds to the side view.
struct SideViewRules {
  // The parallels too: every theta row, as the command line's view from above draws them
  // (closed round the full circle with closeRings), projected as the meridians are, so that
  // the surface reads as a mesh.
  bool parallels = false;
  bool closeRings = false;
  // Segments whose midpoint lies behind the plane through the centre facing the viewer are
  // drawn first in colour 8, then the others in colour 15. Leaves colour 15 current. The
  // segments in front are kept from the walk that draws those behind, up to `frontBuffer` of
  // them (16 bytes each); beyond that a second walk draws the rest.
  bool depthCue = false;
  std::size_t frontBuffer = std::size_t{1} << 16;
  // The meridians and parallels drawn.
  CurveStrides strides{};
};

// The meridians (and the parallels) seen from `view`: each record's point projected
// orthographically onto the plane facing the viewpoint, with Z up on the screen but from
// straight above or below (see viewedPoint). At theta 90, without parallels or depth cue, this
// is traceVertical, pixel for pixel.
void traceFromViewPoint(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                        float peakGain, ViewPoint view, const SideViewRules& rules = {});
void traceFromViewPoint(GridTarget target, float peakGain, ViewPoint view,
                        const SideViewRules& rules = {});

}  // namespace radview
