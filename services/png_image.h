// Pictures as PNG files: 8-bit indexed colour with the 16-colour palette, pixel for pixel the
// picture the window shows.
#pragma once

#include <string>

#include "services/picture.h"

namespace radview {

// The whole PNG file of `picture`, each pixel enlarged to a scale × scale square. Colour indices
// are taken modulo 16. Raises std::invalid_argument for a scale outside 1 … kMaxImageScale
// (services/image_scale.h), std::bad_alloc when memory runs out, and std::runtime_error when
// the encoder fails otherwise.
std::string encodePng(const Picture& picture, int scale = 1);

}  // namespace radview
