// The numbers at the start of a listing's data line, read all at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace radview {

// The run's window: the first numbers of a data line and the start of what follows them.
inline constexpr std::size_t kDecimalRunWindow = 64;
// Bytes that must be readable from the window's start: the window and one word past it.
inline constexpr std::size_t kDecimalRunReach = kDecimalRunWindow + 8;
// What a scan gives for a text it does not read; never an index after a number. (An index
// and a flag together would go back through memory, and stall the caller.)
inline constexpr std::size_t kRefused = 0;

// Reads values.size() numbers, at most eight, from `text` (at least kDecimalRunReach readable
// bytes): blanks, then a plain decimal of at most eight characters after its sign,
// [-]digits[.digits], ended by a blank, and so on. Each value is exactly what scanPlainDecimal
// gives for its text. Gives the index of the first byte that is not a blank after the last
// number, which must lie in the window; kRefused when the text is not of this form (a longer
// number, another character, a line end), and the numbers are then for the byte-wise rules. Only
// the numbers whose bit is set in `wanted` (bit k for values[k]) are given a value; the others need
// only be short and of digits, points and minus signs, which no number item refuses.
//
// The lines of a table are printed in fixed columns, so that the places of their blanks,
// points and signs take only a few forms. The scanner keeps the last forms it met, with where
// each number lies and how its digits are joined, and a line of a known form is read without
// working them out again. Most lines have the form of the line before them, which is checked
// byte for byte before anything else.
class DecimalRunScanner {
 public:
  std::size_t scan(const unsigned char* text, std::span<float> values,
                   std::uint32_t wanted = ~std::uint32_t{0});

 private:
  // Runs of at most this many numbers are read.
  static constexpr std::size_t kKeptNumbers = 8;
  static constexpr std::size_t kKeptLayouts = 16;

  // A wanted number of the form, in the order of the values.
  struct Number {
    std::uint8_t first = 0;     // the first byte after the sign
    std::uint8_t shift = 0;     // moves the digits up to the top of the word
    std::uint8_t fraction = 0;  // digits after the point
    std::uint8_t slot = 0;      // the value it gives
    // Seven digits at most, so that the product with the inverse power of ten is the quotient
    // (number_syntax.h); the scale is that inverse, negative for a negative number, which
    // gives the negative of the positive product exactly. Otherwise the scale is ±1 and the
    // value is worked out the long way.
    bool byProduct = false;
    double scale = 0;
    std::uint64_t wholeBytes = 0;  // the word's bytes before the point
  };

  // The form of one line: its blanks, points and minus signs in the stretch of the numbers.
  struct Layout {
    std::uint64_t blanks = 0;
    std::uint64_t points = 0;
    std::uint64_t minuses = 0;
    std::uint64_t stretch = 0;  // 0: an empty place
    std::uint32_t wanted = 0;
    std::uint32_t count = 0;
    std::array<Number, kKeptNumbers> numbers{};
    std::uint32_t numberCount = 0;  // the wanted ones
    // The same form byte by byte, for a line that is checked against it at once, up to the
    // first byte of the item after the numbers: byte k is of the form when it lies within
    // `span[k]` above `low[k]`, counted without sign. A digit lies within 9 above '0', a blank,
    // point or minus sign within 0 above itself, the item's first byte anywhere but on a blank,
    // and the bytes after it anywhere.
    std::uint64_t checked = 0;   // the stretch and the blank that ends it
    std::uint8_t following = 0;  // where the item after the numbers starts; 0 until it is known
    alignas(16) std::array<unsigned char, kDecimalRunWindow> low{};
    alignas(16) std::array<unsigned char, kDecimalRunWindow> span{};
  };

  struct WindowMasks;  // where the blanks, digits, points and minus signs of the window are
  static WindowMasks classify(const unsigned char* text);
  // Works out the layout of a line with these masks; false when it is not of the run's form.
  static bool learn(const WindowMasks& masks, std::uint64_t starts, std::uint64_t ends,
                    std::uint64_t stretch, std::size_t count, std::uint32_t wanted, Layout& layout);

  // Whether the text is of the layout's form; if so, where the item after its numbers starts.
  static std::size_t followingIfOfForm(const Layout& layout, const unsigned char* text);
  // The check of the form past the numbers: blanks up to `following`, then anything but a blank.
  static void checkFollowing(Layout& layout, std::size_t following);
  static void readNumbers(const Layout& layout, const unsigned char* text, std::span<float> values);

  std::array<Layout, kKeptLayouts> layouts_{};
  std::size_t lastLayout_ = 0;  // the place of the layout the last line read had
};

}  // namespace radview
