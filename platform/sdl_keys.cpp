#include "platform/sdl_keys.h"

#include <utility>

#include "raster/key_press.h"

namespace radview {
namespace {

WindowEvent key(KeyPress press) {
  return WindowEvent{WindowEvent::Kind::Key, std::move(press)};
}
WindowEvent plain(unsigned char code) {
  return key(plainKey(code));
}
WindowEvent extended(unsigned char scanCode) {
  return key(extendedKey(scanCode));
}

scan::Modifiers held(Uint16 modifiers) {
  return {.shift = (modifiers & KMOD_SHIFT) != 0,
          .ctrl = (modifiers & KMOD_CTRL) != 0,
          .alt = (modifiers & KMOD_ALT) != 0};
}

std::optional<scan::CursorKey> cursorBlockKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
      return scan::kHomeKey;
    case SDL_SCANCODE_UP:
      return scan::kUpKey;
    case SDL_SCANCODE_PAGEUP:
      return scan::kPageUpKey;
    case SDL_SCANCODE_LEFT:
      return scan::kLeftKey;
    case SDL_SCANCODE_RIGHT:
      return scan::kRightKey;
    case SDL_SCANCODE_END:
      return scan::kEndKey;
    case SDL_SCANCODE_DOWN:
      return scan::kDownKey;
    case SDL_SCANCODE_PAGEDOWN:
      return scan::kPageDownKey;
    case SDL_SCANCODE_INSERT:
      return scan::kInsertKey;
    case SDL_SCANCODE_DELETE:
      return scan::kDeleteKey;
    default:
      return std::nullopt;
  }
}

// The cursor key that a keypad key stands for while NumLock is off.
std::optional<SDL_Scancode> cursorTwinOfKeypad(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_8:
      return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_9:
      return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_4:
      return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_1:
      return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_2:
      return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_3:
      return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDL_SCANCODE_DELETE;
    default:
      return std::nullopt;
  }
}

std::optional<WindowEvent> fromCursorKey(scan::CursorKey cursor, scan::Modifiers mods) {
  const unsigned char code = cursor.code(mods);
  if (code == 0) return std::nullopt;
  return extended(code);
}

std::optional<WindowEvent> fromFunctionKey(SDL_Scancode scancode, scan::Modifiers mods) {
  int number;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    number = 1 + (scancode - SDL_SCANCODE_F1);
  } else if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
    number = 11 + (scancode - SDL_SCANCODE_F11);
  } else {
    return std::nullopt;
  }
  return extended(scan::functionKey(number, mods));
}

// By the key's place, not by the letter the layout puts on it, as on a PC.
std::optional<WindowEvent> fromAltKey(SDL_Scancode scancode) {
  std::optional<unsigned char> code;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    code = scan::altCharacter(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  } else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL numbers the digit row 1 … 9, 0, as the PC does.
    code = static_cast<unsigned char>(scan::kAlt1 + (scancode - SDL_SCANCODE_1));
  } else if (scancode == SDL_SCANCODE_MINUS) {
    code = scan::kAltMinus;
  } else if (scancode == SDL_SCANCODE_EQUALS) {
    code = scan::kAltEquals;
  }
  if (!code) return std::nullopt;
  return extended(*code);
}

// Ctrl with a character key, by the character the layout puts on the key.
std::optional<WindowEvent> fromCtrlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return plain(ascii::ctrl(static_cast<char>('A' + (key - SDLK_a))));
  switch (key) {
    case SDLK_LEFTBRACKET:
      return plain(ascii::ctrl('['));
    case SDLK_BACKSLASH:
      return plain(ascii::ctrl('\\'));
    case SDLK_RIGHTBRACKET:
      return plain(ascii::ctrl(']'));
    case SDLK_6:
      return plain(ascii::ctrl('^'));
    case SDLK_MINUS:
      return plain(ascii::ctrl('_'));
    case SDLK_2:
      return extended(scan::kCtrl2);
    default:
      return std::nullopt;
  }
}

bool isModifierKey(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

// Returns true when a key event with these modifiers stands for the whole press, even when it
// makes no key, so that a text event for it is dropped.
bool keyConsumesText(Uint16 modifiers) {
  const scan::Modifiers mods = held(modifiers);
  // Ctrl and Alt together are AltGr on some systems, which types text of its own.
  return mods.ctrl != mods.alt;
}

}  // namespace

std::optional<WindowEvent> windowEventFromKey(SDL_Keycode key, SDL_Scancode scancode,
                                              Uint16 modifiers) {
  const scan::Modifiers mods = held(modifiers);

  if (scancode == SDL_SCANCODE_PAUSE) {
    if (mods.ctrl) return WindowEvent{WindowEvent::Kind::Break, {}};
    return std::nullopt;
  }
  if (scancode == SDL_SCANCODE_PRINTSCREEN) {
    if (mods.ctrl && !mods.alt) return extended(scan::kCtrlPrintScreen);
    return std::nullopt;
  }
  if (auto function = fromFunctionKey(scancode, mods)) return function;
  if (auto cursor = cursorBlockKey(scancode)) return fromCursorKey(*cursor, mods);
  if (auto twin = cursorTwinOfKeypad(scancode)) {
    // With NumLock on (or Shift with it off) the keypad types digits, which come as text; Ctrl
    // makes them cursor keys either way, as on a PC.
    const bool typesDigit = !mods.ctrl && ((modifiers & KMOD_NUM) != 0) != mods.shift;
    if (typesDigit) return std::nullopt;
    return fromCursorKey(*cursorBlockKey(*twin), mods);
  }

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (mods.alt) return std::nullopt;
      return plain(mods.ctrl ? ascii::kLineFeed : ascii::kCarriageReturn);
    case SDLK_BACKSPACE:
      if (mods.alt) return std::nullopt;
      return plain(mods.ctrl ? ascii::kDelete : ascii::kBackspace);
    case SDLK_TAB:
      if (mods.alt || mods.ctrl) return std::nullopt;
      return mods.shift ? extended(scan::kShiftTab) : plain(ascii::kTab);
    case SDLK_ESCAPE:
      if (mods.alt) return std::nullopt;
      return plain(ascii::kEscape);
    default:
      break;
  }

  if (mods.alt && mods.ctrl) return std::nullopt;  // AltGr on some systems: the text decides
  if (mods.alt) return fromAltKey(scancode);
  if (mods.ctrl) return fromCtrlKey(key);
  return std::nullopt;  // a printable key: its text event brings it
}

std::vector<WindowEvent> windowEventsFromText(std::string_view utf8) {
  std::vector<WindowEvent> events;
  for (char byte : utf8) {
    const auto code = static_cast<unsigned char>(byte);
    // Control characters come from key events; a text carries none but by mistake.
    if (code < 32 || code == 127) continue;
    events.push_back(plain(code));
  }
  return events;
}

std::optional<WindowEvent> SdlKeyMapper::keyDown(SDL_Keycode key, SDL_Scancode scancode,
                                                 Uint16 modifiers) {
  if (isModifierKey(scancode)) {
    swallowText_ = false;
    return std::nullopt;
  }
  auto event = windowEventFromKey(key, scancode, modifiers);
  swallowText_ = event.has_value() || keyConsumesText(modifiers);
  return event;
}

std::vector<WindowEvent> SdlKeyMapper::textInput(std::string_view utf8) {
  if (swallowText_) {
    swallowText_ = false;
    return {};
  }
  return windowEventsFromText(utf8);
}

}  // namespace radview
