// Text from outside (file names above all) made safe to show on a terminal or in a window
// title: a name may hold any bytes, escape sequences included.
#pragma once

#include <string>
#include <string_view>

namespace radview {

// Returns the text with printable ASCII and well-formed UTF-8 of printable code points kept,
// and every control character (C0, DEL, C1), every byte of a malformed sequence and every
// surrogate or overlong form replaced by '?'. The result is valid UTF-8 without controls.
std::string printableText(std::string_view text);

// Returns the number of characters (code points) of valid UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// Returns the first `characters` characters of valid UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, std::size_t characters);

// Returns valid UTF-8 text in ASCII, each character beyond ASCII replaced by one `replacement`.
std::string asciiText(std::string_view utf8, char replacement);

}  // namespace radview
