// The pixels that a line or a circle of the screen sets, worked out here from the rules of the
// graphics screen, so that pictures can be checked without asking the screen itself.
#pragma once

#include <cstdlib>
#include <set>
#include <utility>

namespace radview::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// M + 1 pixels along the major axis; the minor coordinate moves floor(j·m/M + 3/4) pixels.
inline void addLine(PixelSet& pixels, int x1, int y1, int x2, int y2) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int stepY = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy;
  const int minor = xMajor ? dy : dx;
  for (int j = 0; j <= major; ++j) {
    const int moved = major == 0 ? 0 : (4 * j * minor + 3 * major) / (4 * major);
    const int x = x1 + (xMajor ? j : moved);
    const int y = y1 + stepY * (xMajor ? moved : j);
    if (x >= 0 && x < 640 && y >= 0 && y < 480) pixels.insert({x, y});
  }
}

inline void addCircle(PixelSet& pixels, int cx, int cy, int r) {
  int x = 0, y = r, d = 1 - r;
  for (;;) {
    const Pixel points[] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y}, {cx - x, cy - y},
                            {cx + y, cy + x}, {cx - y, cy + x}, {cx + y, cy - x}, {cx - y, cy - x}};
    for (const Pixel& p : points) {
      if (p.first >= 0 && p.first < 640 && p.second >= 0 && p.second < 480) pixels.insert(p);
    }
    if (x >= y) break;
    if (d >= 0) {
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}

}  // namespace radview::testing
