// The picture a vertical redraw leaves for a generated full-sphere listing: the frame, the
// scale, the labels and the pattern's trace, as the terminal encoders' tests and benchmarks
// send it.
#pragma once

#include "raster/picture.h"

namespace radview::testing {

// The listing of the whole sphere at `stepDegrees` (theta 0…180, phi 0…360), seen from
// `viewAzimuth` degrees.
Picture fullSpherePicture(int stepDegrees, float viewAzimuth = 0);

}  // namespace radview::testing
