// Splits what a program wrote to a terminal into its controls, texts and pictures, so that a
// test can check their order and read each picture back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster/picture.h"

namespace radview::testing {

struct StreamPiece {
  // "save" (DECSC), "restore" (DECRC), "home" (CSI H), "clear" (CSI 2 J), "st" (a lone ST),
  // "csi:<parameters and final>" (any other CSI), "sixel" (a DCS string), "kitty" (the chunks
  // of one kitty image, up to the one with m=0), "delete" and "query" (kitty commands a=d,
  // a=q), "text" (a run of other bytes), "broken" (an escape sequence cut off by the end).
  std::string name;
  std::string bytes;
};

std::vector<StreamPiece> splitTerminalStream(std::string_view stream);

// The pieces' names, separated by blanks.
std::string outline(const std::vector<StreamPiece>& pieces);

// The pieces of one name.
std::vector<StreamPiece> piecesNamed(const std::vector<StreamPiece>& pieces, std::string_view name);

// Whether a "sixel" or "kitty" piece shows exactly `picture`, each pixel a scale × scale square:
// empty when it does, else what differs.
std::string frameDifference(const StreamPiece& frame, const Picture& picture, int scale);

}  // namespace radview::testing
