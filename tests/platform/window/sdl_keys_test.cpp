/*
 * Checks how SDL key events and SDL text turn into the keys the program sees. Single key events go
 * through windowEventFromKey and texts through windowEventsFromText, each as a table of rows. The
 * last test feeds sequences of both through SdlKeyMapper, since one press can bring a key event
 * and a text and must not count twice. Results and expectations are both turned into strings by
 * describe and compared as strings, so a failure shows readable keys.
 */
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "raster/key_press.h"

namespace radview {
namespace {

using Kind = WindowEvent::Kind;

// Events in a notation that reads in a failure message: 'a', ^C, <0 75>, <break>, <close>.
std::string describe(const std::optional<WindowEvent>& event) {
  // The event has to be present before it is dereferenced, and Break and Close are answered before
  // the key is looked at: kBreak carries an empty key, which would otherwise read as an odd key of
  // 0 characters.
  if (!event) return "nothing";
  if (event->kind == Kind::Break) return "<break>";
  if (event->kind == Kind::Close) return "<close>";
  const KeyPress& key = event->key;
  char text[32];
  // A zero byte followed by a code is the extended form. The code goes through unsigned char so
  // that 133, for F11, prints as 133 and not as a negative number where char is signed.
  if (key.size() == 2 && key[0] == '\0') {
    std::snprintf(text, sizeof text, "<0 %d>", static_cast<unsigned char>(key[1]));
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 32) {
    // Adding '@', which is 64, turns a control code into its letter: 3 prints as ^C, 13 as ^M and
    // 27 as ^[.
    std::snprintf(text, sizeof text, "^%c", key[0] + '@');
  } else if (key.size() == 1) {
    // The number stands beside the character because bytes from 127 up may not show by themselves:
    // 0xC3 can still be recognised by its 195.
    std::snprintf(text, sizeof text, "'%c' (%d)", key[0], static_cast<unsigned char>(key[0]));
  } else {
    // An empty key or a longer one without the leading zero ends up here, so a malformed key still
    // gives a text that differs from every well-formed one.
    std::snprintf(text, sizeof text, "odd key of %zu characters", key.size());
  }
  return text;
}

// Keeps the order of the events, so two lists give the same text only when the same keys come in
// the same order. An empty list reads "nothing", as a missing event does, instead of leaving a
// blank in the failure message.
std::string describe(const std::vector<WindowEvent>& events) {
  std::string text;
  for (const auto& event : events) text += describe(event) + " ";
  return text.empty() ? "nothing" : text;
}

// Returns an optional so that it can stand in a KeyRow beside kNothing. It is never empty, so the
// text tests may dereference it to get the event itself.
std::optional<WindowEvent> plainOf(unsigned char code) {
  return WindowEvent{Kind::Key, plainKey(code)};
}
// The extended counterpart: ext(75) is what the Left key gives, while plainOf(75) would be the
// letter K.
std::optional<WindowEvent> ext(unsigned char code) {
  return WindowEvent{Kind::Key, extendedKey(code)};
}
// The key stays empty because for a break only the kind counts.
const std::optional<WindowEvent> kBreak = WindowEvent{Kind::Break, {}};
const std::optional<WindowEvent> kNothing;

// These are the left-hand keys; rows that test the right-hand ones name the KMOD_R values
// themselves. Being constants, they can be combined inside a row's braces: kCtrl | kShift is an
// int, and only a constant that fits may be narrowed to the Uint16 field there.
constexpr Uint16 kNone = KMOD_NONE, kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT,
                 kNum = KMOD_NUM;

// Key code and scancode are given separately because the layout can part them, and the mapping
// depends on the one for Alt and on the other for Ctrl.
struct KeyRow {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  Uint16 modifiers;
  // kNothing means that the key event itself gives no key; for a character key the key may still
  // arrive as text.
  std::optional<WindowEvent> expected;
};

// Uses EXPECT, so one wrong row does not hide the others, and the row's name tells them apart.
void expectRows(const std::vector<KeyRow>& rows) {
  for (const auto& row : rows) {
    EXPECT_EQ(describe(windowEventFromKey(row.key, row.scancode, row.modifiers)),
              describe(row.expected))
        << row.name;
  }
}

// Keys named by their scancode alone, where the layout does not matter.
#define KEY(name) SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_##name), SDL_SCANCODE_##name

// For F1 to F10 each layer is a base plus the key's number less one: 59 plain, 84 with Shift, 94
// with Ctrl, 104 with Alt, so Ctrl-F10 is 94 + 9 = 103. F11 and F12 do not continue those runs but
// have pairs of their own, starting at 133, 135, 137 and 139. With two modifiers held one layer is
// chosen, never a sum: Alt-Ctrl-F2 is 104 + 1 = 105.
TEST(SdlKeysTest, FunctionKeysGiveTheirScanCodesInFourLayers) {
  expectRows({
      {"F1", KEY(F1), kNone, ext(59)},
      {"F5", KEY(F5), kNone, ext(63)},
      {"F10", KEY(F10), kNone, ext(68)},
      {"Shift-F1", KEY(F1), kShift, ext(84)},
      {"Shift-F10", KEY(F10), KMOD_RSHIFT, ext(93)},
      {"Ctrl-F1", KEY(F1), kCtrl, ext(94)},
      {"Ctrl-F10", KEY(F10), KMOD_RCTRL, ext(103)},
      {"Alt-F1", KEY(F1), kAlt, ext(104)},
      {"Alt-F4", KEY(F4), kAlt, ext(107)},
      {"Alt-F10", KEY(F10), KMOD_RALT, ext(113)},
      {"F11", KEY(F11), kNone, ext(133)},
      {"F12", KEY(F12), kNone, ext(134)},
      {"Shift-F11", KEY(F11), kShift, ext(135)},
      {"Shift-F12", KEY(F12), kShift, ext(136)},
      {"Ctrl-F11", KEY(F11), kCtrl, ext(137)},
      {"Ctrl-F12", KEY(F12), kCtrl, ext(138)},
      {"Alt-F11", KEY(F11), kAlt, ext(139)},
      {"Alt-F12", KEY(F12), kAlt, ext(140)},
      // Alt wins over Ctrl, Ctrl over Shift.
      {"Ctrl-Shift-F2", KEY(F2), kCtrl | kShift, ext(95)},
      {"Alt-Ctrl-F2", KEY(F2), kAlt | kCtrl, ext(105)},
      // NumLock and Caps Lock change nothing.
      {"F3 with NumLock and Caps", KEY(F3), kNum | KMOD_CAPS, ext(61)},
      {"F13", KEY(F13), kNone, kNothing},
  });
}

// The Ctrl codes follow no offset from the plain ones: Left goes from 75 to 115, Home from 71 to
// 119, and PgUp from 73 to 132, outside the run of the others. They need a table, and a key
// missing from it must give nothing rather than fall back to its plain code.
TEST(SdlKeysTest, CursorKeysAndTheirCtrlForms) {
  expectRows({
      {"Home", KEY(HOME), kNone, ext(71)},
      {"Up", KEY(UP), kNone, ext(72)},
      {"PgUp", KEY(PAGEUP), kNone, ext(73)},
      {"Left", KEY(LEFT), kNone, ext(75)},
      {"Right", KEY(RIGHT), kNone, ext(77)},
      {"End", KEY(END), kNone, ext(79)},
      {"Down", KEY(DOWN), kNone, ext(80)},
      {"PgDn", KEY(PAGEDOWN), kNone, ext(81)},
      {"Ins", KEY(INSERT), kNone, ext(82)},
      {"Del", KEY(DELETE), kNone, ext(83)},
      {"Shift-Left is Left", KEY(LEFT), kShift, ext(75)},
      {"Left with NumLock on is Left", KEY(LEFT), kNum, ext(75)},
      {"Ctrl-Left", KEY(LEFT), kCtrl, ext(115)},
      {"Ctrl-Right", KEY(RIGHT), kCtrl, ext(116)},
      {"Ctrl-End", KEY(END), kCtrl, ext(117)},
      {"Ctrl-PgDn", KEY(PAGEDOWN), kCtrl, ext(118)},
      {"Ctrl-Home", KEY(HOME), kCtrl, ext(119)},
      {"Ctrl-PgUp", KEY(PAGEUP), KMOD_RCTRL, ext(132)},
      // Combinations the PC keyboard has no code for.
      {"Ctrl-Up", KEY(UP), kCtrl, kNothing},
      {"Ctrl-Down", KEY(DOWN), kCtrl, kNothing},
      {"Ctrl-Ins", KEY(INSERT), kCtrl, kNothing},
      {"Ctrl-Del", KEY(DELETE), kCtrl, kNothing},
      {"Alt-Left", KEY(LEFT), kAlt, kNothing},
      {"Alt-Up", KEY(UP), kAlt, kNothing},
      {"Alt-Home", KEY(HOME), kAlt, kNothing},
  });
}

// NumLock and Shift cancel each other: KP4 is Left (75) when neither or both are on, and gives
// nothing when just one is, because the digit then comes as text. Ctrl is looked at before either,
// so Ctrl-KP6 is 116 even with NumLock on. KP5 has no cursor key behind it, and Enter gives 13 in
// both NumLock states.
TEST(SdlKeysTest, KeypadActsAsCursorKeysWhileNumLockIsOff) {
  expectRows({
      {"KP7", KEY(KP_7), kNone, ext(71)},
      {"KP8", KEY(KP_8), kNone, ext(72)},
      {"KP9", KEY(KP_9), kNone, ext(73)},
      {"KP4", KEY(KP_4), kNone, ext(75)},
      {"KP6", KEY(KP_6), kNone, ext(77)},
      {"KP1", KEY(KP_1), kNone, ext(79)},
      {"KP2", KEY(KP_2), kNone, ext(80)},
      {"KP3", KEY(KP_3), kNone, ext(81)},
      {"KP0", KEY(KP_0), kNone, ext(82)},
      {"KP.", KEY(KP_PERIOD), kNone, ext(83)},
      {"KP5", KEY(KP_5), kNone, kNothing},
      {"Ctrl-KP4", KEY(KP_4), kCtrl, ext(115)},
      {"Ctrl-KP8", KEY(KP_8), kCtrl, kNothing},
      {"Alt-KP4", KEY(KP_4), kAlt, kNothing},
      {"Shift-KP4 types a digit", KEY(KP_4), kShift, kNothing},
      // NumLock on: the digits come as text, Shift gives the cursor key, Ctrl still moves.
      {"KP4 with NumLock", KEY(KP_4), kNum, kNothing},
      {"KP. with NumLock", KEY(KP_PERIOD), kNum, kNothing},
      {"Shift-KP4 with NumLock", KEY(KP_4), kNum | kShift, ext(75)},
      {"Ctrl-KP6 with NumLock", KEY(KP_6), kNum | kCtrl, ext(116)},
      {"KP5 with NumLock", KEY(KP_5), kNum, kNothing},
      {"KP Enter", KEY(KP_ENTER), kNone, plainOf(13)},
      {"KP Enter with NumLock", KEY(KP_ENTER), kNum, plainOf(13)},
      {"KP plus", KEY(KP_PLUS), kNone, kNothing},
  });
}

// The code is found from the scancode and counts along each keyboard row: Q is 16, so T, four keys
// on, is 20; A starts at 30 and Z at 44. The digit row runs from 120 for 1 to 131 for equals, with
// 0 after 9. Ctrl and Alt together give nothing here, since AltGr can be reported that way and its
// character comes as text.
TEST(SdlKeysTest, AltWithALetterOrDigitGivesTheKeysScanCode) {
  expectRows({
      {"Alt-Q", SDLK_q, SDL_SCANCODE_Q, kAlt, ext(16)},
      {"Alt-P", SDLK_p, SDL_SCANCODE_P, kAlt, ext(25)},
      {"Alt-A", SDLK_a, SDL_SCANCODE_A, kAlt, ext(30)},
      {"Alt-L", SDLK_l, SDL_SCANCODE_L, kAlt, ext(38)},
      {"Alt-Z", SDLK_z, SDL_SCANCODE_Z, kAlt, ext(44)},
      {"Alt-M", SDLK_m, SDL_SCANCODE_M, kAlt, ext(50)},
      {"Alt-X", SDLK_x, SDL_SCANCODE_X, kAlt, ext(45)},
      {"Alt-Shift-X", SDLK_x, SDL_SCANCODE_X, kAlt | kShift, ext(45)},
      {"Right Alt-T", SDLK_t, SDL_SCANCODE_T, KMOD_RALT, ext(20)},
      {"Alt-1", SDLK_1, SDL_SCANCODE_1, kAlt, ext(120)},
      {"Alt-9", SDLK_9, SDL_SCANCODE_9, kAlt, ext(128)},
      {"Alt-0", SDLK_0, SDL_SCANCODE_0, kAlt, ext(129)},
      {"Alt-minus", SDLK_MINUS, SDL_SCANCODE_MINUS, kAlt, ext(130)},
      {"Alt-equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, kAlt, ext(131)},
      // The code follows the key's place, as on a PC: the key that says A on a French keyboard.
      {"Alt-A on AZERTY", SDLK_a, SDL_SCANCODE_Q, kAlt, ext(16)},
      {"Alt-comma", SDLK_COMMA, SDL_SCANCODE_COMMA, kAlt, kNothing},
      {"Alt-space", SDLK_SPACE, SDL_SCANCODE_SPACE, kAlt, kNothing},
      {"Ctrl-Alt-Q (AltGr)", SDLK_q, SDL_SCANCODE_Q, kAlt | kCtrl, kNothing},
  });
}

// Here the key code decides, not the place. Letters and brackets keep their low five bits: 'c' is
// 99, and 99 & 31 is 3; '[' is 91 and gives 27. The keys 6, minus and 2 do not follow that sum
// ('6' would give 22), so they need cases of their own. Shift and Caps Lock make no difference,
// because the key code stays that of the small letter.
TEST(SdlKeysTest, CtrlWithACharacterGivesAControlCode) {
  expectRows({
      {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, kCtrl, plainOf(1)},
      {"Ctrl-C", SDLK_c, SDL_SCANCODE_C, kCtrl, plainOf(3)},
      {"Ctrl-T", SDLK_t, SDL_SCANCODE_T, kCtrl, plainOf(20)},
      {"Ctrl-U", SDLK_u, SDL_SCANCODE_U, KMOD_RCTRL, plainOf(21)},
      {"Ctrl-Z", SDLK_z, SDL_SCANCODE_Z, kCtrl, plainOf(26)},
      {"Ctrl-Shift-C", SDLK_c, SDL_SCANCODE_C, kCtrl | kShift, plainOf(3)},
      {"Ctrl-C with Caps Lock", SDLK_c, SDL_SCANCODE_C, kCtrl | KMOD_CAPS, plainOf(3)},
      // The letter follows the layout: Z sits where Y is on a German keyboard.
      {"Ctrl-Z on QWERTZ", SDLK_z, SDL_SCANCODE_Y, kCtrl, plainOf(26)},
      {"Ctrl-[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kCtrl, plainOf(27)},
      {"Ctrl-backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, kCtrl, plainOf(28)},
      {"Ctrl-]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, kCtrl, plainOf(29)},
      {"Ctrl-6", SDLK_6, SDL_SCANCODE_6, kCtrl, plainOf(30)},
      {"Ctrl-minus", SDLK_MINUS, SDL_SCANCODE_MINUS, kCtrl, plainOf(31)},
      {"Ctrl-2", SDLK_2, SDL_SCANCODE_2, kCtrl, ext(3)},
      {"Ctrl-1", SDLK_1, SDL_SCANCODE_1, kCtrl, kNothing},
      {"Ctrl-period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, kCtrl, kNothing},
      // Without Ctrl or Alt a character key comes as text, not from its key event.
      {"a", SDLK_a, SDL_SCANCODE_A, kNone, kNothing},
      {"Shift-a", SDLK_a, SDL_SCANCODE_A, kShift, kNothing},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, kNone, kNothing},
      {"AltGr-q on X11", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, kNothing},
  });
}

// These keys have to be answered from the key event, with or without Shift. Ctrl changes Enter
// from 13 to 10 and Backspace from 8 to 127, and Shift matters for Tab alone, which becomes
// extended code 15.
TEST(SdlKeysTest, EditingKeys) {
  expectRows({
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kNone, plainOf(13)},
      {"Shift-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kShift, plainOf(13)},
      {"Ctrl-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl, plainOf(10)},
      {"Alt-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt, kNothing},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kNone, plainOf(8)},
      {"Ctrl-Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kCtrl, plainOf(127)},
      {"Alt-Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kAlt, kNothing},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, kNone, plainOf(9)},
      {"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, kShift, ext(15)},
      {"Ctrl-Tab", SDLK_TAB, SDL_SCANCODE_TAB, kCtrl, kNothing},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kNone, plainOf(27)},
      {"Shift-Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kShift, plainOf(27)},
      {"Alt-Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kAlt, kNothing},
  });
}

// Either Ctrl key with Pause gives an event of kind Break, not a key. A modifier pressed by itself
// arrives with its own bit already set, as the Left Shift row has it, and must still give nothing.
TEST(SdlKeysTest, BreakAndPrintScreen) {
  expectRows({
      {"Ctrl-Pause", KEY(PAUSE), kCtrl, kBreak},
      {"Right Ctrl-Pause", KEY(PAUSE), KMOD_RCTRL, kBreak},
      {"Pause", KEY(PAUSE), kNone, kNothing},
      {"Ctrl-PrtSc", KEY(PRINTSCREEN), kCtrl, ext(114)},
      {"PrtSc", KEY(PRINTSCREEN), kNone, kNothing},
      {"Alt-PrtSc (SysRq)", KEY(PRINTSCREEN), kAlt, kNothing},
      {"Scroll Lock", KEY(SCROLLLOCK), kNone, kNothing},
      {"Left Shift alone", KEY(LSHIFT), kShift, kNothing},
      {"Menu key", KEY(APPLICATION), kNone, kNothing},
  });
}

// The two bytes of an accented letter come out as two keys, 195 and 169. Control bytes and 127 are
// dropped from text: such codes are produced from key events, and taking them here too would
// double them.
TEST(SdlKeysTest, TextGivesOnePlainKeyPerByte) {
  struct Row {
    const char* text;
    std::vector<WindowEvent> expected;
  };
  // The stars unwrap the optionals, as these lists hold the events themselves.
  const std::vector<Row> rows = {
      {"a", {*plainOf('a')}},
      {"A", {*plainOf('A')}},
      {" ", {*plainOf(' ')}},
      {"~", {*plainOf('~')}},
      {"ab", {*plainOf('a'), *plainOf('b')}},
      // Bytes as they are, like the terminal's: no character set conversion.
      {"\xC3\xA9", {*plainOf(0xC3), *plainOf(0xA9)}},
      {"", {}},
      {"\x01", {}},
      {"\x7F", {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(describe(windowEventsFromText(row.text)), describe(row.expected))
        << "text \"" << row.text << "\"";
  }
}

// What SDL sends for one press, in order, and the keys the program sees.
struct Down {
  SDL_Keycode key;
  SDL_Scancode scancode;
  // The state at the moment of the press, which includes a modifier that is itself the key
  // pressed.
  Uint16 modifiers;
};
// A type of its own, so that the variant in Step tells a text from a key press.
struct Text {
  const char* utf8;
};
using Step = std::variant<Down, Text>;

// One mapper serves all steps of a sequence, because what a text gives depends on the press before
// it. A new one for each call keeps a row from inheriting a pending drop from the row before.
std::vector<WindowEvent> run(const std::vector<Step>& steps) {
  SdlKeyMapper mapper;
  std::vector<WindowEvent> keys;
  for (const auto& step : steps) {
    if (const auto* down = std::get_if<Down>(&step)) {
      // No event is a normal answer, as for a plain letter whose text is still to come, and adds
      // nothing to the list.
      if (auto event = mapper.keyDown(down->key, down->scancode, down->modifiers)) {
        keys.push_back(*event);
      }
    } else {
      // One text can give several keys or none at all.
      for (auto& event : mapper.textInput(std::get<Text>(step).utf8)) keys.push_back(event);
    }
  }
  return keys;
}

// A press that is dealt with as a command swallows the text that follows it. That must end at the
// next press: in "Ctrl-C without text" no c ever arrives, and the a typed next has to get through.
TEST(SdlKeysTest, OnePressGivesOneKey) {
  struct Row {
    const char* name;
    std::vector<Step> steps;
    std::vector<WindowEvent> expected;
  };
  const Down a{SDLK_a, SDL_SCANCODE_A, kNone};
  const Down shiftA{SDLK_a, SDL_SCANCODE_A, kShift};
  const Down altX{SDLK_x, SDL_SCANCODE_X, kAlt};
  const Down ctrlC{SDLK_c, SDL_SCANCODE_C, kCtrl};
  // Gives no key of its own, yet its text must be dropped as well, or Ctrl-period would type a
  // period.
  const Down ctrlPeriod{SDLK_PERIOD, SDL_SCANCODE_PERIOD, kCtrl};
  // Ctrl and Alt together stand for AltGr, so this press must leave its text alone.
  const Down altGrQ{SDLK_q, SDL_SCANCODE_Q, kCtrl | kAlt};
  // KEY expands to two values, the key code and the scancode, so these braces fill all three
  // fields.
  const Down left{KEY(LEFT), kNone};
  // Has the Alt bit set like altX, but it is only the modifier going down and must not start a
  // drop.
  const Down lalt{KEY(LALT), kAlt};
  const Down kp4{KEY(KP_4), kNum};
  const std::vector<Row> rows = {
      {"a", {a, Text{"a"}}, {*plainOf('a')}},
      {"Shift-a", {shiftA, Text{"A"}}, {*plainOf('A')}},
      {"Alt-X drops the x", {altX, Text{"x"}}, {*ext(45)}},
      {"Ctrl-C drops the c", {ctrlC, Text{"c"}}, {*plainOf(3)}},
      {"Ctrl-C without text", {ctrlC, a, Text{"a"}}, {*plainOf(3), *plainOf('a')}},
      {"Ctrl-period gives nothing at all", {ctrlPeriod, Text{"."}}, {}},
      {"AltGr-q gives its text", {altGrQ, Text{"@"}}, {*plainOf('@')}},
      {"Alt pressed alone does not eat text", {lalt, Text{"x"}}, {*plainOf('x')}},
      {"Left then b",
       {left, Down{SDLK_b, SDL_SCANCODE_B, kNone}, Text{"b"}},
       {*ext(75), *plainOf('b')}},
      {"keypad digit with NumLock", {kp4, Text{"4"}}, {*plainOf('4')}},
      {"held key repeats", {a, Text{"a"}, a, Text{"a"}}, {*plainOf('a'), *plainOf('a')}},
      {"text without a key event", {Text{"q"}}, {*plainOf('q')}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(describe(run(row.steps)), describe(row.expected)) << row.name;
  }
}

}  // namespace
}  // namespace radview
