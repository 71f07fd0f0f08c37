// The 8 × 16 character font of the graphics screen, drawn for this program.
#pragma once

#include <array>
#include <cstdint>

namespace radview {

// Sixteen rows from the top; in each row the most significant bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;

// The glyph of a printable ASCII character (32–126); every other byte shows as a blank cell.
const Glyph& glyphOf(unsigned char character);

}  // namespace radview
