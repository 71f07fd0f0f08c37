/*
 * Checks the path from a Windows console key record to a key press: ConsoleKeyBytes turns a record
 * into terminal-style bytes, and KeyDecoder reads those bytes as PC keys. The first test runs the
 * whole path, one record per row; the others look at the bytes alone. ConsoleKeyBytes remembers
 * half a character between calls, so the order of records given to one object matters.
 */
#include "platform/win_console_keys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "raster/key_press.h"

namespace radview {
namespace {

// The keys the decoder reads from the bytes of these records, in order.
std::vector<KeyPress> keysOf(const std::vector<ConsoleKeyRecord>& records) {
  // Both objects are new for each call, so nothing left over from one row can reach the next.
  ConsoleKeyBytes bytes;
  KeyDecoder decoder(ascii::kBackspace);
  // A made-up time, moved on by hand, so no test has to sleep.
  Clock::TimePoint now{};
  std::vector<KeyPress> keys;
  for (const ConsoleKeyRecord& record : records) {
    for (const char byte : bytes.bytesOf(record)) {
      // Through unsigned char, because bytes above 0x7F would be negative where char is signed.
      decoder.feed(static_cast<unsigned char>(byte), now);
    }
    now += std::chrono::seconds(1);  // the next key comes long after
    // A lone Esc byte could also begin a longer sequence. Telling the decoder that a second has
    // passed settles it as the Esc key, so this comes before the keys are collected.
    decoder.idle(now);
    while (auto key = decoder.next()) keys.push_back(*key);
  }
  return keys;
}

// A key press with a repeat count of one; releases and repeats are written out in full where they
// are needed.
ConsoleKeyRecord key(std::uint16_t virtualKey, wchar_t character = 0, std::uint32_t controls = 0) {
  return {true, 1, virtualKey, character, controls};
}

TEST(WinConsoleKeys, RecordsBecomeThePcKeysTheDecoderReads) {
  struct Row {
    const char* what;
    ConsoleKeyRecord record;
    KeyPress key;
  };
  // Function keys count up from the first of their run, so F5 is kF1 + 4, while F11 starts a new
  // run and F12 is kF11 + 1. Windows reports AltGr as right Alt with left Ctrl, and the last row
  // must still give its character, not an Alt or Ctrl key.
  const Row rows[] = {
      {"a letter", key('A', L'a'), plainKey('a')},
      {"Enter", key(VK_RETURN, L'\r'), plainKey(ascii::kCarriageReturn)},
      {"Backspace", key(VK_BACK, L'\b'), plainKey(ascii::kBackspace)},
      {"Esc", key(VK_ESCAPE, 0x1B), plainKey(ascii::kEscape)},
      {"Ctrl-C", key('C', 3, LEFT_CTRL_PRESSED), plainKey(3)},
      {"Ctrl-2", key('2', 0, RIGHT_CTRL_PRESSED), extendedKey(scan::kCtrl2)},
      {"Up", key(VK_UP), extendedKey(scan::kUp)},
      {"Left", key(VK_LEFT), extendedKey(scan::kLeft)},
      {"Home", key(VK_HOME), extendedKey(scan::kHome)},
      {"End", key(VK_END), extendedKey(scan::kEnd)},
      {"Insert", key(VK_INSERT), extendedKey(scan::kInsert)},
      {"Delete", key(VK_DELETE), extendedKey(scan::kDelete)},
      {"Page Down", key(VK_NEXT), extendedKey(scan::kPageDown)},
      {"Ctrl-Left", key(VK_LEFT, 0, LEFT_CTRL_PRESSED), extendedKey(scan::kCtrlLeft)},
      {"Ctrl-Page Up", key(VK_PRIOR, 0, LEFT_CTRL_PRESSED), extendedKey(scan::kCtrlPageUp)},
      {"F1", key(VK_F1), extendedKey(scan::kF1)},
      {"F5", key(VK_F5), extendedKey(scan::kF1 + 4)},
      {"F10", key(VK_F10), extendedKey(scan::kF1 + 9)},
      {"F12", key(VK_F12), extendedKey(scan::kF11 + 1)},
      {"Shift-F2", key(VK_F2, 0, SHIFT_PRESSED), extendedKey(scan::kShiftF1 + 1)},
      {"Alt-F4", key(VK_F4, 0, LEFT_ALT_PRESSED), extendedKey(scan::kAltF1 + 3)},
      {"Shift-Tab", key(VK_TAB, L'\t', SHIFT_PRESSED), extendedKey(scan::kShiftTab)},
      {"Alt-Q", key('Q', L'q', LEFT_ALT_PRESSED), extendedKey(scan::kAltQ)},
      {"AltGr types its character", key('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
       plainKey('@')},
  };
  for (const Row& row : rows) {
    // The whole list is compared, so an extra key fails as well as a wrong one.
    EXPECT_EQ(keysOf({row.record}), std::vector<KeyPress>{row.key}) << row.what;
  }
}

TEST(WinConsoleKeys, ReleasesAndLoneModifiersGiveNothing) {
  ConsoleKeyBytes bytes;
  EXPECT_EQ(bytes.bytesOf({false, 1, 'A', L'a', 0}), "");
  EXPECT_EQ(bytes.bytesOf(key(VK_SHIFT, 0, SHIFT_PRESSED)), "");
  EXPECT_EQ(bytes.bytesOf(key(VK_CONTROL, 0, LEFT_CTRL_PRESSED)), "");
  EXPECT_EQ(bytes.bytesOf(key(0)), "") << "a key the console could not name";
}

TEST(WinConsoleKeys, CharactersComeAsUtf8AndRepeatAsCounted) {
  ConsoleKeyBytes bytes;
  // U+00F1 splits into its top bits, 3, and its low six, 0x31, which gives the bytes C3 and B1.
  EXPECT_EQ(bytes.bytesOf(key(0, L'\u00f1')), "\xc3\xb1");
  EXPECT_EQ(bytes.bytesOf({true, 3, 'X', L'x', 0}), "xxx");
  EXPECT_EQ(bytes.bytesOf({true, 2, VK_RIGHT, 0, 0}), "\x1b[C\x1b[C");
  // Beyond the basic plane: two records, one character.
  EXPECT_EQ(bytes.bytesOf(key(0, static_cast<wchar_t>(0xD83D))), "");
  // 0x10000 + 0x3D * 0x400 + 0x200 is U+1F600, four bytes in UTF-8. The first half is used up
  // here, so the same second half gives nothing on the next line.
  EXPECT_EQ(bytes.bytesOf(key(0, static_cast<wchar_t>(0xDE00))), "\xf0\x9f\x98\x80");
  EXPECT_EQ(bytes.bytesOf(key(0, static_cast<wchar_t>(0xDE00))), "") << "a lone second half";
  // Alt with keypad digits: the character comes with Alt's release.
  EXPECT_EQ(bytes.bytesOf({false, 1, VK_MENU, L'\u00e9', 0}), "\xc3\xa9");
}

}  // namespace
}  // namespace radview
