#include "raster/screen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "raster/display.h"
#include "raster/drawing.h"
#include "raster/font.h"
#include "raster/text_mode.h"
#include "runtime/number_format.h"
#include "runtime/runtime_error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radview {
namespace {

constexpr int kWidth = Picture::kWidth;
constexpr int kHeight = Picture::kHeight;
constexpr IntPoint kCentre{320, 240};

// The text window scrolls rows 1–29; row 30 stays where it is.
constexpr int kLastScrollingRow = 29;

// To the nearest integer, an exact half to the even neighbour. Done by hand rather than with
// nearbyint so that a changed floating-point rounding mode cannot move a pixel.
inline std::int16_t roundCoordinate(float value) {
  // Also false for NaN; the bound only keeps the conversion below defined.
  if (!(std::fabs(value) < 1e6f)) raiseError(ErrorCode::Overflow);
  // Truncation is one instruction where std::floor may be a call. The fraction is exact: below
  // 2^24 a float and its whole part are within a factor of two of each other. The rounding
  // direction is unpredictable, so it is computed without branches.
  const auto whole = static_cast<std::int32_t>(value);
  const float fraction = value - static_cast<float>(whole);
  const std::int32_t odd = whole & 1;
  const std::int32_t up = static_cast<std::int32_t>(fraction > 0.5f) |
                          (static_cast<std::int32_t>(fraction == 0.5f) & odd);
  const std::int32_t down = static_cast<std::int32_t>(fraction < -0.5f) |
                            (static_cast<std::int32_t>(fraction == -0.5f) & odd);
  const std::int32_t rounded = whole + up - down;
  if (rounded < -32768 || rounded > 32767) raiseError(ErrorCode::Overflow);
  return static_cast<std::int16_t>(rounded);
}

// Both coordinates at once with SSE2, by the same steps as roundCoordinate. A point out of
// range is rounded again by roundCoordinate, so that the error carries the same call site.
// RADVIEW_NO_SSE2_ROUNDING: a build that measures what this is worth (RADVIEW_FAST_PATH_OFF).
inline IntPoint roundPoint(FloatPoint point) {
#if defined(__SSE2__) && !defined(RADVIEW_NO_SSE2_ROUNDING)
  const __m128 value = _mm_setr_ps(point.x, point.y, 0, 0);
  const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), value);
  const __m128i whole = _mm_cvttps_epi32(value);
  const __m128 fraction = _mm_sub_ps(value, _mm_cvtepi32_ps(whole));
  const __m128i one = _mm_set1_epi32(1);
  const __m128i odd = _mm_cmpeq_epi32(_mm_and_si128(whole, one), one);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 minusHalf = _mm_set1_ps(-0.5f);
  const __m128i up =
      _mm_or_si128(_mm_castps_si128(_mm_cmpgt_ps(fraction, half)),
                   _mm_and_si128(_mm_castps_si128(_mm_cmpeq_ps(fraction, half)), odd));
  const __m128i down =
      _mm_or_si128(_mm_castps_si128(_mm_cmplt_ps(fraction, minusHalf)),
                   _mm_and_si128(_mm_castps_si128(_mm_cmpeq_ps(fraction, minusHalf)), odd));
  // Comparison masks are -1 where true: subtracting `up` adds one.
  const __m128i rounded = _mm_add_epi32(_mm_sub_epi32(whole, up), down);
  const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(rounded, _mm_set1_epi32(32767)),
                                       _mm_cmplt_epi32(rounded, _mm_set1_epi32(-32768)));
  const int refused = (_mm_movemask_ps(_mm_cmplt_ps(magnitude, _mm_set1_ps(1e6f))) ^ 0b11) |
                      _mm_movemask_ps(_mm_castsi128_ps(outside));
  if ((refused & 0b11) == 0) {
    return {static_cast<std::int16_t>(_mm_cvtsi128_si32(rounded)),
            static_cast<std::int16_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 1)))};
  }
#endif
  return {roundCoordinate(point.x), roundCoordinate(point.y)};
}

}  // namespace

Screen::Screen(TextMode& textMode, Display& display) : textMode_(textMode), display_(display) {}

void Screen::clear() {
  if (graphics_) {
    picture_.fill(0);
    lastPoint_ = kCentre;
    changed_ = true;
    if (recording_ != nullptr) *recording_ = Drawing{};
  } else {
    textMode_.clear();
  }
  row_ = 1;
  column_ = 1;
}

void Screen::setMode() {
  if (graphics_) return;
  if (!display_.open()) {
    if (display_.isOpen()) display_.close();
    raiseError(ErrorCode::IllegalFunctionCall);
  }
  picture_.fill(0);
  colour_ = 15;
  lastPoint_ = kCentre;
  graphics_ = true;
  changed_ = true;
}

void Screen::setColor(std::int16_t colour) {
  if (colour < 0 || colour > 15) raiseError(ErrorCode::IllegalFunctionCall);
  colour_ = static_cast<std::uint8_t>(colour);
}

void Screen::locate(std::int16_t row, std::int16_t column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    raiseError(ErrorCode::IllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
}

void Screen::requireGraphics() const {
  if (!graphics_) raiseError(ErrorCode::IllegalFunctionCall);
}

void Screen::printText(std::string_view text, bool endLine) {
  requireGraphics();
  // A text that fits on a row is never split across two: it moves to the next row whole.
  const auto room = static_cast<std::size_t>(kColumns + 1 - column_);
  if (text.size() > room && column_ != 1) this->endLine();
  DrawnText* recorded = nullptr;  // the run of this text on the current row
  for (const char character : text) {
    if (column_ > kColumns) {
      this->endLine();
      recorded = nullptr;
    }
    paintCell(row_, column_, static_cast<unsigned char>(character));
    if (recording_ != nullptr) {
      if (recorded == nullptr) {
        recording_->items.emplace_back(DrawnText{row_, column_, {}, colour_});
        recorded = &std::get<DrawnText>(recording_->items.back());
      }
      recorded->text += character;
    }
    ++column_;
  }
  if (endLine) this->endLine();
  changed_ = true;
}

void Screen::printNumber(float value, bool endLine) {
  printText(formatNumber(value) + ' ', endLine);
}

void Screen::endLine() {
  column_ = 1;
  if (row_ < kLastScrollingRow) {
    ++row_;
    return;
  }
  // Rows 2–29 move up one row, drawing included; row 29 is blanked and row 30 kept.
  if (recording_ != nullptr) recording_->scrolled = true;
  constexpr std::size_t kRowBytes = std::size_t{kWidth} * kCellHeight;
  std::uint8_t* const pixels = picture_.data();
  std::memmove(pixels, pixels + kRowBytes, kRowBytes * (kLastScrollingRow - 1));
  std::memset(pixels + kRowBytes * (kLastScrollingRow - 1), 0, kRowBytes);
  row_ = kLastScrollingRow;
}

void Screen::paintCell(int row, int column, unsigned char character) {
  const Glyph& glyph = glyphOf(character);
  std::uint8_t* line =
      picture_.data() + (row - 1) * kCellHeight * kWidth + (column - 1) * kCellWidth;
  for (const std::uint8_t bits : glyph) {
    for (int x = 0; x < kCellWidth; ++x) line[x] = (bits & (0x80 >> x)) ? colour_ : 0;
    line += kWidth;
  }
}

void Screen::drawLine(IntPoint p1, IntPoint p2) {
  requireGraphics();
  plotLine(p1.x, p1.y, p2.x, p2.y);
  if (recording_ != nullptr) record(DrawnLine{p1, p2, colour_});
  lastPoint_ = p2;
  changed_ = true;
}

void Screen::drawLine(FloatPoint p1, FloatPoint p2) {
  requireGraphics();
  // A NaN is never equal, so it is rounded, and refused, as always.
  const IntPoint a =
      lastEndKnown_ && p1.x == lastEnd_.x && p1.y == lastEnd_.y ? lastEndRounded_ : roundPoint(p1);
  const IntPoint b = roundPoint(p2);
  lastEnd_ = p2;
  lastEndRounded_ = b;
  lastEndKnown_ = true;
  plotLine(a.x, a.y, b.x, b.y);
  if (recording_ != nullptr) record(DrawnLine{a, b, colour_});
  lastPoint_ = b;
  changed_ = true;
}

namespace {

// A DDA from the end with the smaller x: at step j = 0…M the major coordinate has moved j pixels
// and the minor one floor(j·m/M + 3/4) = floor((4jm + 3M) / 4M), kept exact as a quotient and a
// remainder. The steps are clipped arithmetically to those on the screen, so a line running far
// off the screen costs no more than its visible part. plot(index) gets the index y * width + x
// of each visible pixel.
template <class Plot>
constexpr void walkLine(int x1, int y1, int x2, int y2, Plot plot) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int ady = dy < 0 ? -dy : dy;
  const bool xMajor = dx >= ady;
  const std::int64_t major = xMajor ? dx : ady;  // M
  const std::int64_t minor = xMajor ? ady : dx;  // m
  const int majorStart = xMajor ? x1 : y1;
  const int minorStart = xMajor ? y1 : x1;
  const int majorStep = xMajor ? 1 : (dy < 0 ? -1 : 1);
  const int minorStep = xMajor ? (dy < 0 ? -1 : 1) : 1;
  const int majorLimit = (xMajor ? kWidth : kHeight) - 1;
  const int minorLimit = (xMajor ? kHeight : kWidth) - 1;

  const std::int64_t denominator = 4 * major;
  auto minorOffset = [&](std::int64_t j) {
    return major == 0 ? 0 : (4 * j * minor + 3 * major) / denominator;
  };

  // Steps whose major coordinate lies on the screen.
  std::int64_t first = 0;
  std::int64_t last = major;
  if (majorStep > 0) {
    first = std::max<std::int64_t>(first, -majorStart);
    last = std::min<std::int64_t>(last, majorLimit - majorStart);
  } else {
    first = std::max<std::int64_t>(first, majorStart - majorLimit);
    last = std::min<std::int64_t>(last, majorStart);
  }
  if (first > last) return;

  // The minor offset never decreases with j, so the steps whose minor coordinate lies on the
  // screen form one range, found by binary search when the line leaves the screen sideways.
  const int minorEnd = minorStart + minorStep * static_cast<int>(minor);
  const bool minorShows =
      minorStart >= 0 && minorStart <= minorLimit && minorEnd >= 0 && minorEnd <= minorLimit;
  const std::int64_t lowOffset = minorStep > 0 ? -minorStart : minorStart - minorLimit;
  const std::int64_t highOffset = minorStep > 0 ? minorLimit - minorStart : minorStart;
  auto firstStepReaching = [&](std::int64_t offset, std::int64_t lo, std::int64_t hi) {
    // The smallest j in [lo, hi] with minorOffset(j) >= offset, or hi + 1.
    ++hi;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (minorOffset(mid) >= offset) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  if (!minorShows) {
    first = firstStepReaching(lowOffset, first, last);
    last = firstStepReaching(highOffset + 1, first, last) - 1;
    if (first > last) return;
  }

  // Lines that start on the screen, nearly all, begin at offset 0 with no division.
  const std::int64_t quotient = first == 0 ? 0 : minorOffset(first);
  std::int64_t remainder = 4 * first * minor + 3 * major - quotient * denominator;
  const int majorStride = xMajor ? majorStep : majorStep * kWidth;
  const int minorStride = xMajor ? minorStep * kWidth : minorStep;
  const int majorAt = majorStart + majorStep * static_cast<int>(first);
  const int minorAt = minorStart + minorStep * static_cast<int>(quotient);
  int pixel = xMajor ? minorAt * kWidth + majorAt : majorAt * kWidth + minorAt;
  const std::int64_t increment = 4 * minor;
  for (std::int64_t j = first;; ++j) {
    plot(pixel);
    if (j == last) break;
    // The minor step is unpredictable, so it is applied by a mask rather than a branch.
    remainder += increment;
    const std::int64_t moves = -static_cast<std::int64_t>(remainder >= denominator);
    remainder -= denominator & moves;
    pixel += majorStride + (minorStride & static_cast<int>(moves));
  }
}

// A lookup table for short lines on the screen: the pixel offsets from the first end, padded
// with the last one to kShortPixels. Storing a pixel twice is harmless, and a fixed count of
// stores avoids the mispredicted loop exit on the few-pixel lines of a fine grid.
constexpr int kShortReach = 7;  // the longest step along either axis
constexpr int kShortPixels = kShortReach + 1;
constexpr int kShortSpan = 2 * kShortReach + 1;

struct ShortLine {
  std::array<int, kShortPixels> offsets{};
};

using ShortLines = std::array<ShortLine, kShortSpan * kShortSpan>;

constexpr ShortLines walkShortLines() {
  ShortLines made{};
  // From the middle of the screen, where no short line is clipped.
  constexpr int kOrigin = kCentre.y * kWidth + kCentre.x;
  for (int dy = -kShortReach; dy <= kShortReach; ++dy) {
    for (int dx = -kShortReach; dx <= kShortReach; ++dx) {
      ShortLine& line = made[(dy + kShortReach) * kShortSpan + dx + kShortReach];
      int count = 0;
      walkLine(kCentre.x, kCentre.y, kCentre.x + dx, kCentre.y + dy,
               [&](int pixel) { line.offsets[count++] = pixel - kOrigin; });
      for (int k = count; k < kShortPixels; ++k) line.offsets[k] = line.offsets[count - 1];
    }
  }
  return made;
}

// Built at compile time: a function-local static would put an initialisation guard on the
// short-line path, and the call behind it would cost registers and a stack frame.
constexpr ShortLines kShortLines = walkShortLines();

// Out of line, so that the short-line path needs few registers and no stack frame.
[[gnu::noinline]] void plotLongLine(std::uint8_t* pixels, std::uint8_t colour, int x1, int y1,
                                    int x2, int y2) {
  walkLine(x1, y1, x2, y2, [pixels, colour](int pixel) { pixels[pixel] = colour; });
}

}  // namespace

void Screen::plotLine(int x1, int y1, int x2, int y2) {
  const std::uint8_t colour = colour_;  // byte stores may alias colour_ and force reloads
  std::uint8_t* const pixels = picture_.data();
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const bool onScreen = static_cast<unsigned>(x1) < kWidth && static_cast<unsigned>(x2) < kWidth &&
                        static_cast<unsigned>(y1) < kHeight && static_cast<unsigned>(y2) < kHeight;
  if (onScreen && dx >= -kShortReach && dx <= kShortReach && dy >= -kShortReach &&
      dy <= kShortReach) {
    const ShortLine& line = kShortLines[(dy + kShortReach) * kShortSpan + dx + kShortReach];
    std::uint8_t* const origin = pixels + y1 * kWidth + x1;
    // Unrolled, which GCC does not do at -O2: the loop counter and branch cost as much as the
    // stores.
#pragma GCC unroll 8
    for (const int offset : line.offsets) origin[offset] = colour;
    return;
  }
  plotLongLine(pixels, colour, x1, y1, x2, y2);
}

void Screen::drawCircle(IntPoint centre, float radius) {
  requireGraphics();
  if (radius < 0) raiseError(ErrorCode::IllegalFunctionCall);
  const std::int16_t r = roundCoordinate(radius);
  plotCircle(centre.x, centre.y, r);
  if (recording_ != nullptr) recording_->items.emplace_back(DrawnCircle{centre, r, colour_});
  lastPoint_ = centre;
  changed_ = true;
}

void Screen::plotCircle(int cx, int cy, int r) {
  auto plot = [this](int x, int y) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) picture_.set(x, y, colour_);
  };
  int x = 0;
  int y = r;
  int d = 1 - r;
  for (;;) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    plot(cx + y, cy + x);
    plot(cx - y, cy + x);
    plot(cx + y, cy - x);
    plot(cx - y, cy - x);
    if (x >= y) break;
    if (d >= 0) {
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}

void Screen::record(const DrawnLine& line) {
  recording_->items.emplace_back(line);
}

void Screen::setTitle(std::string_view title) {
  display_.setTitle(title);
}

void Screen::present() {
  if (!graphics_ || !changed_) return;
  display_.present(picture_);
  changed_ = false;
}

void Screen::showAgain() {
  textMode_.showAgain();
  display_.showAgain();
  if (graphics_) changed_ = true;
}

void Screen::leaveGraphicsMode() {
  if (!graphics_) return;
  display_.close();
  graphics_ = false;
  textMode_.clear();
  row_ = 1;
  column_ = 1;
}

}  // namespace radview
