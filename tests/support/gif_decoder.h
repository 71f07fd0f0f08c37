// A GIF read back with giflib, for the tests of the animations.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raster/picture.h"

namespace radview::testing {

// A GIF as giflib reads it back: the canvas after each frame, composited as a viewer does
// (each frame's rectangle drawn over what the frames before it left), and what the frames
// say of themselves.
struct DecodedFrame {
  int left, top, width, height;
  GraphicsControlBlock control;
  bool hasLocalColours;
  std::vector<std::uint8_t> canvas;  // the whole canvas once this frame is drawn
};

struct DecodedGif {
  int width = 0, height = 0;
  std::vector<Rgb> palette;
  std::optional<int> loops;  // NETSCAPE2.0 loop count; 0: for ever
  std::vector<DecodedFrame> frames;
};

// Raises std::runtime_error when giflib cannot read the bytes, or a frame runs off the canvas.
DecodedGif decodeGif(const std::string& bytes);

}  // namespace radview::testing
