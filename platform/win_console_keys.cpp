/*
 * Turns console key records into the bytes a terminal would send. bytesOf first asks sequenceOf
 * for the escape sequence of a named key, and falls back to the record's character, encoded by
 * appendUtf8, when there is none. The only state between calls is a stored high surrogate, so the
 * records of one console must go through the same object in the order they arrive.
 */
#include "platform/win_console_keys.h"

#include <windows.h>

#include <string_view>

namespace radview {

namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kSs3 = "\x1bO";

// xterm's modifier parameter; 1 for none.
int modifierOf(std::uint32_t keys) {
  int modifier = 1;
  if ((keys & SHIFT_PRESSED) != 0) modifier += 1;
  if ((keys & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0) modifier += 2;
  if ((keys & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0) modifier += 4;
  return modifier;
}

// The sequence of a cursor, editing or function key; empty for any other key.
std::string sequenceOf(std::uint16_t key, int modifier) {
  const std::string withModifier = modifier == 1 ? "" : ";" + std::to_string(modifier);
  // With a modifier the plain introducer is dropped: F1 alone is SS3 P, but with Ctrl (modifier 5)
  // it is CSI 1 ; 5 P.
  auto letter = [&](char final, std::string_view plain) {
    if (modifier == 1) return std::string(plain) + final;
    return std::string(kCsi) + "1" + withModifier + final;
  };
  auto tilde = [&](int number) {
    return std::string(kCsi) + std::to_string(number) + withModifier + "~";
  };
  switch (key) {
    case VK_UP:
      return letter('A', kCsi);
    case VK_DOWN:
      return letter('B', kCsi);
    case VK_RIGHT:
      return letter('C', kCsi);
    case VK_LEFT:
      return letter('D', kCsi);
    case VK_HOME:
      return letter('H', kCsi);
    case VK_END:
      return letter('F', kCsi);
    case VK_INSERT:
      return tilde(2);
    case VK_DELETE:
      return tilde(3);
    case VK_PRIOR:
      return tilde(5);
    case VK_NEXT:
      return tilde(6);
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
      return letter(static_cast<char>('P' + (key - VK_F1)), kSs3);
    case VK_F5:
      return tilde(15);
    case VK_F6:
    case VK_F7:
    case VK_F8:
    case VK_F9:
    case VK_F10:
      // F6 gives 17 and F10 gives 21; 16 is not used, which is why F5 stands apart.
      return tilde(17 + (key - VK_F6));
    case VK_F11:
      return tilde(23);
    case VK_F12:
      return tilde(24);
    default:
      return {};
  }
}

void appendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ConsoleKeyBytes::bytesOf(const ConsoleKeyRecord& record) {
  const bool composed = !record.down && record.virtualKey == VK_MENU && record.character != 0;
  if (!record.down && !composed) return {};
  const std::uint32_t keys = record.controlKeys;
  const bool ctrl = (keys & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (keys & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;

  std::string once;
  if (!composed) once = sequenceOf(record.virtualKey, modifierOf(keys));
  if (once.empty() && !composed && record.virtualKey == VK_TAB && (keys & SHIFT_PRESSED) != 0) {
    once = std::string(kCsi) + "Z";
  }
  if (once.empty()) {
    const wchar_t unit = record.character;
    char32_t c = 0;
    // Nothing is written for the first half. A plain key release arriving between the halves
    // returns earlier, and so leaves it stored.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      return {};
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A low half with no stored high half is dropped, since alone it encodes no character.
      if (highSurrogate_ == 0) return {};
      // U+1F600 comes as D83D DE00: 0x3D << 10 is 0xF400, and adding 0x200 and 0x10000 makes
      // 0x1F600.
      c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
    } else {
      c = unit;
    }
    highSurrogate_ = 0;
    if (c == 0) {
      if (ctrl && (record.virtualKey == '2' || record.virtualKey == VK_SPACE)) {
        // Assigned by length, since a "\0" literal would be taken as an empty string.
        once.assign(1, '\0');
      } else {
        return {};
      }
    } else {
      // AltGr is Ctrl and right Alt together, and types the character.
      if (alt && !ctrl && !composed) once = "\x1b";
      appendUtf8(once, c);
    }
  }
  std::string bytes;
  // A count of 0 still gives the key once. For a surrogate pair the low half's count decides.
  for (int i = 0; i < (record.repeat == 0 ? 1 : record.repeat); ++i) bytes += once;
  return bytes;
}

}  // namespace radview
