#include "platform/sdl_keys.h"

#include <array>
#include <utility>

#include "services/key_press.h"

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

struct Held {
  bool shift, ctrl, alt, numLock;
};

Held held(Uint16 modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0,
          (modifiers & KMOD_NUM) != 0};
}

// A key of the cursor block with its plain code and its Ctrl code (0: none, the PC has none).
struct CursorKey {
  unsigned char plainCode, ctrlCode;
};

std::optional<CursorKey> cursorBlockKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
      return CursorKey{scan::kHome, 119};
    case SDL_SCANCODE_UP:
      return CursorKey{scan::kUp, 0};
    case SDL_SCANCODE_PAGEUP:
      return CursorKey{scan::kPageUp, 132};
    case SDL_SCANCODE_LEFT:
      return CursorKey{scan::kLeft, 115};
    case SDL_SCANCODE_RIGHT:
      return CursorKey{scan::kRight, 116};
    case SDL_SCANCODE_END:
      return CursorKey{scan::kEnd, 117};
    case SDL_SCANCODE_DOWN:
      return CursorKey{scan::kDown, 0};
    case SDL_SCANCODE_PAGEDOWN:
      return CursorKey{scan::kPageDown, 118};
    case SDL_SCANCODE_INSERT:
      return CursorKey{scan::kInsert, 0};
    case SDL_SCANCODE_DELETE:
      return CursorKey{scan::kDelete, 0};
    default:
      return std::nullopt;
  }
}

// The keypad's twin of a cursor key, by the place of the key.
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

std::optional<WindowEvent> fromCursorKey(CursorKey cursor, Held mods) {
  if (mods.alt) return std::nullopt;
  if (mods.ctrl) {
    if (cursor.ctrlCode == 0) return std::nullopt;
    return extended(cursor.ctrlCode);
  }
  return extended(cursor.plainCode);
}

// F1 ... F12 plain, with Shift, with Ctrl, with Alt.
std::optional<WindowEvent> fromFunctionKey(SDL_Scancode scancode, Held mods) {
  int index;  // 0 for F1
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    index = scancode - SDL_SCANCODE_F1;
  } else if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
    index = 10 + (scancode - SDL_SCANCODE_F11);
  } else {
    return std::nullopt;
  }
  int layer = mods.alt ? 3 : mods.ctrl ? 2 : mods.shift ? 1 : 0;
  if (index < 10) {
    static constexpr std::array<int, 4> kFirst{59, 84, 94, 104};
    return extended(static_cast<unsigned char>(kFirst[layer] + index));
  }
  static constexpr std::array<int, 4> kFirstOfEleven{133, 135, 137, 139};
  return extended(static_cast<unsigned char>(kFirstOfEleven[layer] + (index - 10)));
}

// The PC scan codes of the letter keys, by their place on the keyboard (A ... Z).
constexpr std::array<unsigned char, 26> kLetterScanCodes{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A ... M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N ... Z
};

std::optional<WindowEvent> fromAltKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return extended(kLetterScanCodes[scancode - SDL_SCANCODE_A]);
  }
  // SDL numbers the digit row 1 ... 9, 0, as the PC does.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return extended(static_cast<unsigned char>(120 + (scancode - SDL_SCANCODE_1)));
  }
  if (scancode == SDL_SCANCODE_MINUS) return extended(130);
  if (scancode == SDL_SCANCODE_EQUALS) return extended(131);
  return std::nullopt;
}

// Ctrl with a character key, by the character the layout puts on the key.
std::optional<WindowEvent> fromCtrlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return plain(static_cast<unsigned char>(key - SDLK_a + 1));
  switch (key) {
    case SDLK_LEFTBRACKET:
      return plain(27);
    case SDLK_BACKSLASH:
      return plain(28);
    case SDLK_RIGHTBRACKET:
      return plain(29);
    case SDLK_6:
      return plain(30);
    case SDLK_MINUS:
      return plain(31);
    case SDLK_2:
      return extended(3);
    default:
      return std::nullopt;
  }
}

bool isModifierKey(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

}  // namespace

std::optional<WindowEvent> windowEventFromKey(SDL_Keycode key, SDL_Scancode scancode,
                                              Uint16 modifiers) {
  const Held mods = held(modifiers);

  if (scancode == SDL_SCANCODE_PAUSE) {
    if (mods.ctrl) return WindowEvent{WindowEvent::Kind::Break, {}};
    return std::nullopt;
  }
  if (scancode == SDL_SCANCODE_PRINTSCREEN) {
    if (mods.ctrl && !mods.alt) return extended(114);
    return std::nullopt;
  }
  if (auto function = fromFunctionKey(scancode, mods)) return function;
  if (auto cursor = cursorBlockKey(scancode)) return fromCursorKey(*cursor, mods);
  if (auto twin = cursorTwinOfKeypad(scancode)) {
    // With NumLock on (or Shift with it off) the keypad types digits, which come as text; Ctrl
    // makes them cursor keys either way, as on a PC.
    const bool typesDigit = !mods.ctrl && mods.numLock != mods.shift;
    if (typesDigit) return std::nullopt;
    return fromCursorKey(*cursorBlockKey(*twin), mods);
  }

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (mods.alt) return std::nullopt;
      return plain(mods.ctrl ? 10 : 13);
    case SDLK_BACKSPACE:
      if (mods.alt) return std::nullopt;
      return plain(mods.ctrl ? 127 : 8);
    case SDLK_TAB:
      if (mods.alt || mods.ctrl) return std::nullopt;
      return mods.shift ? extended(15) : plain(9);
    case SDLK_ESCAPE:
      if (mods.alt) return std::nullopt;
      return plain(27);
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

bool keyConsumesText(Uint16 modifiers) {
  const Held mods = held(modifiers);
  // Ctrl and Alt together are AltGr on some systems, which types text of its own.
  return mods.ctrl != mods.alt;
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
