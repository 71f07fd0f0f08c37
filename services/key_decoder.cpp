/*
 * Turns the bytes a terminal sends into KeyPress values, one byte at a time. feed drives a state
 * machine from ground through escape into a CSI or SS3 sequence, whose parameters gather until a
 * final byte lets finishSequence choose the key. Finished keys wait in a queue that next empties
 * in order. A lone ESC looks just like the start of a sequence, so the caller must also call idle
 * as time passes to settle input that has stopped midway. A sequence that names no known key is
 * consumed whole, so that its bytes are not taken for typed characters.
 */
#include "services/key_decoder.h"

#include <string_view>
#include <vector>

namespace radview {
namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kBackspace = 8;
// Bounds what parameters_ can grow to when parameter bytes keep coming.
constexpr std::size_t kLongestSequence = 32;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The code is one more than a set of bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta, which counts as Alt
// here. So 6 gives 5, Shift with Ctrl; an empty field, read as 0, gives no modifier.
Modifiers xtermModifiers(int code) {
  const int bits = code < 1 ? 0 : code - 1;
  return {(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

// A grey key and its code with Ctrl (0 where the PC keyboard has none in the table). With
// Shift it gives its plain code; with Alt, nothing.
struct CursorKey {
  unsigned char plain;
  unsigned char ctrl;
};
constexpr CursorKey kUp{scan::kUp, 0}, kDown{scan::kDown, 0}, kRight{scan::kRight, 116},
    kLeft{scan::kLeft, 115}, kHome{scan::kHome, 119}, kEnd{scan::kEnd, 117},
    kPageUp{scan::kPageUp, 132}, kPageDown{scan::kPageDown, 118}, kInsert{scan::kInsert, 0},
    kDelete{scan::kDelete, 0};

KeyPress cursorKey(CursorKey key, Modifiers modifiers) {
  if (modifiers.alt) return {};
  if (modifiers.ctrl) return key.ctrl != 0 ? extendedKey(key.ctrl) : KeyPress{};
  return extendedKey(key.plain);
}

// F1 … F12; Alt wins over Ctrl, and Ctrl over Shift, as on the PC.
KeyPress functionKey(int number, Modifiers modifiers) {
  if (number <= 10) {
    // Each modifier has ten codes in a row, so Ctrl-F3 is 94 + 3 - 1 = 96.
    const int base = modifiers.alt ? 104 : modifiers.ctrl ? 94 : modifiers.shift ? 84 : 59;
    return extendedKey(static_cast<unsigned char>(base + number - 1));
  }
  // F11 and F12 have pairs of codes of their own: Shift-F12 is 135 + 12 - 11 = 136.
  const int base = modifiers.alt ? 139 : modifiers.ctrl ? 137 : modifiers.shift ? 135 : 133;
  return extendedKey(static_cast<unsigned char>(base + number - 11));
}

// The codes follow the places of the keys on the keyboard, not the alphabet: "s" is at place 1 of
// the second row, so 30 + 1 = 31. A character outside the four rows gives an empty KeyPress.
KeyPress altCharacter(unsigned char character) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr unsigned char kFirstCodes[] = {16, 30, 44};
  if (character >= 'A' && character <= 'Z') character = character - 'A' + 'a';
  for (int row = 0; row < 3; ++row) {
    const std::size_t place = kRows[row].find(static_cast<char>(character));
    if (place != std::string_view::npos) {
      return extendedKey(static_cast<unsigned char>(kFirstCodes[row] + place));
    }
  }
  static constexpr std::string_view kDigitRow = "1234567890-=";
  const std::size_t place = kDigitRow.find(static_cast<char>(character));
  if (place != std::string_view::npos) return extendedKey(static_cast<unsigned char>(120 + place));
  return {};
}

// The numbers of a parameter string; an empty field is 0.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> values;
  if (parameters.empty()) return values;
  values.push_back(0);
  for (char c : parameters) {
    if (c == ';') {
      // A separator opens a field even if no digit follows, so ";5" gives 0 and 5.
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() < 100000) {
      // A value stops growing once it reaches 100000, so it stays below 1000000 and cannot
      // overflow; further digits are skipped.
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

KeyPress tildeKey(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return cursorKey(kHome, modifiers);
    case 2:
      return cursorKey(kInsert, modifiers);
    case 3:
      return cursorKey(kDelete, modifiers);
    case 4:
    case 8:
      return cursorKey(kEnd, modifiers);
    case 5:
      return cursorKey(kPageUp, modifiers);
    case 6:
      return cursorKey(kPageDown, modifiers);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(number - 10, modifiers);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbering leaves out 16, hence the larger offset: 17 is F6. It leaves out 22 as well,
      // so 23 is F11 below.
      return functionKey(number - 11, modifiers);
    case 23:
    case 24:
      return functionKey(number - 12, modifiers);
    default:
      return {};
  }
}

// The keys both CSI and SS3 name by a letter.
std::optional<KeyPress> letterKey(unsigned char final, Modifiers modifiers) {
  // No value means that the letter is not in this table and the caller should look further; an
  // empty KeyPress is a final answer.
  switch (final) {
    case 'A':
      return cursorKey(kUp, modifiers);
    case 'B':
      return cursorKey(kDown, modifiers);
    case 'C':
      return cursorKey(kRight, modifiers);
    case 'D':
      return cursorKey(kLeft, modifiers);
    case 'H':
      return cursorKey(kHome, modifiers);
    case 'F':
      return cursorKey(kEnd, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return functionKey(final - 'P' + 1, modifiers);
    default:
      return std::nullopt;
  }
}

// The letter alone does not tell the modifier: finishSequence adds Shift after CSI and Ctrl after
// SS3.
std::optional<CursorKey> rxvtArrow(unsigned char final) {
  switch (final) {
    case 'a':
      return kUp;
    case 'b':
      return kDown;
    case 'c':
      return kRight;
    case 'd':
      return kLeft;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(unsigned char eraseCharacter) : erase_(eraseCharacter) {}

// The parameters and flags of a broken-off sequence may stay, since afterEscape sets them afresh
// when the next one begins.
void KeyDecoder::reset() {
  state_ = State::Ground;
  keys_.clear();
}

std::optional<KeyPress> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  KeyPress key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::feed(unsigned char byte, Clock::TimePoint now) {
  // Each byte restarts the wait that idle measures, so a slowly arriving sequence is cut off only
  // by a long enough gap.
  lastByte_ = now;
  switch (state_) {
    case State::Ground:
      ground(byte);
      break;
    case State::Escape:
    case State::EscapeEscape:
      afterEscape(byte);
      break;
    case State::Csi:
    case State::Ss3:
      sequence(byte);
      break;
    case State::LinuxFunction:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        // The byte after ESC [ [ names F1 to F5 by the letters A to E.
        emit(functionKey(byte - 'A' + 1, {}));
      } else {
        emit({});
      }
      break;
  }
}

void KeyDecoder::idle(Clock::TimePoint now) {
  if (state_ == State::Ground || now - lastByte_ < kEscapeWait) return;
  switch (state_) {
    case State::Escape:
      emit(plainKey(kEscape));
      break;
    case State::EscapeEscape:
      emit(plainKey(kEscape));
      emit(plainKey(kEscape));
      break;
    case State::Ss3:
      // ESC O and nothing after it was Alt-O.
      emit(parameters_.empty() && !alt_ ? altCharacter('o') : KeyPress{});
      break;
    default:
      emit({});
      break;
  }
  state_ = State::Ground;
}

void KeyDecoder::ground(unsigned char byte) {
  if (byte == kEscape) {
    state_ = State::Escape;
  } else if (byte == erase_ || byte == kBackspace) {
    emit(plainKey(kBackspace));
  } else if (byte == 0) {
    emit(extendedKey(3));  // Ctrl-2
  } else {
    emit(plainKey(byte));
  }
}

void KeyDecoder::afterEscape(unsigned char byte) {
  const bool doubled = state_ == State::EscapeEscape;
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::Csi : State::Ss3;
    // In ESC ESC [ the first ESC stands for Alt held with the key.
    alt_ = doubled;
    parameters_.clear();
    intermediates_ = false;
    return;
  }
  if (byte == kEscape) {
    // With a third ESC the oldest becomes a key and the later two stay pending, as they may still
    // begin an Alt sequence.
    if (doubled) emit(plainKey(kEscape));
    state_ = State::EscapeEscape;
    return;
  }
  if (doubled) emit(plainKey(kEscape));
  state_ = State::Ground;
  emit(altCharacter(byte));
}

void KeyDecoder::sequence(unsigned char byte) {
  if (byte >= 0x30 && byte <= 0x3F) {
    if (parameters_.size() < kLongestSequence) {
      parameters_ += static_cast<char>(byte);
    } else {
      intermediates_ = true;  // too long to be a key: read to its end and drop it
    }
    return;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    // rxvt ends Shift forms with "$", which is otherwise an intermediate byte.
    if (byte == '$' && state_ == State::Csi && !parameters_.empty()) {
      finishSequence(byte);
    } else {
      intermediates_ = true;
    }
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    finishSequence(byte);
    return;
  }
  // A control byte or a byte beyond ASCII breaks the sequence off; it is a key of its own.
  state_ = State::Ground;
  // The state must be Ground before this call, because an ESC here starts a new sequence and sets
  // the state itself.
  ground(byte);
}

void KeyDecoder::finishSequence(unsigned char final) {
  // Read before the state is reset, as the two kinds of sequence give the same final byte
  // different meanings.
  const bool csi = state_ == State::Csi;
  state_ = State::Ground;
  // A first parameter byte from "<" to "?" marks a private sequence, not a key.
  if (intermediates_ || (!parameters_.empty() && parameters_[0] >= '<')) {
    emit({});
    return;
  }
  if (csi && final == '[' && parameters_.empty()) {
    state_ = State::LinuxFunction;
    return;
  }
  const std::vector<int> values = numbers(parameters_);
  const int number = values.empty() ? 0 : values[0];
  // The modifier is the second field: ESC [ 1 ; 5 C has code 5, Ctrl, and gives Ctrl-Right, 116.
  int modifierCode = values.size() > 1 ? values[1] : 1;
  if (!csi && values.size() == 1) modifierCode = values[0];  // SS3 5D, an old xterm form
  Modifiers modifiers = xtermModifiers(modifierCode);
  modifiers.alt = modifiers.alt || alt_;

  if (auto key = letterKey(final, modifiers)) {
    emit(*key);
    return;
  }
  if (auto arrow = rxvtArrow(final)) {
    Modifiers rxvt = modifiers;
    (csi ? rxvt.shift : rxvt.ctrl) = true;
    emit(cursorKey(*arrow, rxvt));
    return;
  }
  if (!csi) {
    // SS3 M is Enter on the keypad.
    emit(final == 'M' ? plainKey(13) : KeyPress{});
    return;
  }
  switch (final) {
    case 'Z':
      // CSI Z is Shift-Tab.
      emit(extendedKey(15));
      return;
    case '~':
      emit(tildeKey(number, modifiers));
      return;
    case '^':
      // Here the final byte carries the modifier: ESC [ 5 ^ is Ctrl-Page Up, 132.
      modifiers.ctrl = true;
      emit(tildeKey(number, modifiers));
      return;
    case '$':
      modifiers.shift = true;
      emit(tildeKey(number, modifiers));
      return;
    case '@':
      modifiers.ctrl = modifiers.shift = true;
      emit(tildeKey(number, modifiers));
      return;
    default:
      emit({});
      return;
  }
}

}  // namespace radview
