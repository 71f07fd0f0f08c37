// The line the engines print after a pattern table whose RP card asks for the average gain:
//
//   AVERAGE POWER GAIN:  9.9612E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS
//   AVERAGE POWER GAIN= 1.00940E+00       SOLID ANGLE USED IN AVERAGING=( 4.0000)*PI STERADIANS.
#pragma once

#include <optional>
#include <string_view>

#include "viewer/frequency_block.h"

namespace radview {

// Returns the average gain of such a line (the solid angle when the line holds it too), or
// nothing for any other line.
std::optional<AverageGain> averageGainOfLine(std::string_view line);

}  // namespace radview
