// Writes a small drawing as SVG, for the end-to-end test that a browser renders it as the
// picture would be: a black background, a long horizontal line in light green from (100, 100)
// to (500, 100), a yellow circle of radius 50 about (320, 300), a magenta line along row 8 from
// column 0 to 120 half covered by a caption at row 1, column 1 ("A & <B>" in white: its cells,
// pixels 0 … 55 of rows 0 … 15, are painted black first), and a light blue diagonal from
// (600, 400) to (620, 420).
//
//   radview_svg_sample OUT.svg
#include <cstdio>
#include <string>

#include "encoders/svg_drawing.h"
#include "raster/drawing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.svg\n", argv[0]);
    return 64;
  }
  using namespace radview;
  Drawing drawing;
  drawing.items.push_back(DrawnLine{{100, 100}, {500, 100}, 10});
  drawing.items.push_back(DrawnCircle{{320, 300}, 50, 14});
  drawing.items.push_back(DrawnLine{{0, 8}, {120, 8}, 13});
  drawing.items.push_back(DrawnText{1, 1, "A & <B>", 15});
  drawing.items.push_back(DrawnLine{{600, 400}, {620, 420}, 9});
  const std::string svg = writeSvg(drawing);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
