// Formats a 32-bit float as the program prints it: a sign position, at most 7 significant
// digits, plain or exponent notation, without the trailing blank a printed number carries.
#pragma once

#include <string>

namespace radview {

// A pure function of the value. NaN and the infinities never come from the viewer; they print
// as the sign position followed by "NaN" or "Inf" (" NaN", " Inf", "-Inf").
std::string formatNumber(float value);

}  // namespace radview
