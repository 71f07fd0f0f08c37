// Texts with places for the values that a sentence holds, so that each language can put them
// where its sentence needs them: "no table {0}: the listing has {1} pattern tables".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace radview {

// Returns `words` with each place {k} (k a digit) replaced by arguments[k], or by nothing when
// there are fewer arguments; any other brace stays as it is.
std::string filledText(std::string_view words, std::initializer_list<std::string_view> arguments);

}  // namespace radview
