// PNG bytes in memory: the picture as an 8-bit palette PNG, for the kitty tests and benchmarks,
// and any PNG decoded back to RGB.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/picture.h"

namespace radview::testing {

// How the PNG is made: libpng's defaults, or faster ones.
struct PngSettings {
  int bitDepth = 8;        // 8, or 4: two pixels a byte
  int level = -1;          // zlib's compression level, −1 for its default (6)
  bool runLength = false;  // zlib's Z_RLE strategy: matches only with the byte before
  bool upFilter = false;   // each row as its difference from the row above: a repeated row is 0s
};

// The picture with each pixel a `scale` × `scale` square, one palette entry per colour.
std::string encodeIndexedPng(const Picture& picture, int scale = 1, PngSettings settings = {});

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing when the bytes are not a PNG that libpng reads.
std::optional<RgbImage> decodePng(std::string_view png);

}  // namespace radview::testing
