// Pictures as PNG: indexed colour with the 16-colour palette, pixel for pixel the picture the
// window shows.
#pragma once

#include <string>

#include "raster/picture.h"

namespace radview {

// Returns the whole PNG file of `picture`, each pixel enlarged to a scale × scale square. Colour
// indices are taken modulo 16. Throws std::invalid_argument for a scale outside 1 …
// kMaxImageScale (encoders/image_scale.h), std::bad_alloc when memory runs out, and
// std::runtime_error when the encoder fails otherwise.
//
// Files use a byte per pixel, which every reader of indexed PNGs accepts; a picture sent to a
// terminal uses two pixels a byte, half the bytes to filter and deflate, in about a third of
// the time.
enum class PngPixels { Bytes, Nibbles };
std::string encodePng(const Picture& picture, int scale = 1, PngPixels pixels = PngPixels::Bytes);

}  // namespace radview
