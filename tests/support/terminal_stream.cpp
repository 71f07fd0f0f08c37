/*
 * Cuts a terminal byte stream into named pieces and checks the picture pieces against an expected
 * picture. The splitter looks at the byte after each ESC to find where the sequence ends, and each
 * byte of the stream lands in exactly one piece, in order. A picture piece keeps its raw bytes,
 * which frameDifference later hands to the sixel decoder or to the kitty and PNG decoders. Both
 * routes end in the same pixel comparison, through a callback that gives a palette index.
 */
#include "tests/support/terminal_stream.h"

#include <functional>
#include <optional>

#include "tests/support/indexed_png.h"
#include "tests/support/kitty_decoder.h"
#include "tests/support/sixel_decoder.h"

namespace radview::testing {
namespace {

constexpr char kEscape = '\x1b';

// The end of the string that starts at `at` (ESC P or ESC _): just past its ST, or npos.
std::size_t stringEnd(std::string_view stream, std::size_t at) {
  // The search starts after the two introducer bytes and takes the first terminator it finds.
  const std::size_t terminator = stream.find("\x1b\\", at + 2);
  return terminator == std::string_view::npos ? terminator : terminator + 2;
}

// The keys begin after the three bytes ESC _ G and stop at the semicolon; without a payload they
// stop before the two terminator bytes, hence the 5. From "a=T,f=100;AAAA" between those ends, the
// keys are "a=T,f=100" and the result is "T".
std::string kittyAction(std::string_view apc) {
  // ESC _ G keys ; payload ESC backslash: the value of the key a, "" without one.
  const std::string_view keys =
      apc.substr(3, apc.find(';') == std::string_view::npos ? apc.size() - 5 : apc.find(';') - 3);
  for (std::size_t at = 0; at < keys.size();) {
    const std::size_t comma = std::min(keys.find(',', at), keys.size());
    const std::string_view pair = keys.substr(at, comma - at);
    if (pair.substr(0, 2) == "a=") return std::string(pair.substr(2));
    // After the last pair this lands past the end, which stops the loop.
    at = comma + 1;
  }
  return {};
}

bool endsTransmission(std::string_view apc) {
  const std::size_t semicolon = apc.find(';');
  const std::string_view keys = apc.substr(0, semicolon);
  // Only m=1 announces more chunks, so a command without the key m is complete by itself. The
  // payload is cut off first so that its characters are not searched.
  return keys.find("m=1") == std::string_view::npos;
}

}  // namespace

std::vector<StreamPiece> splitTerminalStream(std::string_view stream) {
  std::vector<StreamPiece> pieces;
  bool inImage = false;  // the last piece is a kitty image still being transmitted
  std::size_t at = 0;
  // Takes the bytes from the current position up to end as one piece and moves the position there,
  // so callers must not advance it again.
  auto add = [&](std::string name, std::size_t end) {
    pieces.push_back({std::move(name), std::string(stream.substr(at, end - at))});
    at = end;
  };
  while (at < stream.size()) {
    if (stream[at] != kEscape) {
      std::size_t end = stream.find(kEscape, at);
      if (end == std::string_view::npos) end = stream.size();
      if (!pieces.empty() && pieces.back().name == "text") {
        pieces.back().bytes += stream.substr(at, end - at);
        at = end;
      } else {
        add("text", end);
      }
      continue;
    }
    // A lone ESC at the end has no second byte to look at.
    if (at + 1 >= stream.size()) {
      add("broken", stream.size());
      continue;
    }
    const char second = stream[at + 1];
    if (second == '7' || second == '8') {
      add(second == '7' ? "save" : "restore", at + 2);
    } else if (second == '\\') {
      add("st", at + 2);
    } else if (second == 'P' || second == '_') {
      const std::size_t end = stringEnd(stream, at);
      if (end == std::string_view::npos) {
        add("broken", stream.size());
        continue;
      }
      if (second == 'P') {
        add("sixel", end);
        continue;
      }
      const std::string_view apc = stream.substr(at, end - at);
      const std::string action = kittyAction(apc);
      // Later chunks of an image carry no action of their own, so they join the piece that the
      // first chunk opened. A chunk with an action starts a new piece even in the middle of an
      // image.
      if (inImage && action.empty()) {
        pieces.back().bytes += apc;
        at = end;
      } else if (action == "d" || action == "q") {
        add(action == "d" ? "delete" : "query", end);
      } else {
        add("kitty", end);
      }
      // This is worked out anew after each kitty command, so a delete or a query also ends the
      // joining.
      inImage = pieces.back().name == "kitty" && !endsTransmission(apc);
    } else if (second == '[') {
      // Parameters and intermediates lie below 0x40; the first byte from 0x40 to 0x7e is the final
      // one and closes the sequence.
      std::size_t end = at + 2;
      while (end < stream.size() && (stream[end] < 0x40 || stream[end] > 0x7e)) ++end;
      if (end >= stream.size()) {
        add("broken", stream.size());
        continue;
      }
      // The body leaves out ESC [ but includes the final byte. It is compared literally, so "1;1H"
      // becomes "csi:1;1H" and not "home", although both move the cursor to the same place.
      const std::string_view body = stream.substr(at + 2, end + 1 - (at + 2));
      if (body == "H") {
        add("home", end + 1);
      } else if (body == "2J") {
        add("clear", end + 1);
      } else {
        add("csi:" + std::string(body), end + 1);
      }
    } else {
      add("esc:" + std::string(1, second), at + 2);
    }
  }
  return pieces;
}

std::string outline(const std::vector<StreamPiece>& pieces) {
  std::string names;
  for (const StreamPiece& piece : pieces) {
    if (!names.empty()) names += ' ';
    names += piece.name;
  }
  return names;
}

std::vector<StreamPiece> piecesNamed(const std::vector<StreamPiece>& pieces,
                                     std::string_view name) {
  std::vector<StreamPiece> named;
  for (const StreamPiece& piece : pieces) {
    if (piece.name == name) named.push_back(piece);
  }
  return named;
}

namespace {

std::string imageDifference(int width, int height, const std::function<int(int, int)>& indexAt,
                            const Picture& picture, int scale) {
  // The size is checked first because the loops below rely on it to keep both lookups inside their
  // images.
  if (width != Picture::kWidth * scale || height != Picture::kHeight * scale) {
    return "the image is " + std::to_string(width) + " x " + std::to_string(height);
  }
  int count = 0;
  std::string first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division maps each square back to its source pixel: at scale 2, x = 6 and x = 7
      // both read column 3.
      const int want = picture.at(x / scale, y / scale);
      const int got = indexAt(x, y);
      if (got == want) continue;
      // Only the first difference in reading order is described; the others are just counted.
      if (count++ == 0) {
        first = " from (" + std::to_string(x) + "," + std::to_string(y) +
                "): " + std::to_string(got) + " instead of " + std::to_string(want);
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + first;
}

// The match must be exact. A colour outside the palette gives −1, which equals no palette index
// and so shows up as a difference.
int paletteIndexOf(Rgb colour) {
  for (int i = 0; i < 16; ++i) {
    if (kPalette[i] == colour) return i;
  }
  return -1;
}

}  // namespace

std::string frameDifference(const StreamPiece& frame, const Picture& picture, int scale) {
  if (frame.name == "sixel") {
    const SixelImage image = decodeSixel(frame.bytes);
    // Any fault fails the frame before its pixels are looked at, even if the picture would have
    // come out right.
    if (!image.faults.empty()) return "the sixel decoder found: " + image.faults.front();
    return imageDifference(
        image.width, image.height,
        [&](int x, int y) {
          const int reg = image.at(x, y);
          const auto found = image.registers.find(reg);
          // An unpainted pixel holds −1, which is never a defined register, so it ends here as
          // well.
          if (found == image.registers.end()) return -1;
          const Rgb percent = found->second;
          // Whole percents lose precision, so an exact match could fail: intensity 170 is written
          // as 67 percent and comes back as 171. The nearest palette colour absorbs this.
          return nearestPaletteIndex({static_cast<std::uint8_t>(percentToIntensity(percent.r)),
                                      static_cast<std::uint8_t>(percentToIntensity(percent.g)),
                                      static_cast<std::uint8_t>(percentToIntensity(percent.b))});
        },
        picture, scale);
  }
  if (frame.name == "kitty") {
    std::string fault;
    std::string payload;
    // The payloads are joined first and decoded as one base64 text; the fault is tested once the
    // loop is done, before the payload is used.
    for (const Chunk& chunk : parseChunks(frame.bytes, fault)) payload += chunk.payload;
    if (!fault.empty()) return fault;
    const std::optional<std::string> png = decodeBase64(payload);
    if (!png) return "the payload is no base64";
    const std::optional<RgbImage> image = decodePng(*png);
    if (!image) return "the payload is no PNG";
    return imageDifference(
        image->width, image->height, [&](int x, int y) { return paletteIndexOf(image->at(x, y)); },
        picture, scale);
  }
  return "a " + frame.name + " piece is no picture";
}

}  // namespace radview::testing
