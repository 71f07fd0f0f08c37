/*
 * Makes small whole-sphere shapes and damages listing text at random places; the result depends
 * only on the arguments and the generator's state, so the same seed brings back the same damaged
 * text.
 */
#include "tests/support/listing_mutation.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace radview::testing {

ListingShape smallShape(int thetaCount, int phiCount) {
  ListingShape shape;
  shape.thetaFirst = 0;
  // Both ends are included, so 37 directions lie 180 / 36 = 5 degrees apart. The max keeps a count
  // of 1 from dividing by zero.
  shape.thetaStep = 180.0 / std::max(thetaCount - 1, 1);
  shape.thetaCount = thetaCount;
  shape.phiStep = 360.0 / std::max(phiCount - 1, 1);
  shape.phiCount = phiCount;
  return shape;
}

// Bytes that change how items and lines divide, and numbers that raise.
std::string mutateListing(std::string bytes, std::mt19937& random, int mutations) {
  static const char* const kPieces[] = {
      ",",         "\"",     std::string_view("\0", 1).data(),
      "\x1a",      "\r",     "\n",
      "\n\r",      "\r\r",   " ",
      "\t",        "E",      "D",
      "-",         ".",      "%",
      "&H",        "&",      "1E39",
      "1.5%",      "12%",    ",,",
      "\" \r\n\"", "  \r\n",
  };
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Cuts can empty the text, and pick(0) would then divide by zero.
  for (int k = 0; k < mutations && !bytes.empty(); ++k) {
    const std::size_t at = pick(bytes.size());
    const std::size_t which = pick(std::size(kPieces));
    // The NUL piece is one byte long; the others are C strings.
    const std::string piece = which == 2 ? std::string(1, '\0') : std::string(kPieces[which]);
    switch (pick(4)) {
      case 0:
        bytes.insert(at, piece);
        break;
      case 1:
        // Near the end the piece replaces fewer bytes than it has, so the text may grow.
        bytes.replace(at, std::min(piece.size(), bytes.size() - at), piece);
        break;
      case 2:
        bytes.erase(at, 1 + pick(3));
        break;
      default:
        bytes.erase(at, std::min<std::size_t>(pick(40), bytes.size() - at));
        break;
    }
  }
  return bytes;
}

}  // namespace radview::testing
