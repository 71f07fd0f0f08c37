// The start-up text screen: a model of cells and a cursor, mirrored onto the terminal the
// program was started from. The model is the truth; the terminal follows it.
//
// Rows 1 … height − 1 are the text area, which scrolls as one block; the bottom row holds only
// the function-key line. The cursor column may be width + 1: the last character went into the
// last column, and the next one goes to column 1 of the next row.
//
// The mirror keeps a copy of what the terminal shows and, after each change, sends only the
// cells that differ (absolute cursor moves, the text-area scroll region, DECSCUSR cursor
// shapes, DECTCEM visibility). It never switches to the alternate screen, so the user's
// scrollback stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster/text_mode.h"

namespace radview {

class Terminal;

class TextScreen final : public TextMode {
 public:
  // The cursor while an answer is edited: underline for overwrite, block for insert.
  enum class CursorShape { Underline, Block };

  // A model alone, 80 × 25, with no terminal behind it.
  TextScreen();
  // Mirrored onto the terminal when it has a screen, in the terminal's own size.
  explicit TextScreen(Terminal& terminal);
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int textAreaBottom() const { return height_ - 1; }

  // Blanks every cell (bottom row included), moves the cursor to row 1, column 1 and hides it.
  void clear() override;

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // Row 1 … height, column 1 … width + 1; values outside are brought into range.
  void setCursor(int row, int column);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible);
  CursorShape cursorShape() const { return cursorShape_; }
  void setCursorShape(CursorShape shape);

  // Writes text at the cursor, as a console does: each byte is one character cell.
  void write(std::string_view text);
  // Moves to column 1 of the next row, scrolling the text area below its last row.
  void lineEnd();
  // Records bytes written to standard output when that is this terminal: the terminal already
  // shows them, so only the model and the mirror's copy are updated. CR, LF and BS move the
  // cursor as on a terminal; other control bytes do nothing.
  void recordConsoleOutput(std::string_view bytes);

  // Sets one cell, without moving the cursor.
  void put(int row, int column, unsigned char character);
  // Scrolls the text area up by one row; the new last row is blank. The bottom row stays.
  void scrollTextArea();
  // Shows the labels "1", "2", … every 8 columns in the bottom row, or blanks the row.
  void setFunctionKeyLine(bool shown);
  // Rings the terminal's bell.
  void bell();

  unsigned char cellAt(int row, int column) const;
  // Returns the characters of a row without its trailing blanks.
  std::string rowText(int row) const;

  // Defers the terminal update for its lifetime, so that a burst of changes goes out as one
  // write. Nests.
  class Update {
   public:
    explicit Update(TextScreen& screen) : screen_(screen) { ++screen_.held_; }
    ~Update() {
      if (--screen_.held_ == 0) screen_.flush();
    }
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

   private:
    TextScreen& screen_;
  };

  // Sends what changed to the terminal now (nothing while an Update holds it).
  void flush();
  // The terminal may no longer show what the mirror sent (the program was stopped and the
  // shell wrote meanwhile): it is set up and sent whole again, as at a flush. Nothing before
  // the mirror's first update.
  void showAgain() override;

 private:
  int index(int row, int column) const { return (row - 1) * width_ + (column - 1); }
  void nextRow();
  void scrollRows(std::vector<unsigned char>& cells);
  void synchronize();
  void moveTerminalCursor(int row, int column);
  void sendCell(int row, int column);
  void sendCursor();
  void send();

  Terminal* terminal_ = nullptr;  // null: no mirror
  int width_ = 80;
  int height_ = 25;
  std::vector<unsigned char> cells_;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Underline;
  int held_ = 0;

  // The mirror's copy of the terminal's state.
  bool synchronized_ = false;  // the terminal has been cleared and set up
  std::vector<unsigned char> shown_;
  int terminalRow_ = 0;  // 0: not known
  int terminalColumn_ = 0;
  bool terminalWrapPending_ = false;  // the terminal wrote into the last column
  int shownVisible_ = -1;             // -1: not known, else 0 or 1
  int shownShape_ = -1;
  std::string output_;
};

}  // namespace radview
