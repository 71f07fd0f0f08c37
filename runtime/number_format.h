// Formats a 32-bit float as the program prints it: a sign position, at most 7 significant
// digits, plain or exponent notation, without the trailing blank a printed number carries; and
// numbers with fixed decimals.
#pragma once

#include <string>

namespace radview {

// A pure function of the value. NaN and the infinities never come from the viewer; they print
// as the sign position followed by "NaN" or "Inf" (" NaN", " Inf", "-Inf").
std::string formatNumber(float value);

// Returns the value with `decimals` digits after a decimal point (whatever the locale), rounded
// to the nearest; a value that rounds to zero has no sign ("0.00", never "-0.00"). The command
// line's captions, status line and summaries write their numbers so.
std::string fixedDecimals(double value, int decimals);

}  // namespace radview
