// Parses the numbers at the start of a listing's data line all at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace radview {

// The numbers and the start of the item after them must lie in this many bytes.
inline constexpr std::size_t kDecimalRunWindow = 64;
// Bytes that must be readable from the text's start: the window and one 8-byte load past it.
inline constexpr std::size_t kDecimalRunReach = kDecimalRunWindow + 8;
// What scan returns for a text it declines: never a valid result, since a number comes first.
inline constexpr std::size_t kRefused = 0;

// Parses values.size() numbers, at most eight, from `text` (kDecimalRunReach readable bytes):
// each is blanks, then a plain decimal [-]digits[.digits] of at most eight characters after
// its sign, ended by a blank. Each value is exactly what scanPlainDecimal returns for its text.
// Returns the index of the first non-blank byte after the last number, which must lie in the
// window; kRefused for any other text (a longer number, another character, a line end), which
// the caller then reads with the general rules. Only values[k] with bit k set in `wanted` are
// written; the other numbers need only be short and made of digits, points and minus signs,
// which no number item rejects.
//
// Table lines are printed in fixed columns, so the positions of their blanks, points and signs
// repeat. The scanner keeps a small layout cache: for each layout it has met, where each number
// lies and how its digits are joined, so that a line of a known layout is parsed without
// working that out again.
class DecimalRunScanner {
 public:
  std::size_t scan(const unsigned char* text, std::span<float> values,
                   std::uint32_t wanted = ~std::uint32_t{0});

 private:
  // Runs of at most this many numbers are read.
  static constexpr std::size_t kKeptNumbers = 8;
  static constexpr std::size_t kKeptLayouts = 16;

  // A wanted number of the layout, in the order of the values.
  struct Number {
    std::uint8_t first = 0;     // the first byte after the sign
    std::uint8_t shift = 0;     // moves the digits up to the top of the word
    std::uint8_t fraction = 0;  // digits after the point
    std::uint8_t slot = 0;      // the value it sets
    // At most seven digits: the value is the significand times `scale`, the inverse power of
    // ten with the number's sign (rounds as the division would: plainDecimalToFloat). Otherwise
    // `scale` is the sign alone and plainDecimalToFloat computes the magnitude.
    bool byProduct = false;
    double scale = 0;
    std::uint64_t wholeBytes = 0;  // the word's bytes before the point
  };

  // The layout of one line: the positions of its blanks, points and minus signs within the
  // bytes of the numbers (`stretch`), as bit masks.
  struct Layout {
    std::uint64_t blanks = 0;
    std::uint64_t points = 0;
    std::uint64_t minuses = 0;
    std::uint64_t stretch = 0;  // 0: an empty place
    std::uint32_t wanted = 0;
    std::uint32_t count = 0;
    std::array<Number, kKeptNumbers> numbers{};
    std::uint32_t numberCount = 0;  // the wanted ones
    // The layout as a range per byte, to match a whole line in a few vector compares: byte k
    // matches when (byte - low[k]) mod 256 <= span[k]. A digit is '0' + 0..9; a blank, point
    // or minus sign exactly itself; the first byte of the following item anything but a
    // blank; the bytes after it anything.
    std::uint64_t checked = 0;   // the stretch and the blank that ends it
    std::uint8_t following = 0;  // where the item after the numbers starts; 0 until it is known
    alignas(16) std::array<unsigned char, kDecimalRunWindow> low{};
    alignas(16) std::array<unsigned char, kDecimalRunWindow> span{};
  };

  struct WindowMasks;  // where the blanks, digits, points and minus signs of the window are
  static WindowMasks classify(const unsigned char* text);
  // Works out the layout of a line from its masks; returns false when the line is declined.
  static bool learn(const WindowMasks& masks, std::uint64_t starts, std::uint64_t ends,
                    std::uint64_t stretch, std::size_t count, std::uint32_t wanted, Layout& layout);

  // Returns where the item after the numbers starts when the text has the layout, else
  // kRefused.
  static std::size_t matchLayout(const Layout& layout, const unsigned char* text);
  // Sets the ranges past the numbers: blanks up to `following`, then anything but a blank.
  static void checkFollowing(Layout& layout, std::size_t following);
  static void readNumbers(const Layout& layout, const unsigned char* text, std::span<float> values);

  std::array<Layout, kKeptLayouts> layouts_{};
  std::size_t lastLayout_ = 0;  // the slot of the last line's layout
};

}  // namespace radview
