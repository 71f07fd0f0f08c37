// The numbers of a data line have varying lengths from one column and one line to the next,
// which makes every byte-wise loop's exit a guess that the processor keeps losing, and each
// number's scan waits for the one before it to find its end. Here the blanks, digits, points
// and minus signs of the whole window are found at once, as bit masks; from them every number's
// place is known before any is read, and each number's value is taken from one 8-byte word.
#include "services/decimal_run.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "services/number_syntax.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radview {

namespace {

static_assert(kDecimalRunWindow == 64, "one bit of a 64-bit mask per byte of the window");

constexpr std::size_t kLongestNumber = 8;  // characters after the sign: one word

struct WindowMasks {
  std::uint64_t blanks = 0;
  std::uint64_t digits = 0;
  std::uint64_t points = 0;
  std::uint64_t minuses = 0;
};

WindowMasks classify(const unsigned char* text) {
  WindowMasks masks;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i point = _mm_set1_epi8('.');
  const __m128i minus = _mm_set1_epi8('-');
  const __m128i belowZero = _mm_set1_epi8('0' - 1);
  const __m128i aboveNine = _mm_set1_epi8('9' + 1);
  auto bits = [](__m128i matches) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(matches))};
  };
  for (std::size_t k = 0; k < kDecimalRunWindow; k += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
    // Signed comparisons: bytes from 128 up are negative and so never digits.
    const __m128i digit =
        _mm_and_si128(_mm_cmpgt_epi8(chunk, belowZero), _mm_cmplt_epi8(chunk, aboveNine));
    masks.blanks |= bits(_mm_cmpeq_epi8(chunk, blank)) << k;
    masks.digits |= bits(digit) << k;
    masks.points |= bits(_mm_cmpeq_epi8(chunk, point)) << k;
    masks.minuses |= bits(_mm_cmpeq_epi8(chunk, minus)) << k;
  }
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

std::uint64_t loadWord(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;  // the first byte is the lowest
}

// The value of the first n digit bytes of the word, 1 ≤ n ≤ 8.
std::uint64_t digitsValue(std::uint64_t word, std::size_t n) {
  // Moved up so that the digits end at the top byte; the bytes moved in are zeros.
  std::uint64_t v = (word & 0x0F0F0F0F0F0F0F0Fu) << (8 * (8 - n));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;    // pairs of digits
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;  // fours
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
}

// The first n bytes of a word.
std::uint64_t firstBytes(std::size_t n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

}  // namespace

std::optional<std::size_t> scanDecimalRun(const unsigned char* text, std::span<float> values,
                                          std::uint32_t wanted) {
  // No more numbers end in the window than `wanted` has bits.
  if (values.size() > kDecimalRunWindow / 2) return std::nullopt;
  const WindowMasks masks = classify(text);
  const std::uint64_t filled = ~masks.blanks;
  const std::uint64_t pieceStarts = filled & ~(filled << 1);  // first bytes of blank-free pieces
  std::uint64_t starts = pieceStarts;
  std::uint64_t ends = masks.blanks & (filled << 1);  // the blanks right after them
  // Every byte of the numbers is a digit, a point or a minus sign that starts its number.
  const std::uint64_t allowed = masks.digits | masks.points | (masks.minuses & pieceStarts);
  std::uint64_t pieces = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (ends == 0) return std::nullopt;  // the number does not end in the window
    const auto start = static_cast<std::size_t>(std::countr_zero(starts));
    const auto end = static_cast<std::size_t>(std::countr_zero(ends));
    starts &= starts - 1;
    ends &= ends - 1;
    // A sign and eight characters: too short to overflow.
    if (end - start > kLongestNumber + 1) return std::nullopt;
    const std::uint64_t piece = (std::uint64_t{1} << end) - (std::uint64_t{1} << start);
    pieces |= piece;
    // Of digits, points and minus signs alone, a short number item consumes its text and never
    // fails (a second point or sign only ends its value early), so a number whose value is not
    // wanted needs nothing more.
    if (((wanted >> k) & 1) == 0) continue;
    const bool negative = (masks.minuses >> start) & 1;
    const std::size_t first = start + (negative ? 1 : 0);
    const std::size_t length = end - first;
    if (length > kLongestNumber) return std::nullopt;
    // At most one point, and a digit.
    const std::uint64_t points = masks.points & piece;
    if ((points & (points - 1)) != 0 || (masks.digits & piece) == 0) return std::nullopt;
    // The digits after the point move down over it, so that one word holds the significand.
    const std::size_t whole = points == 0 ? length : std::countr_zero(points) - first;
    const std::size_t digits = points == 0 ? length : length - 1;
    const std::uint64_t word = loadWord(text + first);
    const std::uint64_t kept = firstBytes(whole);
    const std::uint64_t joined = (word & kept) | ((word >> 8) & ~kept);
    const float magnitude = plainDecimalToFloat(digitsValue(joined, digits), digits - whole);
    values[k] = negative ? -magnitude : magnitude;
  }
  if ((pieces & ~allowed) != 0 || starts == 0) return std::nullopt;
  return static_cast<std::size_t>(std::countr_zero(starts));
}

}  // namespace radview
