// The printed text of a 32-bit float: a sign position, at most 7 significant digits, plain or
// exponent notation, without the trailing blank that a printed number carries.
#pragma once

#include <string>

namespace radview {

std::string formatNumber(float value);

}  // namespace radview
