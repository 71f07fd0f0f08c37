// Drawings as SVG files: the same lines, circles and captions as the picture, as vector
// elements in the picture's colours and coordinates (640 × 480 user units, one to a pixel).
//
// The document, in the order of the drawing (what comes later is painted over what came
// before):
//   - a black <rect> over the whole picture;
//   - each run of consecutive lines of one colour as one <path>: every line is one "l"
//     subcommand (a relative lineto by whole pixels); a line that starts where the one before
//     it ended continues the path, any other starts with an "M" to the centre of its first
//     pixel (x + 0.5, y + 0.5). Stroke width 1 with square caps covers both end pixels, as the
//     screen sets them. Each "M" starts a new line of the file;
//   - each circle as a <circle> about the centre of its centre pixel, not filled;
//   - each text as a black <rect> over its cells (8 × 16 units each), then a <text> in a
//     monospace font with one x for each character, at the left edge of its cell, on the
//     baseline 12 units below the cell's top; characters the screen shows as blank cells
//     (outside 32 … 126) are written as spaces.
// The rendering hint crispEdges asks for no anti-aliasing, so that lines look like the
// picture's pixels.
#pragma once

#include <string>

#include "raster/drawing.h"

namespace radview {

std::string writeSvg(const Drawing& drawing);

}  // namespace radview
