// Keys typed into the window, as the PC key codes of raster/key_press.h.
//
// SDL reports a key that types twice: SDL_KEYDOWN with the key and its modifiers, then
// SDL_TEXTINPUT with the text the keyboard layout makes of it. Printable characters come from
// the text (so that the layout, Shift, Caps Lock and AltGr apply), everything else from the key:
//
//   SDL_TEXTINPUT            each byte of the UTF-8 text as a plain key
//   Enter, Backspace, Tab    CR, BS, TAB; with Ctrl LF and DEL; Shift-Tab
//   Esc                      ESC
//   Ctrl with a letter       its control code, by the letter the layout gives; Ctrl-[ \ ] 6 -
//                            the codes 27 … 31; Ctrl-2 the extended Ctrl-2
//   Alt with a letter,       by the key's place on the keyboard, as on a PC
//     a digit, '-' or '='
//   F1 … F12, cursor block   their codes, and with Shift, Ctrl or Alt where the PC has one; the
//                            keypad acts as the cursor block while NumLock is off (Shift
//                            reverses that)
//   Ctrl-PrtSc, Ctrl-Pause   Ctrl-PrtSc, Ctrl-Break
//
// Any other combination (Ctrl-Up, Alt with an arrow, keypad 5, Ctrl-Alt with a letter) makes
// no key. A key event that made a control or Alt code swallows the text event SDL may send
// after it, so that one press never makes two keys.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "raster/display.h"

namespace radview {

// Returns the key of a key event alone, without the text that may follow it.
std::optional<WindowEvent> windowEventFromKey(SDL_Keycode key, SDL_Scancode scancode,
                                              Uint16 modifiers);

// Returns the keys of an SDL_TEXTINPUT: one plain key per byte of its UTF-8 text.
std::vector<WindowEvent> windowEventsFromText(std::string_view utf8);

// Turns the stream of key and text events of one window into keys: drops the text of a press
// whose key event already made (or deliberately refused) a key.
class SdlKeyMapper {
 public:
  std::optional<WindowEvent> keyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);
  std::vector<WindowEvent> textInput(std::string_view utf8);

 private:
  bool swallowText_ = false;
};

}  // namespace radview
