/*
 * Runs a byte stream through a small state machine that keeps its own cursor, scroll region and
 * gathered text, and hands the outcome to a CellScreen as puts, erases and scrolls. Printed
 * characters collect in one run, which has to be flushed before the cursor jumps or a sequence
 * acts, so that the calls reach the screen in stream order. Parser state outlives a write, so a
 * sequence or character may be split between calls, but gathered text is put before write returns.
 * The cursor is placed once, at the end of each write.
 */
#include "platform/sequence_screen.h"

#include <algorithm>
#include <vector>

namespace radview {

namespace {

constexpr char kEscape = '\x1b';

// The numbers of a CSI's parameters; an empty one is 0.
std::vector<int> numbersOf(std::string_view parameters) {
  // Starting with one 0 lets callers read numbers[0] unchecked, even for a bare CSI J. Characters
  // other than digits and ';' are skipped: "?25" gives {25}, "5;;12" gives {5, 0, 12}.
  std::vector<int> numbers(1, 0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int.
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

// A missing number and an explicit 0 both mean the default: CSI 0;5 H goes to row 1, column 5.
int numberOr(const std::vector<int>& numbers, std::size_t i, int otherwise) {
  return i < numbers.size() && numbers[i] != 0 ? numbers[i] : otherwise;
}

}  // namespace

// Sizes below 1 become 1, because std::clamp in moveTo needs a lower bound no greater than the
// upper one. The class declares height_ before bottom_, so it is set when bottom_ copies it.
SequenceScreen::SequenceScreen(CellScreen& cells, int width, int height)
    : cells_(cells), width_(std::max(1, width)), height_(std::max(1, height)), bottom_(height_) {}

void SequenceScreen::write(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        if (utf8Left_ > 0 && (byte & 0xC0) == 0x80) {
          // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
          codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
          if (--utf8Left_ == 0) {
            if (codePoint_ >= 0x10000) {
              // A code point beyond 16 bits becomes a surrogate pair: U+1F600 leaves 0xF600, which
              // gives D83D and DE00.
              print(static_cast<char16_t>(0xD800 + ((codePoint_ - 0x10000) >> 10)));
              print(static_cast<char16_t>(0xDC00 + ((codePoint_ - 0x10000) & 0x3FF)));
            } else {
              print(static_cast<char16_t>(codePoint_));
            }
          }
          continue;
        }
        // If a character was still incomplete, it is dropped here without a replacement mark, and
        // this byte is read afresh.
        utf8Left_ = 0;
        if (byte == kEscape) {
          flushText();
          state_ = State::Escape;
        } else if (byte == '\r') {
          flushText();
          moveTo(row_, 1);
        } else if (byte == '\n') {
          flushText();
          lineFeed();
        } else if (byte == '\b') {
          flushText();
          moveTo(row_, std::max(1, column_ - 1));
        } else if (byte < 0x20 || byte == 0x7F) {
          // BEL and the other controls show nothing.
        } else if (byte < 0x80) {
          print(byte);
        } else if (byte >= 0xC0 && byte < 0xF8) {
          utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
          codePoint_ = byte & (0x3F >> utf8Left_);
        } else {
          print(u'\uFFFD');
        }
        break;
      case State::Escape:
        state_ = State::Ground;
        if (c == '[') {
          parameters_.clear();
          intermediates_.clear();
          state_ = State::Csi;
        } else if (c == 'P' || c == '_' || c == ']' || c == '^' || c == 'X') {
          state_ = State::String;
        } else if (c == '7') {
          savedRow_ = row_;
          savedColumn_ = column_;
          savedWrapPending_ = wrapPending_;
        } else if (c == '8') {
          // moveTo clears the pending wrap, so the saved flag has to be put back after it.
          moveTo(savedRow_, savedColumn_);
          wrapPending_ = savedWrapPending_;
        }
        break;
      case State::Csi:
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::Ground;
          csi(c);
        } else if (byte >= 0x30 && byte <= 0x3F) {
          parameters_ += c;
        } else if (byte >= 0x20 && byte <= 0x2F) {
          intermediates_ += c;
        } else {
          state_ = State::Ground;  // a broken sequence is dropped
        }
        break;
      case State::String:
        if (byte == kEscape) {
          state_ = State::StringEscape;
        } else if (byte == 0x07) {
          state_ = State::Ground;  // BEL ends an OSC
        }
        break;
      case State::StringEscape:
        state_ = c == '\\' ? State::Ground : State::String;
        break;
    }
  }
  flushText();
  cells_.placeCursor(row_, column_);
}

// Filling the last column leaves the cursor there with the wrap pending. At width 80 the 80th
// character sets the flag, and the 81st first moves to the next row. A CR in between cancels it
// through moveTo, so a full line followed by CR LF advances one row, not two.
void SequenceScreen::print(char16_t unit) {
  // The second half of a surrogate pair shares the first one's cell.
  const bool secondHalf = unit >= 0xDC00 && unit <= 0xDFFF;
  if (secondHalf) {
    if (!text_.empty()) text_ += unit;
    return;
  }
  if (wrapPending_) {
    flushText();
    moveTo(row_, 1);
    lineFeed();
  }
  if (text_.empty()) {
    textRow_ = row_;
    textColumn_ = column_;
  }
  text_ += unit;
  if (column_ == width_) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void SequenceScreen::flushText() {
  if (text_.empty()) return;
  cells_.put(textRow_, textColumn_, text_);
  text_.clear();
}

void SequenceScreen::lineFeed() {
  // As the terminal's output processing has it: a new line starts at its left.
  column_ = 1;
  wrapPending_ = false;
  // Only the region's bottom row scrolls. Below the region the cursor steps down to height_ and
  // then stays, with nothing scrolled.
  if (row_ == bottom_) {
    cells_.scrollUp(top_, bottom_);
  } else if (row_ < height_) {
    ++row_;
  }
}

void SequenceScreen::moveTo(int row, int column) {
  // The limits are the whole screen, not the scroll region, so callers may pass sums that run past
  // either edge.
  row_ = std::clamp(row, 1, height_);
  column_ = std::clamp(column, 1, width_);
  wrapPending_ = false;
}

void SequenceScreen::csi(char final) {
  const std::vector<int> numbers = numbersOf(parameters_);
  const bool isPrivate = !parameters_.empty() && parameters_.front() == '?';
  if (isPrivate) {
    if (numbers[0] == 25 && (final == 'h' || final == 'l')) cells_.showCursor(final == 'h');
    return;
  }
  if (intermediates_ == " ") {
    if (final == 'q') cells_.shapeCursor(numbers[0]);
    return;
  }
  if (!intermediates_.empty()) return;
  switch (final) {
    case 'H':
    case 'f':
      moveTo(numberOr(numbers, 0, 1), numberOr(numbers, 1, 1));
      break;
    case 'A':
      moveTo(row_ - numberOr(numbers, 0, 1), column_);
      break;
    case 'B':
      moveTo(row_ + numberOr(numbers, 0, 1), column_);
      break;
    case 'C':
      moveTo(row_, column_ + numberOr(numbers, 0, 1));
      break;
    case 'D':
      moveTo(row_, column_ - numberOr(numbers, 0, 1));
      break;
    case 'J': {
      const int mode = numbers[0];
      if (mode == 0 || mode == 1) {
        // Mode 0 clears the rows below the cursor and mode 1 those above; the cursor's own row is
        // then cleared only on that side, the cursor's cell included.
        const int first = mode == 0 ? row_ + 1 : 1;
        const int last = mode == 0 ? height_ : row_ - 1;
        for (int row = first; row <= last; ++row) cells_.erase(row, 1, width_);
        cells_.erase(row_, mode == 0 ? column_ : 1, mode == 0 ? width_ : column_);
      } else if (mode == 2) {
        for (int row = 1; row <= height_; ++row) cells_.erase(row, 1, width_);
      }
      break;
    }
    case 'K': {
      const int mode = numbers[0];
      if (mode == 0) cells_.erase(row_, column_, width_);
      if (mode == 1) cells_.erase(row_, 1, column_);
      if (mode == 2) cells_.erase(row_, 1, width_);
      break;
    }
    case 'r': {
      const int top = numberOr(numbers, 0, 1);
      const int bottom = std::min(numberOr(numbers, 1, height_), height_);
      // A region needs at least two rows; CSI 5;5 r keeps the old one, yet the cursor still goes
      // home.
      if (top < bottom) {
        top_ = top;
        bottom_ = bottom;
      }
      moveTo(1, 1);
      break;
    }
    default:
      break;
  }
}

}  // namespace radview
