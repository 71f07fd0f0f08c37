#include "console/text_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/escape_sequences.h"
#include "console/terminal.h"

namespace radview {
namespace {

constexpr unsigned char kBlank = ' ';

// A cell holds a byte as the PC's display shows it: code page 437. Bytes other than printable
// ASCII are sent as the UTF-8 form of their glyph, never raw, so that no typed byte can act
// as a control on the terminal.
constexpr std::string_view kLowGlyphs = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::string_view kHighGlyphs =
    "⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫"
    "╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

std::array<std::string, 256> makeGlyphs() {
  std::array<std::string, 256> glyphs{};
  auto split = [&](std::string_view text, int code) {
    std::size_t i = 0;
    while (i < text.size() && code < 256) {
      std::size_t length = 1;
      while (i + length < text.size() &&
             (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      glyphs[code++] = std::string(text.substr(i, length));
      i += length;
    }
  };
  split(kLowGlyphs, 0);
  split(kHighGlyphs, 127);
  for (int code = 32; code < 127; ++code) glyphs[code] = std::string(1, static_cast<char>(code));
  return glyphs;
}

const std::string& glyph(unsigned char code) {
  static const std::array<std::string, 256> glyphs = makeGlyphs();
  return glyphs[code];
}

}  // namespace

TextScreen::TextScreen() : cells_(width_ * height_, kBlank) {}

TextScreen::TextScreen(Terminal& terminal) {
  if (terminal.hasScreen()) {
    terminal_ = &terminal;
    // A text area needs at least one row above the function-key line.
    width_ = std::clamp(terminal.columns(), 1, 1000);
    height_ = std::clamp(terminal.rows(), 2, 1000);
  }
  cells_.assign(width_ * height_, kBlank);
}

void TextScreen::clear() {
  Update update(*this);
  std::fill(cells_.begin(), cells_.end(), kBlank);
  row_ = 1;
  column_ = 1;
  cursorVisible_ = false;
  // Starting over on the terminal is as cheap as a diff and also sets it up.
  synchronized_ = false;
}

void TextScreen::setCursor(int row, int column) {
  Update update(*this);
  row_ = std::clamp(row, 1, height_);
  column_ = std::clamp(column, 1, width_ + 1);
}

void TextScreen::setCursorVisible(bool visible) {
  Update update(*this);
  cursorVisible_ = visible;
}

void TextScreen::setCursorShape(CursorShape shape) {
  Update update(*this);
  cursorShape_ = shape;
}

void TextScreen::write(std::string_view text) {
  Update update(*this);
  for (unsigned char character : text) {
    if (column_ > width_) nextRow();
    cells_[index(row_, column_)] = character;
    ++column_;
  }
}

void TextScreen::lineEnd() {
  Update update(*this);
  nextRow();
}

void TextScreen::nextRow() {
  column_ = 1;
  if (row_ >= textAreaBottom()) {
    scrollTextArea();
    row_ = textAreaBottom();
  } else {
    ++row_;
  }
}

void TextScreen::scrollRows(std::vector<unsigned char>& cells) {
  auto areaEnd = cells.begin() + (textAreaBottom() - 1) * width_;
  std::copy(cells.begin() + width_, areaEnd + width_, cells.begin());
  std::fill(areaEnd, areaEnd + width_, kBlank);
}

void TextScreen::scrollTextArea() {
  Update update(*this);
  scrollRows(cells_);
  if (!terminal_ || !synchronized_) return;
  // A line feed on the last row of the scroll region scrolls the region alone. A region of a
  // single row cannot be set; there the diff repaints instead.
  if (textAreaBottom() >= 2) {
    moveTerminalCursor(textAreaBottom(), 1);
    output_ += '\n';
    scrollRows(shown_);
  }
}

void TextScreen::recordConsoleOutput(std::string_view bytes) {
  Update update(*this);
  send();  // the terminal must show the model before the bytes are applied to both
  const bool mirrored = terminal_ && synchronized_;
  auto scroll = [&] {
    scrollRows(cells_);
    if (mirrored) scrollRows(shown_);
  };
  for (unsigned char byte : bytes) {
    switch (byte) {
      case '\r':
        column_ = 1;
        break;
      case '\n':
        column_ = std::min(column_, width_);
        if (row_ == textAreaBottom()) {
          scroll();
        } else if (row_ < textAreaBottom()) {
          ++row_;
        }
        break;
      case '\b':
        column_ = std::max(1, std::min(column_, width_) - 1);
        break;
      default:
        if (byte < 32 || byte == 127) break;
        if (column_ > width_) {
          column_ = 1;
          if (row_ == textAreaBottom()) {
            scroll();
          } else if (row_ < textAreaBottom()) {
            ++row_;
          }
        }
        cells_[index(row_, column_)] = byte;
        if (mirrored) shown_[index(row_, column_)] = byte;
        ++column_;
        break;
    }
  }
  if (mirrored) {
    terminalRow_ = row_;
    terminalColumn_ = std::min(column_, width_);
    terminalWrapPending_ = column_ > width_;
  }
}

void TextScreen::put(int row, int column, unsigned char character) {
  if (row < 1 || row > height_ || column < 1 || column > width_) return;
  Update update(*this);
  cells_[index(row, column)] = character;
}

void TextScreen::setFunctionKeyLine(bool shown) {
  Update update(*this);
  auto bottom = cells_.begin() + (height_ - 1) * width_;
  std::fill(bottom, bottom + width_, kBlank);
  if (!shown) return;
  for (int label = 1; label <= width_ / 8; ++label) {
    const std::string number = std::to_string(label);
    std::copy(number.begin(), number.end(), bottom + (label - 1) * 8);
  }
}

void TextScreen::bell() {
  if (!terminal_) return;
  Update update(*this);
  output_ += '\a';
}

unsigned char TextScreen::cellAt(int row, int column) const {
  if (row < 1 || row > height_ || column < 1 || column > width_) return kBlank;
  return cells_[index(row, column)];
}

std::string TextScreen::rowText(int row) const {
  if (row < 1 || row > height_) return {};
  auto begin = cells_.begin() + (row - 1) * width_;
  std::string text(begin, begin + width_);
  text.erase(text.find_last_not_of(static_cast<char>(kBlank)) + 1);
  return text;
}

// Sets the terminal up for the text screen. What it showed is pushed into the scrollback
// by line feeds (erasing would lose it on most terminals), then the scroll region is limited
// to the text area. The user's screen is pushed up to the row where the shell left the
// cursor; our own only as far as it holds text.
void TextScreen::synchronize() {
  if (shown_.empty()) {
    output_.append(height_, '\n');
    output_ += escape::kWholeScreenScrolls;
  } else {
    int used = textAreaBottom();
    while (used > 0 &&
           std::all_of(shown_.begin() + (used - 1) * width_, shown_.begin() + used * width_,
                       [](unsigned char c) { return c == kBlank; })) {
      --used;
    }
    output_ += escape::kWholeScreenScrolls;
    output_ += escape::cursorToRow(height_);
    output_.append(used, '\n');
  }
  output_ += escape::scrollRegion(1, textAreaBottom());
  output_ += escape::kClearScreen;
  shown_.assign(cells_.size(), kBlank);
  terminalRow_ = 1;
  terminalColumn_ = 1;
  terminalWrapPending_ = false;
  shownVisible_ = -1;
  synchronized_ = true;
}

void TextScreen::moveTerminalCursor(int row, int column) {
  if (row == terminalRow_ && column == terminalColumn_ && !terminalWrapPending_) return;
  output_ += column == 1 ? escape::cursorToRow(row) : escape::cursorTo(row, column);
  terminalRow_ = row;
  terminalColumn_ = column;
  terminalWrapPending_ = false;
}

void TextScreen::sendCell(int row, int column) {
  moveTerminalCursor(row, column);
  const unsigned char character = cells_[index(row, column)];
  output_ += glyph(character);
  shown_[index(row, column)] = character;
  if (column == width_) {
    terminalWrapPending_ = true;
  } else {
    ++terminalColumn_;
  }
}

// A cursor beyond the last column cannot be reached by a move; writing the last cell again
// puts the terminal in that same state, so that what it writes next wraps as the model does.
void TextScreen::sendCursor() {
  if (column_ > width_) {
    if (!(terminalWrapPending_ && terminalRow_ == row_)) sendCell(row_, width_);
  } else {
    moveTerminalCursor(row_, column_);
  }
}

void TextScreen::showAgain() {
  if (!terminal_ || !synchronized_) return;
  synchronized_ = false;
  shownShape_ = -1;
  flush();
}

void TextScreen::flush() {
  if (held_ == 0) send();
}

void TextScreen::send() {
  if (!terminal_) {
    output_.clear();
    return;
  }
  if (!synchronized_) synchronize();
  // Runs of changed cells, joined across short unchanged gaps that cost less to rewrite than
  // to move over.
  constexpr int kGapWorthRewriting = 4;
  for (int row = 1; row <= height_; ++row) {
    int column = 1;
    while (column <= width_) {
      if (cells_[index(row, column)] == shown_[index(row, column)]) {
        ++column;
        continue;
      }
      int last = column;
      for (int next = column + 1; next <= width_ && next - last <= kGapWorthRewriting; ++next) {
        if (cells_[index(row, next)] != shown_[index(row, next)]) last = next;
      }
      for (int c = column; c <= last; ++c) sendCell(row, c);
      column = last + 1;
    }
  }
  if (cursorVisible_ && shownShape_ != static_cast<int>(cursorShape_)) {
    output_ +=
        cursorShape_ == CursorShape::Underline ? escape::kUnderlineCursor : escape::kBlockCursor;
    shownShape_ = static_cast<int>(cursorShape_);
  }
  // Kept at the model's cursor even while hidden: standard output writes at the terminal's.
  sendCursor();
  if (shownVisible_ != static_cast<int>(cursorVisible_)) {
    output_ += cursorVisible_ ? escape::kShowCursor : escape::kHideCursor;
    shownVisible_ = cursorVisible_;
  }
  if (output_.empty()) return;
  std::string bytes;
  bytes.swap(output_);
  terminal_->writeScreen(bytes);
}

}  // namespace radview
