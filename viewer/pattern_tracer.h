// The pattern itself: a wireframe of straight segments between the projected points of
// neighbouring table records, read again from the listing on every redraw.
#pragma once

#include <cstdint>

#include "services/screen.h"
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

// Where the tracers read and draw.
struct TraceTarget {
  PatternTable& table;
  Screen& screen;
};

// How the view from above is traced. The defaults are the dialogue's: the last two theta rows of
// every group are left out, and every curve is open. The command line traces every row, and
// closes each curve, joining its last phi group back to its first, when the phi values go
// round the full circle (which its caller decides).
struct HorizontalRules {
  bool everyThetaRow = false;
  bool closeRings = false;
};

// One curve per theta row, across the phi groups. Both walks start at firstRecord and leave the
// file where the reads and skips without the index would leave it. thetaSpan is the typed theta
// count minus one, widened so that both ends of the count work.
void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain, HorizontalRules rules = {});
// One curve per phi group, across its theta rows.
void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth);

}  // namespace radview
