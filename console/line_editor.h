// The line editor of the dialogue's questions: what each key does to an answer, and the answer
// itself, edited in place on the text screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "raster/key_press.h"

namespace radview {

class TextScreen;

enum class EditAction {
  Character,  // enters the key's own character
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  Erase,
  ToggleInsert,
  Tab,
  CtrlEnter,
  ToggleKeyLine,
  Break,
  Bell,
  Ignore,
};

EditAction editActionOf(const KeyPress& key);

// One answer and the cells it covers, from the cursor position where editing started. Lines
// that scroll off the top of the text area take that start position with them.
class LineEditor {
 public:
  static constexpr std::size_t kLongestAnswer = 255;

  explicit LineEditor(TextScreen& screen);

  const std::string& text() const { return text_; }

  // Enters typed characters (or Tab's blanks) at the cursor: all of them, or, when the answer
  // would grow past kLongestAnswer, none, and rings the bell.
  void enter(std::string_view characters);
  // Applies any action but Character, Enter, Break, ToggleKeyLine and Bell, which the caller
  // handles.
  void apply(EditAction action);

  // Brings the cells up to date with the text, scrolling the text area so that the position
  // after the last character stays on it.
  void render();
  // Shows the cursor at the edit position: a block in insert mode, an underline in overwrite
  // mode.
  void showCursor();
  // Hides the cursor after the last character, where the next output goes.
  void leaveCursorAtEnd();

 private:
  long offsetOf(std::size_t index) const { return startColumn_ - 1 + static_cast<long>(index); }
  int rowOf(std::size_t index) const {
    return startRow_ + static_cast<int>(offsetOf(index) / width_);
  }
  int columnOf(std::size_t index) const { return static_cast<int>(offsetOf(index) % width_) + 1; }

  TextScreen& screen_;
  const int width_;
  int startRow_;
  int startColumn_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  // The prompt filled its row, and the answer starts on the next one.
  bool startsPending_ = false;
  std::size_t drawn_ = 0;  // cells the answer covered when last rendered
};

}  // namespace radview
