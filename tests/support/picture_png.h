// Writes a picture as a PNG, so that a failing picture test can be looked at.
#pragma once

#include <string>

#include "raster/picture.h"

namespace radview::testing {

// Writes `picture` through the palette to `path`; false when the file cannot be written.
bool writePicturePng(const Picture& picture, const std::string& path);

// Where tests put pictures of their failures: $RADVIEW_TEST_OUTPUT or the working directory.
std::string failurePicturePath(const std::string& name);

}  // namespace radview::testing
