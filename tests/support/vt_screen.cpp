/*
 * Emulates a small terminal so that tests can inspect the screen that a byte stream leaves behind.
 * Bytes pass through a state machine that either prints a glyph, moves the cursor or collects a
 * control sequence and executes it. The state lives in the object, so a sequence or a UTF-8 glyph
 * may be split between two calls of feed. Rows and columns count from 1, and input that is not
 * understood is recorded rather than dropped.
 */
#include "tests/support/vt_screen.h"

#include <algorithm>

namespace radview::testing {
namespace {

std::vector<int> numbers(std::string_view parameters) {
  // Starting with one 0 means values[0] always exists, and an omitted number reads as 0: "5;"
  // gives 5, 0. Other characters, such as a leading '?', are passed over.
  std::vector<int> values{0};
  for (char c : parameters) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

}  // namespace

VtScreen::VtScreen(int width, int height)
    : width_(width), height_(height), cells_(width * height, " "), bottom_(height) {}

const std::string& VtScreen::cell(int row, int column) const {
  // Cells lie row after row: with a width of 80, row 2 column 1 is index 80.
  return cells_[(row - 1) * width_ + column - 1];
}

std::string VtScreen::rowText(int row) const {
  std::string text;
  int last = width_;
  while (last >= 1 && cell(row, last) == " ") --last;
  for (int column = 1; column <= last; ++column) text += cell(row, column);
  return text;
}

void VtScreen::feed(std::string_view bytes) {
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Escape:
        if (c == '[') {
          state_ = State::Csi;
          parameters_.clear();
          intermediates_.clear();
        } else {
          unknown_.push_back(std::string("ESC ") + byte);
          state_ = State::Ground;
        }
        continue;
      case State::Csi:
        if (c >= 0x30 && c <= 0x3F) {
          parameters_ += byte;
        } else if (c >= 0x20 && c <= 0x2F) {
          intermediates_ += byte;
        } else {
          state_ = State::Ground;
          // Any byte outside 0x20 to 0x3F counts as the final byte and runs the sequence.
          control(parameters_, intermediates_, byte);
        }
        continue;
      case State::Ground:
        break;
    }
    // The lead byte sets how many bytes are still to come, so 0xE2 waits for two more. The
    // complete glyph then goes into a single cell as one string.
    if (utf8Left_ > 0) {
      utf8_ += byte;
      if (--utf8Left_ == 0) print(utf8_);
      continue;
    }
    if (c >= 0xC0) {
      utf8_ = std::string(1, byte);
      utf8Left_ = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      continue;
    }
    if (c >= 0x80) {
      unknown_.push_back("raw byte " + std::to_string(c));
      continue;
    }
    switch (c) {
      case 0x1B:
        state_ = State::Escape;
        break;
      case '\r':
        column_ = 1;
        wrapPending_ = false;
        break;
      // A line feed keeps the column; only a carriage return goes back to column 1.
      case '\n':
        lineFeed();
        break;
      case '\b':
        if (wrapPending_) {
          wrapPending_ = false;
        }
        column_ = std::max(1, column_ - 1);
        break;
      case '\a':
        ++bells_;
        break;
      default:
        if (c < 32 || c == 127) {
          unknown_.push_back("control " + std::to_string(c));
        } else {
          print(std::string(1, byte));
        }
        break;
    }
  }
}

// The wrap is delayed: a glyph in the last column leaves the cursor there and sets a flag, and
// only the next glyph moves to a new line. Filling the bottom right cell therefore does not scroll
// the screen.
void VtScreen::print(std::string glyph) {
  if (wrapPending_) {
    column_ = 1;
    wrapPending_ = false;
    lineFeed();
  }
  at(row_, column_) = std::move(glyph);
  if (column_ == width_) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void VtScreen::lineFeed() {
  wrapPending_ = false;
  if (row_ == bottom_) {
    // Only a scroll of the full screen feeds the scrollback, and row 1 must be saved before the
    // loop overwrites it.
    if (top_ == 1 && bottom_ == height_) scrollback_.push_back(rowText(1));
    // Copying from the top down reads each row before it is replaced.
    for (int row = top_; row < bottom_; ++row) {
      for (int column = 1; column <= width_; ++column) at(row, column) = at(row + 1, column);
    }
    for (int column = 1; column <= width_; ++column) at(bottom_, column) = " ";
  } else if (row_ < height_) {
    ++row_;
  }
}

void VtScreen::control(std::string_view parameters, std::string_view intermediates, char final) {
  const std::vector<int> values = numbers(parameters);
  const std::string name = std::string(parameters) + std::string(intermediates) + final;
  if (intermediates == " " && final == 'q') {
    cursorShape_ = values[0];
    return;
  }
  if (!intermediates.empty()) {
    unknown_.push_back("CSI " + name);
    return;
  }
  if (!parameters.empty() && parameters[0] == '?') {
    if (parameters == "?25" && (final == 'h' || final == 'l')) {
      cursorVisible_ = final == 'h';
    } else {
      unknown_.push_back("CSI " + name);
    }
    return;
  }
  switch (final) {
    case 'H':
    case 'f':
      // An omitted or zero coordinate means 1, and larger ones stop at the edge: "99;200H" on 80 ×
      // 24 goes to row 24, column 80.
      row_ = std::clamp(values[0] == 0 ? 1 : values[0], 1, height_);
      column_ = std::clamp(values.size() > 1 && values[1] != 0 ? values[1] : 1, 1, width_);
      wrapPending_ = false;
      break;
    case 'r': {
      const int top = values[0] == 0 ? 1 : values[0];
      const int bottom = values.size() > 1 && values[1] != 0 ? values[1] : height_;
      // A region needs at least two rows and must fit the screen. Otherwise the old one stays, but
      // the cursor still goes home.
      if (top < bottom && bottom <= height_) {
        top_ = top;
        bottom_ = bottom;
      }
      row_ = 1;
      column_ = 1;
      wrapPending_ = false;
      break;
    }
    case 'J':
      if (values[0] == 2) {
        // Clearing the whole screen leaves the cursor where it is, so a program that wants to
        // start at the top must also send a move.
        std::fill(cells_.begin(), cells_.end(), " ");
      } else if (values[0] == 0) {
        for (int column = column_; column <= width_; ++column) at(row_, column) = " ";
        for (int row = row_ + 1; row <= height_; ++row) {
          for (int column = 1; column <= width_; ++column) at(row, column) = " ";
        }
      } else {
        unknown_.push_back("CSI " + name);
      }
      break;
    case 'K':
      for (int column = column_; column <= width_; ++column) at(row_, column) = " ";
      break;
    default:
      unknown_.push_back("CSI " + name);
      break;
  }
}

}  // namespace radview::testing
