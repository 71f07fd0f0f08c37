// The numbers of a data line vary in length from column to column and line to line, so a
// byte-by-byte parse mispredicts its loop exits, and each number waits for the previous one to
// find its end. Here the blanks, digits, points and minus signs of the whole window are
// classified at once into bit masks; from them every number's position is known before any is
// parsed, and each value comes from one 8-byte load (SWAR digit conversion).
#include "listing/decimal_run.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/number_syntax.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radview {

namespace {

static_assert(kDecimalRunWindow == 64, "one bit of a 64-bit mask per byte of the window");

constexpr std::size_t kLongestNumber = 8;  // characters after the sign: one word

std::uint64_t loadWord(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;  // the first byte is the lowest
}

// The value of the first n digit bytes of the word, 1 ≤ n ≤ 8, given shift = 8 (8 - n).
std::uint64_t digitsValue(std::uint64_t word, unsigned shift) {
  // Moved up so that the digits end at the top byte; the bytes moved in are zeros.
  std::uint64_t v = (word & 0x0F0F0F0F0F0F0F0Fu) << shift;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;    // pairs of digits
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;  // fours
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
}

// The first n bytes of a word.
std::uint64_t firstBytes(std::size_t n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

}  // namespace

struct DecimalRunScanner::WindowMasks {
  std::uint64_t blanks = 0;
  std::uint64_t digits = 0;
  std::uint64_t points = 0;
  std::uint64_t minuses = 0;
};

// Inlined, so that the masks stay in registers.
[[gnu::always_inline]] inline DecimalRunScanner::WindowMasks DecimalRunScanner::classify(
    const unsigned char* text) {
  WindowMasks masks;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i point = _mm_set1_epi8('.');
  const __m128i minus = _mm_set1_epi8('-');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  auto bits = [](__m128i matches) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(matches))};
  };
  auto add = [&](std::size_t k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
    // A digit is at most 9 above '0', counted without sign: the bytes below it wrap round.
    const __m128i above = _mm_sub_epi8(chunk, zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(above, nine), above);
    masks.blanks |= bits(_mm_cmpeq_epi8(chunk, blank)) << k;
    masks.digits |= bits(digit) << k;
    masks.points |= bits(_mm_cmpeq_epi8(chunk, point)) << k;
    masks.minuses |= bits(_mm_cmpeq_epi8(chunk, minus)) << k;
  };
  static_assert(kDecimalRunWindow == 4 * 16);
  add(0);
  add(16);
  add(32);
  add(48);
#else
  for (std::size_t k = 0; k < kDecimalRunWindow; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    const unsigned char c = text[k];
    if (c == ' ') masks.blanks |= bit;
    if (c >= '0' && c <= '9') masks.digits |= bit;
    if (c == '.') masks.points |= bit;
    if (c == '-') masks.minuses |= bit;
  }
#endif
  return masks;
}

// Most table lines have the layout of the line before them: that layout is matched first,
// before the window is classified. A declined text returns 0 rather than a separate flag: an
// index and a flag were returned through memory, which stalled the caller.
std::size_t DecimalRunScanner::scan(const unsigned char* text, std::span<float> values,
                                    std::uint32_t wanted) {
  const std::size_t count = values.size();
  if (count == 0 || count > kKeptNumbers) return kRefused;
  wanted &= (std::uint32_t{1} << count) - 1;
#if defined(RADVIEW_NO_LAYOUT_CACHE)
  // A build that measures what the cache is worth (RADVIEW_FAST_PATH_OFF): every line's layout
  // worked out afresh.
  layouts_[lastLayout_].stretch = 0;
#endif
  if (const Layout& last = layouts_[lastLayout_];
      last.stretch != 0 && last.count == count && last.wanted == wanted) {
    if (const std::size_t following = matchLayout(last, text); following != kRefused) {
      readNumbers(last, text, values);
      return following;
    }
  }
  const WindowMasks masks = classify(text);
  const std::uint64_t filled = ~masks.blanks;
  const std::uint64_t starts = filled & ~(filled << 1);     // first bytes of blank-free pieces
  const std::uint64_t ends = masks.blanks & (filled << 1);  // the blanks right after them

  // The numbers are the pieces before the blank that ends the last of them, which must be in
  // the window, and another item follows them there.
  std::uint64_t lastEnds = ends;
  for (std::size_t k = 1; k < count; ++k) lastEnds &= lastEnds - 1;
  if (lastEnds == 0) return kRefused;
  const std::uint64_t stretch = (lastEnds & -lastEnds) - 1;
  const std::uint64_t following = starts & ~stretch;
  if (following == 0) return kRefused;
  // Every byte of the numbers is a digit, a point or a minus sign; the layout decides where the
  // points and signs may stand.
  if ((filled & stretch & ~(masks.digits | masks.points | masks.minuses)) != 0) {
    return kRefused;
  }
  const std::uint64_t blanks = masks.blanks & stretch;
  const std::uint64_t points = masks.points & stretch;
  const std::uint64_t minuses = masks.minuses & stretch;

  const std::uint64_t mixed = (blanks * 0x9E3779B97F4A7C15u) ^ (points * 0xC2B2AE3D27D4EB4Fu) ^
                              (minuses * 0x165667B19E3779F9u) ^ wanted;
#if defined(RADVIEW_NO_LAYOUT_CACHE)
  lastLayout_ = 0;
  (void)mixed;
#else
  lastLayout_ = (mixed >> 32) % kKeptLayouts;
#endif
  Layout& layout = layouts_[lastLayout_];
  if (layout.stretch != stretch || layout.blanks != blanks || layout.points != points ||
      layout.minuses != minuses || layout.wanted != wanted || layout.count != count) {
    layout.stretch = 0;
    if (!learn(masks, starts, ends, stretch, count, wanted, layout)) return kRefused;
    layout.following = 0;  // no item starts there: the check past the numbers is made below
    layout.blanks = blanks;
    layout.points = points;
    layout.minuses = minuses;
    layout.stretch = stretch;
    layout.wanted = wanted;
    layout.count = static_cast<std::uint32_t>(count);
  }
  const auto first = static_cast<std::size_t>(std::countr_zero(following));
  if (layout.following != first) checkFollowing(layout, first);
  readNumbers(layout, text, values);
  return first;
}

std::size_t DecimalRunScanner::matchLayout(const Layout& layout, const unsigned char* text) {
#if defined(__SSE2__)
  __m128i all = _mm_set1_epi8(-1);
  // Unrolled, which the optimiser's default level leaves undone: the check is short enough for
  // the loop's count and branch to cost a good part of it.
#pragma GCC unroll 4
  for (std::size_t k = 0; k < kDecimalRunWindow; k += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(layout.low.data() + k));
    const __m128i span = _mm_load_si128(reinterpret_cast<const __m128i*>(layout.span.data() + k));
    const __m128i above = _mm_sub_epi8(chunk, low);
    all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_min_epu8(above, span), above));
  }
  if (_mm_movemask_epi8(all) != 0xFFFF) return kRefused;
  return layout.following;
#else
  (void)layout;
  (void)text;
  return kRefused;
#endif
}

void DecimalRunScanner::checkFollowing(Layout& layout, std::size_t following) {
  layout.following = static_cast<std::uint8_t>(following);
  for (std::size_t k = 0; k < kDecimalRunWindow; ++k) {
    if (((layout.checked >> k) & 1) != 0) continue;
    // Blanks up to the item, whose first byte is anything but a blank: 254 above the byte after
    // the blank, which leaves out only the blank itself.
    layout.low[k] = k < following ? ' ' : k == following ? ' ' + 1 : 0;
    layout.span[k] = k < following ? 0 : k == following ? 254 : 255;
  }
}

void DecimalRunScanner::readNumbers(const Layout& layout, const unsigned char* text,
                                    std::span<float> values) {
  for (std::uint32_t j = 0; j < layout.numberCount; ++j) {
    const Number& number = layout.numbers[j];
    const std::uint64_t word = loadWord(text + number.first);
    // The digits after the point move down over it, so that one word holds the significand.
    const std::uint64_t joined = (word & number.wholeBytes) | ((word >> 8) & ~number.wholeBytes);
    const std::uint64_t significand = digitsValue(joined, number.shift);
    values[number.slot] =
        number.byProduct
            ? static_cast<float>(static_cast<double>(significand) * number.scale)
            : static_cast<float>(number.scale) * plainDecimalToFloat(significand, number.fraction);
  }
}

bool DecimalRunScanner::learn(const WindowMasks& masks, std::uint64_t starts, std::uint64_t ends,
                              std::uint64_t stretch, std::size_t count, std::uint32_t wanted,
                              Layout& layout) {
  // A minus sign only as a number's first byte.
  if ((masks.minuses & stretch & ~starts) != 0) return false;
  // A sign and eight characters at most: no ten filled bytes in a row. Short enough never to
  // overflow; of digits, points and minus signs alone such an item consumes its text and never
  // fails (a second point or sign only ends its value early), so a number whose value is not
  // wanted needs nothing more.
  const std::uint64_t numbers = ~masks.blanks & stretch;
  const std::uint64_t two = numbers & (numbers >> 1);
  const std::uint64_t four = two & (two >> 2);
  const std::uint64_t eight = four & (four >> 4);
  if ((eight & (two >> 8)) != 0) return false;
  // The stretch and the blank right after it.
  layout.checked = stretch | (stretch + 1);
  for (std::size_t k = 0; k < kDecimalRunWindow; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    if ((layout.checked & bit) == 0) continue;
    const bool digit = (masks.digits & bit) != 0;
    layout.low[k] = digit                       ? '0'
                    : (masks.blanks & bit) != 0 ? ' '
                    : (masks.points & bit) != 0 ? '.'
                                                : '-';
    layout.span[k] = digit ? 9 : 0;
  }
  std::size_t numberCount = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto start = static_cast<std::size_t>(std::countr_zero(starts));
    const auto end = static_cast<std::size_t>(std::countr_zero(ends));
    starts &= starts - 1;
    ends &= ends - 1;
    if (((wanted >> k) & 1) == 0) continue;
    const std::uint64_t piece = (std::uint64_t{1} << end) - (std::uint64_t{1} << start);
    const bool negative = (masks.minuses >> start) & 1;
    const std::size_t first = start + (negative ? 1 : 0);
    const std::size_t length = end - first;
    // At most eight characters after the sign, one point, and a digit.
    const std::uint64_t points = masks.points & piece;
    if (length > kLongestNumber || (points & (points - 1)) != 0 || (masks.digits & piece) == 0) {
      return false;
    }
    const std::size_t whole = points == 0 ? length : std::countr_zero(points) - first;
    const std::size_t digits = points == 0 ? length : length - 1;
    Number& number = layout.numbers[numberCount++];
    number.first = static_cast<std::uint8_t>(first);
    number.shift = static_cast<std::uint8_t>(8 * (8 - digits));
    number.fraction = static_cast<std::uint8_t>(digits - whole);
    number.slot = static_cast<std::uint8_t>(k);
    const double sign = negative ? -1.0 : 1.0;
    // Below 10^7, a significand is below 2^24.
    number.byProduct = digits <= 7 && number.fraction < kInversePowersOfTen.size();
    number.scale = number.byProduct ? sign * kInversePowersOfTen[number.fraction] : sign;
    number.wholeBytes = firstBytes(whole);
  }
  layout.numberCount = static_cast<std::uint32_t>(numberCount);
  return true;
}

}  // namespace radview
