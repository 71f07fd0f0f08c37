/*
 * Turns the bytes of terminal keys into a queue of key presses and mouse reports. feed() sends
 * each byte to the step for the current state_: ground() for plain bytes, afterEscape() behind an
 * ESC, sequence() inside CSI or SS3, and finishSequence() at the final byte. Results collect in
 * keys_, and nextInput() hands them out oldest first. Time matters only through idle(), which
 * settles whatever has waited too long since lastByte_. The free functions above the class's
 * methods map numbers and letters to PC scan codes and touch no state.
 */
#include "console/key_decoder.h"

#include <string_view>
#include <vector>

namespace radview {
namespace {

// Bounds the parameter bytes kept, so that parameters_ cannot grow without end on a stream that
// sends no final byte.
constexpr std::size_t kLongestSequence = 32;

using scan::CursorKey;
using scan::Modifiers;

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8 (Meta counts as Alt).
Modifiers xtermModifiers(int code) {
  // Code 5 gives bits 4, which is Ctrl; code 3 gives bits 2 and code 9 bits 8, both Alt through
  // the mask 10. An empty field arrives as 0 and counts as no modifier.
  const int bits = code < 1 ? 0 : code - 1;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// The empty KeyPress where the PC has no code for the combination.
KeyPress cursorKey(CursorKey key, Modifiers modifiers) {
  const unsigned char code = key.code(modifiers);
  return code != 0 ? extendedKey(code) : KeyPress{};
}

// The callers pass numbers from 1 to 12 only.
KeyPress functionKeyPress(int number, Modifiers modifiers) {
  return extendedKey(scan::functionKey(number, modifiers));
}

KeyPress altCharacter(unsigned char character) {
  const auto code = scan::altCharacter(static_cast<char>(character));
  return code ? extendedKey(*code) : KeyPress{};
}

// The numbers of a parameter string; an empty field is 0.
std::vector<int> numbers(std::string_view parameters) {
  // "1;5" gives 1 and 5, ";5" gives 0 and 5, and an empty string gives no values at all, which
  // finishSequence() tells apart from a single 0.
  std::vector<int> values;
  if (parameters.empty()) return values;
  values.push_back(0);
  for (char c : parameters) {
    if (c == ';') {
      // Digits are ignored once a value has reached 100000, so the largest result is 999999 and
      // the multiplication cannot overflow an int.
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() < 100000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

KeyPress tildeKey(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return cursorKey(scan::kHomeKey, modifiers);
    case 2:
      return cursorKey(scan::kInsertKey, modifiers);
    case 3:
      return cursorKey(scan::kDeleteKey, modifiers);
    case 4:
    case 8:
      return cursorKey(scan::kEndKey, modifiers);
    case 5:
      return cursorKey(scan::kPageUpKey, modifiers);
    case 6:
      return cursorKey(scan::kPageDownKey, modifiers);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The numbering has gaps at 16 and 22, hence the three offsets: 15 is F5, 17 is F6 and 23 is
      // F11. The gaps themselves fall to the default and make no key.
      return functionKeyPress(number - 10, modifiers);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKeyPress(number - 11, modifiers);
    case 23:
    case 24:
      return functionKeyPress(number - 12, modifiers);
    default:
      return {};
  }
}

// The keys both CSI and SS3 name by a letter.
std::optional<KeyPress> letterKey(unsigned char final, Modifiers modifiers) {
  switch (final) {
    case 'A':
      return cursorKey(scan::kUpKey, modifiers);
    case 'B':
      return cursorKey(scan::kDownKey, modifiers);
    case 'C':
      return cursorKey(scan::kRightKey, modifiers);
    case 'D':
      return cursorKey(scan::kLeftKey, modifiers);
    case 'H':
      return cursorKey(scan::kHomeKey, modifiers);
    case 'F':
      return cursorKey(scan::kEndKey, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // 'R' lies two after 'P' and so gives F3.
      return functionKeyPress(final - 'P' + 1, modifiers);
    default:
      // No value means that the letter names none of these keys and the caller should look
      // further; an empty KeyPress means a known key without a PC code, and ends the search.
      return std::nullopt;
  }
}

// Returns the key rather than a press, because the caller adds Shift or Ctrl depending on whether
// CSI or SS3 came before.
std::optional<CursorKey> rxvtArrow(unsigned char final) {
  switch (final) {
    case 'a':
      return scan::kUpKey;
    case 'b':
      return scan::kDownKey;
    case 'c':
      return scan::kRightKey;
    case 'd':
      return scan::kLeftKey;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(unsigned char eraseCharacter) : erase_(eraseCharacter) {}

// The parameters and flags may stay as they are: afterEscape() sets them afresh when the next
// sequence starts.
void KeyDecoder::reset() {
  state_ = State::Ground;
  keys_.clear();
}

std::optional<KeyPress> KeyDecoder::next() {
  std::optional<Input> input = nextInput();
  if (!input) return std::nullopt;
  return std::move(input->key);
}

std::optional<KeyDecoder::Input> KeyDecoder::nextInput() {
  if (keys_.empty()) return std::nullopt;
  Input input = std::move(keys_.front());
  keys_.pop_front();
  return input;
}

void KeyDecoder::emitMouse(bool released) {
  // The caller has checked that the first character is "<", so there is one to skip.
  const std::vector<int> values = numbers(std::string_view(parameters_).substr(1));
  // numbers() passes over foreign characters in silence, so they are looked for here. "<0;12;5" is
  // a report with the values 0, 12 and 5; two or four fields make an empty press.
  if (values.size() != 3 || parameters_.find_first_not_of("0123456789;", 1) != std::string::npos) {
    emit({});
    return;
  }
  keys_.push_back({KeyPress{}, TerminalMouse{values[0], values[1], values[2], released}});
}

void KeyDecoder::feed(unsigned char byte, Clock::TimePoint now) {
  // A sequence whose wait is over is settled first, whether or not idle() was called between.
  idle(now);
  // Set only after idle(), which measures the wait from the byte before this one.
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
      // Exactly one byte follows CSI [, so the state ends here whatever that byte is.
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        emit(functionKeyPress(byte - 'A' + 1, {}));
      } else {
        emit({});
      }
      break;
  }
}

void KeyDecoder::idle(Clock::TimePoint now) {
  // A wait of exactly kEscapeWait is already over.
  if (state_ == State::Ground || now - lastByte_ < kEscapeWait) return;
  switch (state_) {
    case State::Escape:
      emit(plainKey(ascii::kEscape));
      break;
    case State::EscapeEscape:
      emit(plainKey(ascii::kEscape));
      emit(plainKey(ascii::kEscape));
      break;
    case State::Ss3:
      // ESC O and nothing after it was Alt-O.
      emit(parameters_.empty() && !alt_ ? altCharacter('o') : KeyPress{});
      break;
    default:
      // An unfinished CSI or Linux console sequence counts as one press that makes no key.
      emit({});
      break;
  }
  state_ = State::Ground;
}

void KeyDecoder::ground(unsigned char byte) {
  if (byte == ascii::kEscape) {
    state_ = State::Escape;
  } else if (byte == erase_ || byte == ascii::kBackspace) {
    emit(plainKey(ascii::kBackspace));
  } else if (byte == 0) {
    emit(extendedKey(scan::kCtrl2));
  } else {
    emit(plainKey(byte));
  }
}

void KeyDecoder::afterEscape(unsigned char byte) {
  const bool doubled = state_ == State::EscapeEscape;
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::Csi : State::Ss3;
    // ESC ESC [ A is thus Alt with Up; finishSequence() adds this Alt to the modifiers.
    alt_ = doubled;
    parameters_.clear();
    intermediates_ = false;
    return;
  }
  if (byte == ascii::kEscape) {
    // Of three ESCs the first is settled as the Esc key and the last two stay open, since they may
    // still begin an Alt sequence.
    if (doubled) emit(plainKey(ascii::kEscape));
    state_ = State::EscapeEscape;
    return;
  }
  // ESC ESC x is the Esc key followed by Alt-x.
  if (doubled) emit(plainKey(ascii::kEscape));
  state_ = State::Ground;
  emit(altCharacter(byte));
}

// Sorts a byte by its range: 0x30 to 0x3F are parameters, 0x20 to 0x2F intermediates, and 0x40 to
// 0x7E end the sequence.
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
      // CSI 3 $ ends here as Shift with Delete.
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
  // The state is put back before this call because ground() may set it to Escape: an ESC inside a
  // sequence starts a new one.
  ground(byte);
}

void KeyDecoder::finishSequence(unsigned char final) {
  const bool csi = state_ == State::Csi;
  // Holds for every way out below except CSI [, which goes on to LinuxFunction.
  state_ = State::Ground;
  if (csi && !intermediates_ && !parameters_.empty() && parameters_[0] == '<' &&
      (final == 'M' || final == 'm')) {
    emitMouse(final == 'm');
    return;
  }
  // Parameter bytes from "<" up mark reports. Mouse reports begin with "<" too, so they have to be
  // picked out before this test.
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
  // CSI 1;5 A has the modifier code 5 and is Ctrl with Up; CSI 3 ~ has one value and takes code 1,
  // no modifier.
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
    emit(final == 'M' ? plainKey(ascii::kCarriageReturn) : KeyPress{});
    return;
  }
  switch (final) {
    case 'Z':
      emit(extendedKey(scan::kShiftTab));
      return;
    case '~':
      emit(tildeKey(number, modifiers));
      return;
    // The rxvt endings add to the modifiers from the parameters instead of replacing them.
    case '^':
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
