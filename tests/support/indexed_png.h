// Any PNG decoded back to RGB, for the tests that carry PNGs (the kitty frames).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster/picture.h"  // Rgb

namespace radview::testing {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing when the bytes are not a PNG that libpng reads.
std::optional<RgbImage> decodePng(std::string_view png);

}  // namespace radview::testing
