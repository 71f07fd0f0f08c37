// A DEC sixel decoder written from the protocol, to read back what the sixel encoder writes: the
// device control string with its parameters, raster attributes, colour registers (RGB in
// percent), repeats, graphics carriage return and new line. It keeps the register that painted
// each pixel and notes everything that a careful encoder would not write.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "raster/picture.h"

namespace radview::testing {

struct SixelImage {
  std::vector<int> parameters;  // P1 ; P2 ; ... before "q"
  int aspectNumerator = 0;      // raster attributes " Pan ; Pad ; Ph ; Pv
  int aspectDenominator = 0;
  int width = 0;
  int height = 0;
  std::map<int, Rgb> registers;  // as defined, in percent
  std::vector<int> pixels;       // the register that last painted each pixel, −1 for none
  std::vector<std::string> faults;

  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

SixelImage decodeSixel(std::string_view sequence);

// A percent widened to 0…255 as terminals do it: × 255 / 100, rounded.
int percentToIntensity(int percent);

// The palette colour nearest to `colour`, by squared distance.
int nearestPaletteIndex(Rgb colour);

}  // namespace radview::testing
