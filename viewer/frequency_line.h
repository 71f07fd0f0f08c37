// The line that opens a listing's FREQUENCY block and gives its frequency.
#pragma once

#include <optional>
#include <string_view>

namespace radview {

// Returns the frequency in MHz of a line "FREQUENCY= 1.4000E+01 MHZ" (the classic engines) or
// "FREQUENCY : 1.4000E+01 MHz" (nec2c), blanks around it allowed; nothing for any other line.
std::optional<double> frequencyOfLine(std::string_view line);

}  // namespace radview
