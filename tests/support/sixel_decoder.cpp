/*
 * Reads a sixel string byte by byte into a raster that holds a colour register number for each
 * pixel. A small cursor class splits off bytes and numbers, and the main loop dispatches on each
 * byte to paint, repeat, define or select a colour, or move. Most irregularities are noted as
 * faults and decoding goes on, so one run can report several; a wrong introduction ends it at
 * once. Raster attributes must come before the data, because they allocate the pixels.
 */
#include "tests/support/sixel_decoder.h"

#include <cctype>

namespace radview::testing {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool atEnd() const { return position_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[position_]; }
  // At the end this gives NUL without advancing, so a truncated sequence reaches the callers as a
  // byte that fits nowhere.
  char take() { return atEnd() ? '\0' : text_[position_++]; }
  bool skip(std::string_view expected) {
    if (text_.substr(position_, expected.size()) != expected) return false;
    position_ += expected.size();
    return true;
  }
  // Digits, as a number; −1 when there are none.
  int number() {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return -1;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      value = value * 10 + (take() - '0');
      // The clamp keeps the next step at 10,000,009 or less, so value cannot overflow, while the
      // remaining digits are still consumed.
      if (value > 1'000'000) value = 1'000'000;
    }
    return static_cast<int>(value);
  }
  // Numbers separated by ";".
  std::vector<int> numbers() {
    // The list has at least one entry, so values[0] can be read without a check. A missing number
    // keeps its place as −1: "1;;3" gives 1, −1, 3.
    std::vector<int> values{number()};
    while (peek() == ';') {
      take();
      values.push_back(number());
    }
    return values;
  }
  std::size_t position() const { return position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace

int percentToIntensity(int percent) {
  // Adding 50 before the integer division rounds to nearest: 50 percent gives 12800 / 100 = 128.
  return (percent * 255 + 50) / 100;
}

int nearestPaletteIndex(Rgb colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
    const long dr = colour.r - kPalette[i].r, dg = colour.g - kPalette[i].g,
               db = colour.b - kPalette[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison lets the lower index win a tie; −1 marks that nothing has been
    // measured yet.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

SixelImage decodeSixel(std::string_view sequence) {
  SixelImage image;
  auto fault = [&](std::string what, std::size_t at) {
    // The limit keeps a badly broken sequence from filling the list with thousands of entries.
    if (image.faults.size() < 20) image.faults.push_back(what + " at byte " + std::to_string(at));
  };
  Parser in(sequence);
  if (!in.skip("\x1bP")) {
    fault("no DCS", 0);
    return image;
  }
  image.parameters = in.numbers();
  if (!in.skip("q")) {
    fault("no q after the parameters", in.position());
    return image;
  }

  int x = 0, y = 0, current = -1;
  bool data = false;  // a sixel has come: raster attributes are too late
  std::size_t outside = 0;
  auto paint = [&](char sixel, int count) {
    // The offset from '?' holds six pixels, with bit 0 at the top: 'A' gives 2 and paints only the
    // second row, '~' gives 63 and paints all six.
    const int bits = sixel - '?';
    if (current < 0) fault("a sixel before any colour is selected", in.position());
    for (int i = 0; i < count; ++i, ++x) {
      for (int row = 0; row < 6; ++row) {
        // A clear bit leaves the pixel as it was, so several colours can be laid over one band
        // after a carriage return.
        if ((bits & (1 << row)) == 0) continue;
        // Until raster attributes arrive the size is 0 × 0, so every set bit counts as outside.
        // The count becomes a single fault at the terminator instead of one for each pixel.
        if (x >= image.width || y + row >= image.height) {
          ++outside;
          continue;
        }
        image.pixels[static_cast<std::size_t>(y + row) * image.width + x] = current;
      }
    }
    data = true;
  };

  while (!in.atEnd()) {
    const std::size_t at = in.position();
    const char c = in.take();
    if (c == '\x1b') {
      if (in.take() != '\\') fault("ESC that is no ST", at);
      if (!in.atEnd()) fault("bytes after ST", in.position());
      if (outside > 0) fault(std::to_string(outside) + " pixels outside the raster", at);
      return image;
    }
    if (c >= '?' && c <= '~') {
      paint(c, 1);
    } else if (c == '!') {
      const int count = in.number();
      const char sixel = in.take();
      if (count < 1 || sixel < '?' || sixel > '~') {
        fault("a broken repeat", at);
      } else {
        paint(sixel, count);
      }
    } else if (c == '"') {
      const std::vector<int> values = in.numbers();
      if (data) fault("raster attributes after the data", at);
      if (values.size() != 4 || values[2] < 1 || values[3] < 1) {
        fault("raster attributes without a size", at);
      } else {
        image.aspectNumerator = values[0];
        image.aspectDenominator = values[1];
        image.width = values[2];
        image.height = values[3];
        // The raster starts out unpainted, which also discards whatever an earlier raster held.
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
      }
    } else if (c == '#') {
      const std::vector<int> values = in.numbers();
      if (values[0] < 0) {
        fault("a colour without a number", at);
      } else if (values.size() == 1) {
        if (!image.registers.count(values[0])) fault("an undefined colour selected", at);
        current = values[0];
      } else if (values.size() == 5 && values[1] == 2 && values[2] >= 0 && values[2] <= 100 &&
                 values[3] >= 0 && values[3] <= 100 && values[4] >= 0 && values[4] <= 100) {
        image.registers[values[0]] = {static_cast<std::uint8_t>(values[2]),
                                      static_cast<std::uint8_t>(values[3]),
                                      static_cast<std::uint8_t>(values[4])};
        // A definition also selects its register, so sixels may follow it directly.
        current = values[0];
      } else {
        fault("a colour definition that is not RGB in percent", at);
      }
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      y += 6;
    } else {
      fault("an unexpected byte " + std::to_string(static_cast<unsigned char>(c)), at);
    }
  }
  fault("no ST", in.position());
  return image;
}

}  // namespace radview::testing
