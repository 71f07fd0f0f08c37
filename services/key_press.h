// A key as the dialogue and the draw loop see it: empty for no key, one character for a plain
// key, the character 0 followed by the PC scan code for an extended key.
#pragma once

#include <cstdint>
#include <string>

namespace radview {

using KeyPress = std::string;

inline KeyPress plainKey(unsigned char code) {
  return KeyPress(1, static_cast<char>(code));
}
inline KeyPress extendedKey(unsigned char scanCode) {
  return KeyPress{'\0', static_cast<char>(scanCode)};
}

namespace scan {
inline constexpr unsigned char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                               kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

}  // namespace radview
