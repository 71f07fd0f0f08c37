// A key in the PC keyboard's codes, as the program reads it: empty for no key, one character for
// a plain key (ASCII, control codes included), or the character 0 followed by the scan code of
// an extended key (cursor and function keys, Alt combinations). The codes are defined here
// only; the terminal decoder and the window's key map both produce them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace radview {

using KeyPress = std::string;

inline KeyPress plainKey(unsigned char code) {
  return KeyPress(1, static_cast<char>(code));
}
inline KeyPress extendedKey(unsigned char scanCode) {
  return KeyPress{'\0', static_cast<char>(scanCode)};
}

// The ASCII control codes of plain keys.
namespace ascii {
inline constexpr unsigned char kBell = 7, kBackspace = 8, kTab = 9, kLineFeed = 10,
                               kCarriageReturn = 13, kEscape = 27, kDelete = 127;
// Ctrl with '@', an upper-case letter, '[', '\\', ']', '^' or '_': 0 … 31.
constexpr unsigned char ctrl(char c) {
  return static_cast<unsigned char>(c - '@');
}
}  // namespace ascii

// The scan codes of the extended keys.
namespace scan {

// The cursor block (and the keypad with NumLock off).
inline constexpr unsigned char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                               kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
// With Ctrl. Up, Down, Insert and Delete have no Ctrl code.
inline constexpr unsigned char kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
                               kCtrlPageDown = 118, kCtrlHome = 119, kCtrlPageUp = 132;

inline constexpr unsigned char kCtrl2 = 3, kShiftTab = 15, kCtrlPrintScreen = 114;

// F1 … F10 and F11 … F12 are consecutive from these codes, for each modifier.
inline constexpr unsigned char kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr unsigned char kF11 = 133, kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;

// Alt with a letter produces the letter key's own scan code, which follows the key's place on
// the keyboard: the rows Q … P, A … L and Z … M.
inline constexpr unsigned char kAltQ = 16, kAltP = 25, kAltA = 30, kAltL = 38, kAltZ = 44,
                               kAltM = 50;
// Alt with a key of the digit row 1 … 9, 0, '-', '='.
inline constexpr unsigned char kAlt1 = 120, kAltMinus = 130, kAltEquals = 131;

// The modifiers held with a key. Where more than one applies, Alt wins over Ctrl and Ctrl over
// Shift.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Returns the scan code of F1 … F12 (`number` 1 … 12) with the modifiers held.
constexpr unsigned char functionKey(int number, Modifiers held) {
  if (number <= 10) {
    const unsigned char first = held.alt     ? kAltF1
                                : held.ctrl  ? kCtrlF1
                                : held.shift ? kShiftF1
                                             : kF1;
    return static_cast<unsigned char>(first + number - 1);
  }
  const unsigned char first = held.alt     ? kAltF11
                              : held.ctrl  ? kCtrlF11
                              : held.shift ? kShiftF11
                                           : kF11;
  return static_cast<unsigned char>(first + number - 11);
}

// A key of the cursor block: its code and its code with Ctrl (0: none).
struct CursorKey {
  unsigned char plain;
  unsigned char ctrl;

  // Shift keeps the plain code; Alt yields no key (0), and so does Ctrl on a key without a Ctrl
  // code.
  constexpr unsigned char code(Modifiers held) const {
    if (held.alt) return 0;
    return held.ctrl ? ctrl : plain;
  }
};
inline constexpr CursorKey kHomeKey{kHome, kCtrlHome}, kUpKey{kUp, 0},
    kPageUpKey{kPageUp, kCtrlPageUp}, kLeftKey{kLeft, kCtrlLeft}, kRightKey{kRight, kCtrlRight},
    kEndKey{kEnd, kCtrlEnd}, kDownKey{kDown, 0}, kPageDownKey{kPageDown, kCtrlPageDown},
    kInsertKey{kInsert, 0}, kDeleteKey{kDelete, 0};

// Returns the scan code of Alt with a letter (either case) or a key of the digit row; none for
// any other character.
constexpr std::optional<unsigned char> altCharacter(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890-="};
  constexpr unsigned char kFirst[] = {kAltQ, kAltA, kAltZ, kAlt1};
  for (int row = 0; row < 4; ++row) {
    const std::size_t place = kRows[row].find(c);
    if (place != std::string_view::npos) return static_cast<unsigned char>(kFirst[row] + place);
  }
  return std::nullopt;
}
static_assert(altCharacter('p') == kAltP && altCharacter('l') == kAltL &&
              altCharacter('m') == kAltM && altCharacter('-') == kAltMinus &&
              altCharacter('=') == kAltEquals);

}  // namespace scan
}  // namespace radview
