#include "tests/support/indexed_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

namespace radview::testing {
namespace {

void appendToString(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void noFlush(png_structp) {}

}  // namespace

std::string encodeIndexedPng(const Picture& picture, int scale, PngSettings settings) {
  std::string out;
  const int width = Picture::kWidth * scale;
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_IHDR(png, info, width, Picture::kHeight * scale, settings.bitDepth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_set_compression_level(png, settings.level);
    if (settings.runLength) png_set_compression_strategy(png, Z_RLE);
    if (settings.upFilter) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    if (settings.bitDepth < 8) png_set_packing(png);
    for (int y = 0; y < Picture::kHeight; ++y) {
      const std::uint8_t* pixels = picture.data() + y * Picture::kWidth;
      png_byte* cursor = row.data();
      for (int x = 0; x < Picture::kWidth; ++x) {
        cursor = std::fill_n(cursor, scale, static_cast<png_byte>(pixels[x] & 15));
      }
      for (int i = 0; i < scale; ++i) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    out.clear();
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<RgbImage> decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  static_assert(sizeof(Rgb) == 3);
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace radview::testing
