// The antenna in the command line's pictures: inside a spherical view of the pattern, in the
// same projection, with the listing's origin at the pattern's centre (so that the ground,
// z = 0, lies on the pattern's horizon) and its farthest point at the picture's share of the
// outer circle; or alone (--structure-only), in four quadrants: from above (+X right, +Y up),
// from the front (the viewer on +X, +Y right), from the side (the viewer on -Y, +X right) and
// from the picture's viewpoint, which the keys turn, each centred on the middle of the
// antenna's box, with its overall length along each axis in the caption.
#pragma once

#include "cli/picture.h"

namespace radview {

class Screen;

// Draws the antenna over the pattern, and with currents their legend; nothing for a picture
// without a structure.
void drawAntennaInPattern(Screen& screen, const TablePicture& picture);

// Clears the screen and draws the antenna alone.
void drawAntennaAlone(Screen& screen, const TablePicture& picture);

}  // namespace radview
