// Text from outside (file names above all) made safe to show on a terminal or in a window
// title: a name may hold any bytes, escape sequences included.
#pragma once

#include <string>
#include <string_view>

namespace radview {

// Printable ASCII and well-formed UTF-8 of printable code points are kept; every control
// character (C0, DEL, C1), every byte of a malformed sequence and every surrogate or
// overlong form becomes '?'. The result is valid UTF-8 and holds no control character.
std::string printableText(std::string_view text);

// The number of characters (code points) of valid UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// The first `characters` characters of valid UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, std::size_t characters);

// Valid UTF-8 text in ASCII: each character beyond ASCII becomes one `replacement`.
std::string asciiText(std::string_view utf8, char replacement);

}  // namespace radview
