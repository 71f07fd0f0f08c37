// The picture as vector elements: what the screen drew, so that the same drawing can be written
// as a vector image. Coordinates are pixels of the 640 × 480 picture, as the screen has them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "raster/points.h"

namespace radview {

// What the screen drew, in order, as vector elements: what is painted later wins.
struct DrawnLine {
  IntPoint from, to;  // the rounded ends, both pixels set
  std::uint8_t colour;
};
struct DrawnCircle {
  IntPoint centre;
  int radius;  // in whole pixels
  std::uint8_t colour;
};
// Cells (1-based) on one row; each cell repainted whole: glyph in colour, the rest of the cell
// black.
struct DrawnText {
  int row, column;
  std::string text;
  std::uint8_t colour;
};
using DrawnItem = std::variant<DrawnLine, DrawnCircle, DrawnText>;
struct Drawing {
  std::vector<DrawnItem> items;
  // The text window scrolled during the recording, so the items drawn before it no longer show
  // where their pixels are.
  bool scrolled = false;
};

}  // namespace radview
