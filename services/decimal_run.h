// The numbers at the start of a listing's data line, read all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace radview {

// The run's window: the first numbers of a data line and the start of what follows them.
inline constexpr std::size_t kDecimalRunWindow = 64;
// Bytes that must be readable from the window's start: the window and one word past it.
inline constexpr std::size_t kDecimalRunReach = kDecimalRunWindow + 8;

// Reads values.size() numbers from `text` (at least kDecimalRunReach readable bytes): blanks,
// then a plain decimal of at most eight characters after its sign, [-]digits[.digits], ended
// by a blank, and so on. Each value is exactly what scanPlainDecimal gives for its text. Gives
// the index of the first byte that is not a blank after the last number, which must lie in the
// window; nothing when the text is not of this form (a longer number, another character, a
// line end), and the numbers are then for the byte-wise rules. Only the numbers whose bit is
// set in `wanted` (bit k for values[k]) are given a value; the others need only be short and
// of digits, points and minus signs, which no number item refuses.
std::optional<std::size_t> scanDecimalRun(const unsigned char* text, std::span<float> values,
                                          std::uint32_t wanted = ~std::uint32_t{0});

}  // namespace radview
