/*
 * Encodes pictures as PNG and reads them back with libpng, comparing the header, the palette and
 * the stored colour indices with the source picture. `decodePng` sets up the reader over a
 * `Source`, and `decodeInto` drives it while libpng fetches its input through `readBytes`. A
 * libpng error jumps back into `decodeInto`, which returns false, and `decodePng` turns that into
 * an exception that fails the test. Bytes left over after the image fail it too.
 */
#include "encoders/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoders/image_scale.h"
#include "tests/encoders/images/drawn_pictures.h"

namespace radview::testing {
namespace {

// A PNG as libpng reads it back, without any transformation: the header's fields, the palette
// and the rows of bytes as stored.
struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
  std::vector<Rgb> palette;
  std::vector<std::vector<png_byte>> rows;
};

// Holds a reference, so the string must outlive it. `next` never passes the end, because
// `readBytes` checks the remaining length before it advances.
struct Source {
  const std::string& bytes;
  std::size_t next = 0;
};

void readBytes(png_structp png, png_bytep into, png_size_t size) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in `decodeInto`, so the copy below never
  // runs past the string. Subtracting from the size avoids the overflow that `next + size` could
  // have.
  if (source->bytes.size() - source->next < size) png_error(png, "read past the end");
  std::memcpy(into, source->bytes.data() + source->next, size);
  source->next += size;
}

// Everything that can be longjmp'ed over is plain data made by the caller.
bool decodeInto(png_structp png, png_infop info, DecodedPng& out) {
  // setjmp gives 0 when called directly and another value when libpng jumps back here after an
  // error. It has to come before the first read, which may already fail.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, &out.interlace,
               nullptr, nullptr);
  png_colorp palette = nullptr;
  int count = 0;
  // The palette array belongs to libpng and goes away with the read structure, so its entries are
  // copied out here.
  if (png_get_PLTE(png, info, &palette, &count) != 0) {
    for (int i = 0; i < count; ++i)
      out.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  }
  out.rows.resize(out.height);
  // Bytes, not pixels: at scale 1 a row of 640 pixels takes 640 bytes at 8 bits and 320 at 4 bits.
  const png_size_t rowBytes = png_get_rowbytes(png, info);
  for (auto& row : out.rows) {
    row.resize(rowBytes);
    png_read_row(png, row.data(), nullptr);
  }
  // Reads on through the closing chunk. Without it `next` would stop short of the end and
  // `decodePng` would report leftover bytes for a good file.
  png_read_end(png, nullptr);
  return true;
}

DecodedPng decodePng(const std::string& bytes) {
  DecodedPng decoded;
  Source source{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, readBytes);
  const bool ok = decodeInto(png, info, decoded);
  // Freed before either throw, so a failed read does not leak the libpng structures.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) throw std::runtime_error("libpng could not read the PNG");
  if (source.next != bytes.size()) throw std::runtime_error("bytes after the PNG's end");
  return decoded;
}

TEST(PngImageTest, DecodesToThePicturePixelForPixelThroughThePalette) {
  const Picture picture = everyColourPicture();
  for (const int scale : {1, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const DecodedPng png = decodePng(encodePng(picture, scale));
    EXPECT_EQ(png.width, static_cast<png_uint_32>(640 * scale));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(480 * scale));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    EXPECT_EQ(png.palette, std::vector<Rgb>(kPalette.begin(), kPalette.end()));
    ASSERT_EQ(png.rows.size(), png.height);
    int differences = 0;
    for (png_uint_32 y = 0; y < png.height; ++y) {
      ASSERT_EQ(png.rows[y].size(), png.width);
      for (png_uint_32 x = 0; x < png.width; ++x) {
        const std::uint8_t want =
            picture.at(static_cast<int>(x) / scale, static_cast<int>(y) / scale);
        // The counter goes up only for a wrong pixel, since && skips it otherwise. The first ten
        // are reported one by one, and the check after the loops gives the total.
        if (png.rows[y][x] != want && ++differences <= 10) {
          ADD_FAILURE() << "(" << x << "," << y << ") is " << int{png.rows[y][x]} << " not "
                        << int{want};
        }
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

// The terminal's form: two pixels a byte, the first in the high nibble.
TEST(PngImageTest, NibblesHoldTheSamePixelsTwoAByte) {
  const Picture picture = everyColourPicture();
  for (const int scale : {1, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const DecodedPng png = decodePng(encodePng(picture, scale, PngPixels::Nibbles));
    EXPECT_EQ(png.width, static_cast<png_uint_32>(640 * scale));
    EXPECT_EQ(png.bitDepth, 4);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.palette, std::vector<Rgb>(kPalette.begin(), kPalette.end()));
    ASSERT_EQ(png.rows.size(), png.height);
    int differences = 0;
    for (png_uint_32 y = 0; y < png.height; ++y) {
      // 640 times any scale is even, so no row ends in a half-filled byte.
      ASSERT_EQ(png.rows[y].size(), png.width / 2);
      for (png_uint_32 x = 0; x < png.width; ++x) {
        const png_byte pair = png.rows[y][x / 2];
        // Pixel 5, for example, is in byte 2, and being odd it is the low nibble.
        const int got = x % 2 == 0 ? pair >> 4 : pair & 15;
        const int want = picture.at(static_cast<int>(x) / scale, static_cast<int>(y) / scale);
        if (got != want && ++differences <= 10) {
          ADD_FAILURE() << "(" << x << "," << y << ") is " << got << " not " << want;
        }
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

TEST(PngImageTest, AnEmptyPictureAndTheLargestScale) {
  const Picture black;
  const DecodedPng small = decodePng(encodePng(black));
  for (const auto& row : small.rows) EXPECT_EQ(row, std::vector<png_byte>(640, 0));

  // The header alone: width and height big-endian after the signature and the chunk's head.
  const std::string large = encodePng(everyColourPicture(), kMaxImageScale);
  // Without the casts to unsigned char, a byte of 0x80 or more could be negative where char is
  // signed and would spoil the higher bits.
  auto word = [&](std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(large[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(large[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(large[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(large[at + 3])};
  };
  // The signature takes 8 bytes and the chunk's length 4, so the type is at 12, the width at 16
  // and the height at 20. Reading these fields avoids decoding the largest image.
  ASSERT_EQ(large.compare(12, 4, "IHDR"), 0);
  EXPECT_EQ(word(16), 640u * kMaxImageScale);
  EXPECT_EQ(word(20), 480u * kMaxImageScale);
}

// 0x1c is 28, and 28 - 16 = 12; 0xff leaves 15. `set` takes x first, while the decoded rows are
// indexed by y first.
TEST(PngImageTest, IndicesAboveFifteenAreTakenModuloSixteen) {
  Picture picture;
  picture.set(5, 7, 0x1c);
  picture.set(639, 479, 0xff);
  const DecodedPng png = decodePng(encodePng(picture));
  EXPECT_EQ(png.rows[7][5], 12);
  EXPECT_EQ(png.rows[479][639], 15);
}

TEST(PngImageTest, RefusesScalesOutsideTheRange) {
  const Picture picture;
  // With 1 << 30 the width 640 * scale no longer fits an int, so the scale has to be refused
  // before any size is computed from it.
  for (const int scale : {0, -1, -1000, kMaxImageScale + 1, 1 << 30}) {
    EXPECT_THROW(encodePng(picture, scale), std::invalid_argument) << scale;
  }
}

}  // namespace
}  // namespace radview::testing
