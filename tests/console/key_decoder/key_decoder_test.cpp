#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/key_notation.h"

namespace radview {
namespace {

using namespace std::chrono_literals;
using testing::keyName;
using testing::keys;

const Clock::TimePoint kStart{};

// All the key presses decoded from bytes that arrive together, once the terminal is quiet.
std::string decode(std::string_view bytes, unsigned char erase = 127) {
  KeyDecoder decoder(erase);
  for (unsigned char byte : bytes) decoder.feed(byte, kStart);
  decoder.idle(kStart + 1s);
  std::string names;
  while (auto key = decoder.next()) names += keyName(*key);
  return names;
}

std::string names(std::string_view notation) {
  std::string result;
  for (const KeyPress& key : keys(notation)) result += keyName(key);
  return result;
}

struct Case {
  const char* bytes;
  const char* keys;
};

void expectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), names(c.keys)) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, XtermCursorAndEditingKeys) {
  expectDecodes({
      // Normal and application cursor mode.
      {"\x1b[A", "<up>"},
      {"\x1b[B", "<down>"},
      {"\x1b[C", "<right>"},
      {"\x1b[D", "<left>"},
      {"\x1b[H", "<home>"},
      {"\x1b[F", "<end>"},
      {"\x1bOA", "<up>"},
      {"\x1bOD", "<left>"},
      {"\x1bOH", "<home>"},
      {"\x1bOF", "<end>"},
      {"\x1b[2~", "<ins>"},
      {"\x1b[3~", "<del>"},
      {"\x1b[5~", "<pgup>"},
      {"\x1b[6~", "<pgdn>"},
      {"\x1b[Z", "<s-tab>"},
      // Ctrl forms that the PC keyboard has.
      {"\x1b[1;5D", "<c-left>"},
      {"\x1b[1;5C", "<c-right>"},
      {"\x1b[1;5F", "<c-end>"},
      {"\x1b[1;5H", "<c-home>"},
      {"\x1b[5;5~", "<c-pgup>"},
      {"\x1b[6;5~", "<c-pgdn>"},
      // Shift gives the plain key; Ctrl+Shift the Ctrl key.
      {"\x1b[1;2D", "<left>"},
      {"\x1b[1;6C", "<c-right>"},
      // Keys the PC table does not list read as no key.
      {"\x1b[1;5A", "<none>"},  // Ctrl-Up
      {"\x1b[1;5B", "<none>"},  // Ctrl-Down
      {"\x1b[1;3D", "<none>"},  // Alt-Left
      {"\x1b[3;5~", "<none>"},  // Ctrl-Del
      {"\x1b[E", "<none>"},     // keypad 5
      {"\x1b[1;3H", "<none>"},  // Alt-Home
  });
}

TEST(KeyDecoder, XtermFunctionKeysWithModifiers) {
  expectDecodes({
      {"\x1bOP", "<F1>"},        {"\x1bOQ", "<F2>"},        {"\x1bOR", "<F3>"},
      {"\x1bOS", "<F4>"},        {"\x1b[15~", "<F5>"},      {"\x1b[17~", "<F6>"},
      {"\x1b[18~", "<F7>"},      {"\x1b[19~", "<F8>"},      {"\x1b[20~", "<F9>"},
      {"\x1b[21~", "<F10>"},     {"\x1b[23~", "<F11>"},     {"\x1b[24~", "<F12>"},
      {"\x1b[1;2P", "<s-F1>"},   {"\x1b[1;5Q", "<c-F2>"},   {"\x1b[1;3R", "<a-F3>"},
      {"\x1b[1;2S", "<s-F4>"},   {"\x1b[15;2~", "<s-F5>"},  {"\x1b[21;5~", "<c-F10>"},
      {"\x1b[18;3~", "<a-F7>"},  {"\x1b[15;9~", "<a-F5>"},  // Meta is Alt
      {"\x1b[23;2~", "<s-F11>"}, {"\x1b[24;2~", "<s-F12>"}, {"\x1b[23;5~", "<c-F11>"},
      {"\x1b[24;5~", "<c-F12>"}, {"\x1b[23;3~", "<a-F11>"}, {"\x1b[24;3~", "<a-F12>"},
      {"\x1b[24;7~", "<a-F12>"},  // Alt wins over Ctrl
      {"\x1bO2P", "<s-F1>"},      // an older xterm form
  });
}

TEST(KeyDecoder, Vt220RxvtAndLinuxConsoleForms) {
  expectDecodes({
      // VT220 editing keypad and function keys.
      {"\x1b[1~", "<home>"},
      {"\x1b[4~", "<end>"},
      {"\x1b[11~", "<F1>"},
      {"\x1b[12~", "<F2>"},
      {"\x1b[13~", "<F3>"},
      {"\x1b[14~", "<F4>"},
      // rxvt.
      {"\x1b[7~", "<home>"},
      {"\x1b[8~", "<end>"},
      {"\x1b[7^", "<c-home>"},
      {"\x1b[11^", "<c-F1>"},
      {"\x1b[13$", "<s-F3>"},
      {"\x1b[11@", "<c-F1>"},
      {"\x1bOd", "<c-left>"},
      {"\x1bOc", "<c-right>"},
      {"\x1bOa", "<none>"},      // Ctrl-Up
      {"\x1b[d", "<left>"},      // Shift-Left
      {"\x1b\x1b[D", "<none>"},  // Alt-Left
      {"\x1b\x1b[11~", "<a-F1>"},
      // Linux console.
      {"\x1b[[A", "<F1>"},
      {"\x1b[[E", "<F5>"},
      {"\x1b[[Z", "<none>"},
  });
}

TEST(KeyDecoder, PlainBytesAndAltCharacters) {
  expectDecodes({
      {"a", "a"},
      {"\r", "<enter>"},
      {"\n", "<c-enter>"},
      {"\x7f", "<bs>"},  // the erase character
      {"\b", "<bs>"},
      {"\t", "<tab>"},
      {"\x03", "<c-c>"},
      {"\x14", "<c-t>"},
      {"\xe9", "<233>"},
      {"\xc3\xa9", "<195><169>"},  // UTF-8 is not decoded
      {"ab\x1b[Dc", "ab<left>c"},
      {"\x1bx", "<a-x>"},
      {"\x1bX", "<a-x>"},
      {"\x1bq", "<a-q>"},
      {"\x1bm", "<a-m>"},
      {"\x1b"
       "1",
       "<a-1>"},
      {"\x1b"
       "0",
       "<a-0>"},
      {"\x1b-", "<a-->"},
      {"\x1b=", "<a-=>"},
      {"\x1b.", "<none>"},
      {"\x1b\r", "<none>"},
      {"\x1b\x7f", "<none>"},
  });
  EXPECT_EQ(decode(std::string("\0", 1)), names("<c-2>"));
}

TEST(KeyDecoder, TheEraseCharacterComesFromTheTerminal) {
  // A terminal whose erase key sends Ctrl-H: DEL is then a character of its own.
  EXPECT_EQ(decode("\b\x7f", 8), names("<bs><127>"));
}

TEST(KeyDecoder, UnknownAndBrokenSequences) {
  expectDecodes({
      {"\x1b[99~", "<none>"},
      {"\x1b[1;5X", "<none>"},
      {"\x1b[?1;2c", "<none>"},  // a device attributes report
      {"\x1b[200~", "<none>"},   // bracketed paste
      {"\x1b[I", "<none>"},      // focus in
      {"\x1b[1 q", "<none>"},    // an intermediate byte
      {"\x1bOx", "<none>"},
      {"\x1b[1\rz", "<enter>z"},  // a control byte breaks a sequence off and counts itself
      {"\x1b[1\x1b[D", "<left>"},
      {"\x1b[12345678901234567890123456789012345678901234567890~x", "<none>x"},
  });
}

// xterm's SGR mouse reports: each an empty key press that carries its report; anything that
// only looks like one is no key and no report.
TEST(KeyDecoder, MouseReportsComeWithTheirCellAndButton) {
  struct Row {
    const char* bytes;
    std::optional<TerminalMouse> mouse;
  };
  const Row rows[] = {
      {"\x1b[<0;12;5M", TerminalMouse{0, 12, 5, false}},
      {"\x1b[<32;13;5M", TerminalMouse{32, 13, 5, false}},
      {"\x1b[<0;200;60m", TerminalMouse{0, 200, 60, true}},
      {"\x1b[<65;1;1M", TerminalMouse{65, 1, 1, false}},
      {"\x1b[<0;12M", std::nullopt},      // two numbers
      {"\x1b[<0;12;5;1M", std::nullopt},  // four
      {"\x1b[<0;1?;5M", std::nullopt},    // not a number
      {"\x1b[<0;12;5x", std::nullopt},    // another final
      {"\x1b[0;12;5M", std::nullopt},     // no '<'
      {"\x1b[<0;12;5 M", std::nullopt},   // an intermediate byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.bytes));
    KeyDecoder decoder;
    for (unsigned char byte : std::string_view(row.bytes)) decoder.feed(byte, kStart);
    decoder.idle(kStart + 1s);
    const std::optional<KeyDecoder::Input> input = decoder.nextInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->key, KeyPress{});
    EXPECT_EQ(input->mouse, row.mouse);
    EXPECT_FALSE(decoder.nextInput());
  }
  // Keys around a report keep their order, and next() sees the report as no key.
  EXPECT_EQ(decode("a\x1b[<0;1;1Mb"), names("a<none>b"));
}

TEST(KeyDecoder, EscAloneIsTheEscKeyAfterAShortWait) {
  KeyDecoder decoder;
  decoder.feed(27, kStart);
  EXPECT_TRUE(decoder.midSequence());
  EXPECT_EQ(decoder.deadline(), kStart + KeyDecoder::kEscapeWait);
  decoder.idle(kStart + 49ms);
  EXPECT_FALSE(decoder.next());
  decoder.idle(kStart + 50ms);
  EXPECT_FALSE(decoder.midSequence());
  EXPECT_EQ(decoder.next(), plainKey(27));
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoder, TheRestOfASequenceMayArriveLaterWithinTheWait) {
  KeyDecoder decoder;
  decoder.feed(27, kStart);
  decoder.idle(kStart + 30ms);
  decoder.feed('[', kStart + 40ms);
  decoder.idle(kStart + 80ms);  // the wait counts from the last byte
  decoder.feed('D', kStart + 85ms);
  EXPECT_EQ(decoder.next(), extendedKey(scan::kLeft));
  EXPECT_FALSE(decoder.next());
}

// A byte that comes after the wait is over is a key of its own, even when nobody said in
// between that the input was quiet.
TEST(KeyDecoder, AByteAfterTheWaitDoesNotJoinTheEscBeforeIt) {
  struct LateCase {
    unsigned char late;
    const char* keys;
  };
  const LateCase cases[] = {{'x', "<esc>x"}, {'\r', "<esc><enter>"}, {'[', "<esc>["}};
  for (const LateCase& c : cases) {
    KeyDecoder decoder;
    decoder.feed(27, kStart);
    decoder.feed(c.late, kStart + 1s);
    decoder.idle(kStart + 2s);
    std::string keys;
    while (auto key = decoder.next()) keys += keyName(*key);
    EXPECT_EQ(keys, names(c.keys)) << c.keys;
  }
}

TEST(KeyDecoder, WhatAWaitSettles) {
  struct WaitCase {
    const char* bytes;
    const char* keys;
  };
  const WaitCase cases[] = {
      {"\x1b\x1b", "<esc><esc>"}, {"\x1b\x1b\x1b", "<esc><esc><esc>"},
      {"\x1bO", "<a-o>"},         {"\x1b[", "<none>"},
      {"\x1b[1;", "<none>"},      {"\x1b\x1bx", "<esc><a-x>"},
  };
  for (const WaitCase& c : cases) EXPECT_EQ(decode(c.bytes), names(c.keys)) << c.keys;
}

TEST(KeyDecoder, ResetForgetsWhatWasWaiting) {
  KeyDecoder decoder;
  for (unsigned char byte : std::string("ab\x1b[")) decoder.feed(byte, kStart);
  decoder.reset();
  EXPECT_FALSE(decoder.midSequence());
  EXPECT_FALSE(decoder.next());
  decoder.feed('D', kStart);
  EXPECT_EQ(decoder.next(), plainKey('D'));
}

}  // namespace
}  // namespace radview
