// Keys typed into the window, turned into the PC keyboard codes the program reads.
//
// SDL reports one press twice when it types something: an SDL_KEYDOWN with the key and its
// modifiers, then an SDL_TEXTINPUT with the text the keyboard layout makes of it. The text is the
// better source for printable characters (layout, Shift, Caps Lock and AltGr are honoured), the
// key event for everything else:
//
//   SDL_TEXTINPUT              each byte of the UTF-8 text as a plain key
//   Enter, keypad Enter        13 (Ctrl: 10, the line feed)
//   Backspace, Tab, Esc        8, 9, 27 (Ctrl-Backspace: 127, Shift-Tab: extended 15)
//   Ctrl with a letter         1 ... 26 by the letter the layout gives; Ctrl-[ \ ] 6 - give
//                              27 28 29 30 31, Ctrl-2 gives extended 3
//   Alt with a letter          extended, the letter key's scan code (the key's place on the
//                              keyboard, as on a PC: Q ... P 16 ... 25, A ... L 30 ... 38,
//                              Z ... M 44 ... 50); Alt-1 ... 0, minus, equals: 120 ... 131
//   F1 ... F12                 extended 59 ... 68, 133, 134; with Shift, Ctrl, Alt the
//                              shifted codes (84 ..., 94 ..., 104 ..., 135 ... 140)
//   cursor block, keypad       extended 71 ... 83; Ctrl-Home/End/PgUp/PgDn/Left/Right 119,
//                              117, 132, 118, 115, 116; the keypad's digits act as cursor keys
//                              while NumLock is off (Shift turns that round)
//   Ctrl-PrtSc                 extended 114
//   Ctrl-Pause                 Ctrl-Break
//
// Where both modifiers of a rule are held, Alt wins over Ctrl and Ctrl over Shift, as on a PC.
// Everything else (Ctrl-Up, Alt with an arrow, keypad 5, Ctrl-Alt with a letter) gives nothing.
// A key event that turned a printable key into a control or Alt code swallows the text event that
// SDL may send after it, so one press never gives two keys.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "services/display.h"

namespace radview {

// The key event alone, without the text that may follow it.
std::optional<WindowEvent> windowEventFromKey(SDL_Keycode key, SDL_Scancode scancode,
                                              Uint16 modifiers);

// The keys an SDL_TEXTINPUT gives: one plain key per byte of its UTF-8 text.
std::vector<WindowEvent> windowEventsFromText(std::string_view utf8);

// The stream of key and text events of one window, as keys: drops the text of a press whose key
// event already gave (or deliberately refused) a key.
class SdlKeyMapper {
 public:
  std::optional<WindowEvent> keyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);
  std::vector<WindowEvent> textInput(std::string_view utf8);

 private:
  bool swallowText_ = false;
};

}  // namespace radview
