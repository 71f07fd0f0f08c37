// The whole-number enlargement of pictures written as raster images: each pixel becomes a
// scale × scale square.
#pragma once

#include <stdexcept>
#include <string>

#include "raster/picture.h"

namespace radview {

// 16 (kMaxPictureScale) makes 10240 × 7680 pixels, a poster; beyond it a file takes seconds and
// hundreds of megabytes of pixels to write, and GIF's 16-bit sizes end at 102.
inline constexpr int kMaxImageScale = kMaxPictureScale;

// Throws std::invalid_argument for a scale outside 1 … kMaxImageScale.
inline void checkImageScale(int scale) {
  if (scale < 1 || scale > kMaxImageScale) {
    throw std::invalid_argument("the scale must be a whole number from 1 to " +
                                std::to_string(kMaxImageScale) + ", not " + std::to_string(scale));
  }
}

}  // namespace radview
