/*
 * libpng's simplified interface works in two calls: the first reads the header for the size, the
 * second converts the image to RGB straight into the pixels.
 */
#include "tests/support/indexed_png.h"

#include <png.h>

namespace radview::testing {

std::optional<RgbImage> decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // libpng writes plain byte triples, so Rgb must have no padding.
  static_assert(sizeof(Rgb) == 3);
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace radview::testing
