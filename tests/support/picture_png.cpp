/*
 * Converts a picture of palette indices into an 8-bit RGB PNG through libpng, expanding one
 * scanline at a time into a reused buffer, and builds the path at which such a file is put.
 */
#include "tests/support/picture_png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace radview::testing {

bool writePicturePng(const Picture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a nonzero value; the block is then skipped,
  // ok stays false and the cleanup below still runs.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, Picture::kWidth, Picture::kHeight, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(Picture::kWidth * 3);
    for (int y = 0; y < Picture::kHeight; ++y) {
      for (int x = 0; x < Picture::kWidth; ++x) {
        const Rgb& colour = kPalette[picture.at(x, y) & 15];
        row[3 * x] = colour.r;
        row[3 * x + 1] = colour.g;
        row[3 * x + 2] = colour.b;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may show up only here. The close stands first
  // so that it also runs when ok is false.
  return std::fclose(file) == 0 && ok;
}

std::string failurePicturePath(const std::string& name) {
  const char* dir = std::getenv("RADVIEW_TEST_OUTPUT");
  // An empty variable counts as unset; otherwise the path would begin at the root directory.
  std::string path = dir && *dir ? std::string(dir) + "/" : std::string();
  return path + name + ".png";
}

}  // namespace radview::testing
