// A small terminal emulator (the part of xterm that the text screen's mirror uses), to check
// that the bytes sent to a terminal leave it showing what the model holds.
//
// Understood: printable UTF-8 characters with autowrap (the last column leaves the cursor
// pending), CR, LF, BS, BEL, and CSI H (cursor position), r (scroll region), J, K, the private
// modes ?25 h/l (cursor visibility) and DECSCUSR (CSI n SP q). Anything else is recorded in
// `unknown`, so that a test can insist on it being empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace radview::testing {

class VtScreen {
 public:
  VtScreen(int width, int height);

  void feed(std::string_view bytes);

  // The glyph (UTF-8) in a cell, " " for a blank one.
  const std::string& cell(int row, int column) const;
  // A row's glyphs without trailing blanks.
  std::string rowText(int row) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool wrapPending() const { return wrapPending_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // the DECSCUSR number, 0: the default
  int bells() const { return bells_; }
  int scrollTop() const { return top_; }
  int scrollBottom() const { return bottom_; }
  // Rows pushed off the top of the whole screen, oldest first.
  const std::vector<std::string>& scrollback() const { return scrollback_; }
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void print(std::string glyph);
  void lineFeed();
  void control(std::string_view parameters, std::string_view intermediates, char final);
  std::string& at(int row, int column) { return cells_[(row - 1) * width_ + column - 1]; }

  int width_, height_;
  std::vector<std::string> cells_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  int bells_ = 0;
  int top_ = 1, bottom_;
  std::vector<std::string> scrollback_;
  std::vector<std::string> unknown_;

  enum class State { Ground, Escape, Csi } state_ = State::Ground;
  std::string parameters_, intermediates_, utf8_;
  int utf8Left_ = 0;
};

}  // namespace radview::testing
