// The control sequences the program writes to a terminal, carried out on a screen of cells
// through calls instead: for a console that keeps the sequences as text (wine's, and Windows
// before 10), which are then turned into its own calls for writing cells, erasing, scrolling
// and placing the cursor (win_terminal.cpp).
//
// Carried out (what console/escape_sequences.h writes, as xterm does it): UTF-8 text with
// autowrap (writing the last column leaves the wrap pending), CR, LF (as CR LF, the terminal's
// output processing), BS; CSI H (cursor position), CSI A B C D, CSI J and K (0, 1, 2), CSI r
// (scroll region), ESC 7 and ESC 8 (cursor save and restore), ?25 h and l (cursor shown or
// hidden), DECSCUSR (the cursor's shape). The picture protocols' strings (ESC P, ESC _, ESC ]
// up to the string terminator) and every other sequence are dropped: such a console shows no
// pictures.
#pragma once

#include <string>
#include <string_view>

namespace radview {

// The screen's own operations. Rows and columns count from 1; a cell is one UTF-16 unit.
class CellScreen {
 public:
  virtual ~CellScreen() = default;
  // `text` in the cells from (row, column) on, within the row.
  virtual void put(int row, int column, std::u16string_view text) = 0;
  // Blanks in the columns `first` … `last` of the row.
  virtual void erase(int row, int first, int last) = 0;
  // Rows `top` + 1 … `bottom` one row up, and a blank row at `bottom`.
  virtual void scrollUp(int top, int bottom) = 0;
  virtual void placeCursor(int row, int column) = 0;
  virtual void showCursor(bool visible) = 0;
  // The DECSCUSR number: 0 the user's own shape, 1 and 2 a block, 3 and 4 an underline, ...
  virtual void shapeCursor(int shape) = 0;
};

class SequenceScreen {
 public:
  SequenceScreen(CellScreen& cells, int width, int height);

  // Carries the bytes out; a sequence or a character cut at the end waits for the rest.
  void write(std::string_view bytes);

  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void print(char16_t unit);
  void flushText();
  void lineFeed();
  void csi(char final);
  void moveTo(int row, int column);

  CellScreen& cells_;
  int width_, height_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;
  int top_ = 1, bottom_;
  int savedRow_ = 1, savedColumn_ = 1;
  bool savedWrapPending_ = false;

  // Text not yet put: the row and column it starts at.
  std::u16string text_;
  int textRow_ = 1, textColumn_ = 1;

  enum class State { Ground, Escape, Csi, String, StringEscape } state_ = State::Ground;
  std::string parameters_;
  std::string intermediates_;
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;
};

}  // namespace radview
