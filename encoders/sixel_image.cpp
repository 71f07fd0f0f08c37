#include "encoders/sixel_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace radview {
namespace {

constexpr int kBandRows = 6;
constexpr int kColours = 16;
constexpr char kEmptySixel = '?';  // 63: the sixel that sets none of its six pixels
// "!3s" is no shorter than "sss".
constexpr int kShortestRepeat = 4;

void appendNumber(std::string& out, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

int percentOf(int intensity) {
  return (intensity * 100 + 127) / 255;
}

void appendRun(std::string& out, std::uint8_t bits, int count) {
  const char sixel = static_cast<char>(kEmptySixel + bits);
  if (count >= kShortestRepeat) {
    out += '!';
    appendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's sixels across the band, each picture column `scale` sixels wide, up to the last
// one that sets a pixel.
void appendSixelRow(std::string& out, const std::uint8_t* bits, int scale) {
  int end = Picture::kWidth;
  while (end > 0 && bits[end - 1] == 0) --end;
  for (int x = 0; x < end;) {
    const std::uint8_t value = bits[x];
    int next = x + 1;
    while (next < end && bits[next] == value) ++next;
    appendRun(out, value, (next - x) * scale);
    x = next;
  }
}

}  // namespace

std::string encodeSixel(const Picture& picture, int scale) {
  scale = std::clamp(scale, 1, kMaxPictureScale);
  const int width = Picture::kWidth * scale;
  const int height = Picture::kHeight * scale;

  std::string out;
  out.reserve(64 * 1024);
  out += "\x1bP9;0q\"1;1;";
  appendNumber(out, width);
  out += ';';
  appendNumber(out, height);
  for (int colour = 0; colour < kColours; ++colour) {
    out += '#';
    appendNumber(out, colour);
    out += ";2;";
    appendNumber(out, percentOf(kPalette[colour].r));
    out += ';';
    appendNumber(out, percentOf(kPalette[colour].g));
    out += ';';
    appendNumber(out, percentOf(kPalette[colour].b));
  }

  std::string blackBand = "#0";
  appendRun(blackBand, 0x3f, width);

  // The band's sixels by colour and picture column: bit i is the band's pixel row i.
  std::array<std::array<std::uint8_t, Picture::kWidth>, kColours> sixels{};
  const int bands = height / kBandRows;  // 480 is a multiple of 6
  for (int band = 0; band < bands; ++band) {
    if (band > 0) out += '-';
    out += blackBand;
    unsigned present = 0;
    for (int i = 0; i < kBandRows; ++i) {
      const std::uint8_t* row = picture.data() + (band * kBandRows + i) / scale * Picture::kWidth;
      const auto bit = static_cast<std::uint8_t>(1u << i);
      for (int x = 0; x < Picture::kWidth; ++x) {
        const int colour = row[x] & (kColours - 1);
        sixels[colour][x] |= bit;
        present |= 1u << colour;
      }
    }
    for (int colour = 1; colour < kColours; ++colour) {
      if ((present & (1u << colour)) == 0) continue;
      out += "$#";
      appendNumber(out, colour);
      appendSixelRow(out, sixels[colour].data(), scale);
      sixels[colour].fill(0);
    }
    sixels[0].fill(0);
  }
  out += "\x1b\\";
  return out;
}

}  // namespace radview
