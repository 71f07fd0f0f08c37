// Compares a renderer's screenshot of a picture's SVG with the PNG of the same picture, for the
// end-to-end test that browsers and librsvg draw the SVG where the PNG has it:
// - text: every cell of every <text> element of the SVG shows ink in the screenshot when its
//   character is not a blank and none when it is (a renderer that drops or collapses a blank
//   draws the characters after it a cell to the left);
// - lines: every pixel of the PNG that lies outside the texts' cells and is not black has a
//   pixel of its colour in the screenshot within one pixel of it, at least `share` of them.
// Prints what differs and returns 1, or 0 when the screenshot agrees.
//
//   radview_render_compare PICTURE.png PICTURE.svg SHOT.png [share]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/indexed_png.h"
#include "tests/support/svg_reader.h"

namespace {

using radview::Rgb;
using radview::testing::RgbImage;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kBaseline = 12;

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isBlack(Rgb c) {
  return c.r < 40 && c.g < 40 && c.b < 40;
}

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) < 48 && std::abs(a.g - b.g) < 48 && std::abs(a.b - b.b) < 48;
}

// Ink in the middle of the cell, away from what a neighbour's glyph may reach into it.
bool cellHasInk(const RgbImage& image, int row, int column) {
  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  for (int y = top + 2; y < top + kCellHeight - 2; ++y) {
    for (int x = left + 2; x < left + kCellWidth - 2; ++x) {
      if (x < image.width && y < image.height && !isBlack(image.at(x, y))) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s PICTURE.png PICTURE.svg SHOT.png [share]\n", argv[0]);
    return 64;
  }
  const double share = argc == 5 ? std::atof(argv[4]) : 0.99;
  const auto picture = radview::testing::decodePng(readFile(argv[1]));
  const auto shot = radview::testing::decodePng(readFile(argv[3]));
  if (!picture || !shot) {
    std::fprintf(stderr, "cannot read the PNGs\n");
    return 2;
  }
  if (shot->width < picture->width || shot->height < picture->height) {
    std::fprintf(stderr, "the screenshot is %dx%d\n", shot->width, shot->height);
    return 2;
  }
  const radview::testing::Document svg = radview::testing::parseSvg(readFile(argv[2]));

  int faults = 0;
  std::set<std::pair<int, int>> textCells;
  for (const radview::testing::Element* text : svg.all("text")) {
    std::istringstream xs(text->at("x"));
    const int row = (std::stoi(text->at("y")) - kBaseline) / kCellHeight + 1;
    std::size_t k = 0;
    for (int x = 0; xs >> x; ++k) {
      const int column = x / kCellWidth + 1;
      textCells.insert({row, column});
      const bool blank = k >= text->text.size() || text->text[k] == ' ';
      if (cellHasInk(*shot, row, column) == !blank) continue;
      ++faults;
      std::printf("row %d, column %d ('%c' of \"%s\"): %s\n", row, column,
                  blank ? ' ' : text->text[k], text->text.c_str(),
                  blank ? "ink in a blank cell" : "no ink");
    }
  }

  long long linePixels = 0, matched = 0;
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const Rgb colour = picture->at(x, y);
      if (isBlack(colour)) continue;
      if (textCells.count({y / kCellHeight + 1, x / kCellWidth + 1}) != 0) continue;
      ++linePixels;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= shot->width || sy >= shot->height) continue;
          found = near(shot->at(sx, sy), colour);
        }
      }
      matched += found;
    }
  }
  const double got = linePixels == 0 ? 1.0 : static_cast<double>(matched) / linePixels;
  std::printf("lines: %lld of %lld pixels matched (%.4f)\n", matched, linePixels, got);
  if (got < share) ++faults;
  std::printf("%d text cells\n", static_cast<int>(textCells.size()));
  return faults == 0 ? 0 : 1;
}
