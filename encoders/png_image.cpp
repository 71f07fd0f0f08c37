#include "encoders/png_image.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "encoders/image_scale.h"

namespace radview {
namespace {

// Where libpng's callbacks leave what they report. libpng reports its errors by longjmp
// back to the setjmp in writeImage, so everything with a destructor lives outside that frame
// and the callbacks catch whatever C++ throws before it could cross libpng's C frames.
struct Encoder {
  std::string bytes;
  bool outOfMemory = false;
  char message[128] = "";
};

void writeBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* encoder = static_cast<Encoder*>(png_get_io_ptr(png));
  try {
    encoder->bytes.append(reinterpret_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    encoder->outOfMemory = true;
  }
  if (encoder->outOfMemory) png_error(png, "out of memory");
}

void flushBytes(png_structp) {}

[[noreturn]] void reportError(png_structp png, png_const_charp message) {
  auto* encoder = static_cast<Encoder*>(png_get_error_ptr(png));
  std::strncpy(encoder->message, message, sizeof encoder->message - 1);
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Returns false when libpng reported an error. `row` holds one scaled row, made by the caller so
// that nothing is allocated between setjmp and longjmp.
bool writeImage(png_structp png, png_infop info, const Picture& picture, int scale,
                PngPixels pixels, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;

  const auto width = static_cast<png_uint_32>(Picture::kWidth * scale);
  const auto height = static_cast<png_uint_32>(Picture::kHeight * scale);
  const int depth = pixels == PngPixels::Bytes ? 8 : 4;
  png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kPalette.size()];
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  }
  png_set_PLTE(png, info, palette, static_cast<int>(kPalette.size()));

  // A picture is mostly black with thin lines: runs of one byte, which run-length matching
  // (Z_RLE) finds at the speed of deflate's fastest level, for smaller files. The Up filter
  // turns every repeated row of an enlarged picture into zeros, which Z_RLE then stores in a
  // few bits; it costs no time at scale 1 and still saves a little there. On the side view of
  // the 1° listing, at scale 1 / 2 / 8: 15.7 / 25.2 / 55 kB in 2.6 / 3.5 / 39 ms, against
  // 22.4 / 51.8 / 409 kB in 2.8 / 3.9 / 39 ms for level 1 without a filter and 12.2 / 20.2 kB
  // in 7.5 / 9.6 ms for the default level 6 (bench/images_bench.cpp has the chosen form).
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);

  for (int y = 0; y < Picture::kHeight; ++y) {
    const std::uint8_t* source = picture.data() + y * Picture::kWidth;
    png_bytep out = row;
    if (pixels == PngPixels::Bytes) {
      for (int x = 0; x < Picture::kWidth; ++x) {
        const auto colour = static_cast<png_byte>(source[x] & 15);
        for (int k = 0; k < scale; ++k) *out++ = colour;
      }
    } else {
      // The scaled row's pixels two a byte, the first in the high nibble; the width is even.
      int half = 0;
      png_byte high = 0;
      for (int x = 0; x < Picture::kWidth; ++x) {
        const auto colour = static_cast<png_byte>(source[x] & 15);
        for (int k = 0; k < scale; ++k) {
          if (half == 0) {
            high = static_cast<png_byte>(colour << 4);
          } else {
            *out++ = static_cast<png_byte>(high | colour);
          }
          half ^= 1;
        }
      }
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encodePng(const Picture& picture, int scale, PngPixels pixels) {
  checkImageScale(scale);
  std::vector<png_byte> row(static_cast<std::size_t>(Picture::kWidth) * scale);
  Encoder encoder;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, reportError, ignoreWarning);
  if (!png) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &encoder, writeBytes, flushBytes);
  const bool written = writeImage(png, info, picture, scale, pixels, row.data());
  png_destroy_write_struct(&png, &info);
  if (encoder.outOfMemory) throw std::bad_alloc();
  if (!written) throw std::runtime_error(std::string("PNG encoding failed: ") + encoder.message);
  return std::move(encoder.bytes);
}

}  // namespace radview
