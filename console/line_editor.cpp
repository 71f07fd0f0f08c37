/*
 * Translates key presses into editing actions and edits one answer in place on the screen.
 * editActionOf() picks the action; enter() and apply() then change the text, the cursor offset and
 * the insert mode without drawing. render() brings the screen up to date from the start position
 * taken in the constructor. showCursor() or leaveCursorAtEnd() comes after it, because render()
 * may scroll and so move the start row that both rely on.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/text_screen.h"

namespace radview {
namespace {

using ascii::ctrl;

// Control codes not listed, such as Ctrl-A, fall to the default and are entered as characters, as
// are the bytes from 128 up.
EditAction actionOfCharacter(unsigned char code) {
  switch (code) {
    case ctrl('@'):
      return EditAction::Ignore;
    case ctrl('B'):
      return EditAction::WordLeft;
    case ctrl('C'):
      return EditAction::Break;
    case ctrl('E'):
      return EditAction::DeleteToEnd;
    case ctrl('F'):
      return EditAction::WordRight;
    case ascii::kBell:
    case ctrl('L'):
    case ctrl('^'):
    case ctrl('_'):
      return EditAction::Bell;
    case ascii::kBackspace:
      return EditAction::Backspace;
    case ascii::kTab:
      return EditAction::Tab;
    case ascii::kLineFeed:
      return EditAction::CtrlEnter;
    case ctrl('K'):
      return EditAction::Home;
    case ascii::kCarriageReturn:
      return EditAction::Enter;
    case ctrl('N'):
      return EditAction::End;
    case ctrl('R'):
      return EditAction::ToggleInsert;
    case ctrl('T'):
      return EditAction::ToggleKeyLine;
    case ctrl('U'):
    case ascii::kEscape:
      return EditAction::Erase;
    case ctrl('\\'):
      return EditAction::Right;
    case ctrl(']'):
      return EditAction::Left;
    default:
      return EditAction::Character;
  }
}

bool within(unsigned char code, int first, int last) {
  return code >= first && code <= last;
}

EditAction actionOfExtendedKey(unsigned char code) {
  switch (code) {
    case scan::kHome:
      return EditAction::Home;
    case scan::kLeft:
      return EditAction::Left;
    case scan::kRight:
      return EditAction::Right;
    case scan::kEnd:
      return EditAction::End;
    case scan::kInsert:
      return EditAction::ToggleInsert;
    case scan::kDelete:
      return EditAction::Delete;
    case scan::kCtrlLeft:
      return EditAction::WordLeft;
    case scan::kCtrlRight:
      return EditAction::WordRight;
    case scan::kCtrlEnd:
      return EditAction::DeleteToEnd;
    case scan::kUp:
    case scan::kDown:
    case scan::kPageUp:
    case scan::kPageDown:
    case scan::kCtrlHome:
    case scan::kCtrlPageUp:
    case scan::kCtrlPageDown:
    case scan::kShiftTab:
    case scan::kCtrlPrintScreen:
    case scan::kCtrl2:
      return EditAction::Bell;
    default:
      break;
  }
  // The function keys with Shift, Ctrl or Alt; Alt with a letter or a key of the digit row.
  if (within(code, scan::kShiftF1, scan::functionKey(10, {.alt = true})) ||
      within(code, scan::kShiftF11, scan::functionKey(12, {.alt = true})) ||
      within(code, scan::kAltQ, scan::kAltP) || within(code, scan::kAltA, scan::kAltL) ||
      within(code, scan::kAltZ, scan::kAltM) || within(code, scan::kAlt1, scan::kAltEquals)) {
    return EditAction::Bell;
  }
  return EditAction::Ignore;  // F1 … F12, and codes the PC keyboard does not produce
}

// Only ASCII letters and digits form words; bytes from 128 up separate them.
bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

EditAction editActionOf(const KeyPress& key) {
  if (key.size() == 1) return actionOfCharacter(static_cast<unsigned char>(key[0]));
  // A leading NUL marks an extended key, with its scan code in the second byte. An empty press, or
  // one of another shape, is ignored.
  if (key.size() == 2 && key[0] == '\0') {
    return actionOfExtendedKey(static_cast<unsigned char>(key[1]));
  }
  return EditAction::Ignore;
}

LineEditor::LineEditor(TextScreen& screen)
    : screen_(screen),
      width_(screen.width()),
      startRow_(screen.cursorRow()),
      startColumn_(screen.cursorColumn()) {
  // A prompt that filled its row leaves the cursor one past the last column. On a screen 80 wide,
  // column 81 becomes column 1 of the next row, and startsPending_ remembers this for
  // leaveCursorAtEnd().
  if (startColumn_ > width_) {
    startColumn_ = 1;
    ++startRow_;
    startsPending_ = true;
  }
}

void LineEditor::enter(std::string_view characters) {
  // With 10 characters, the cursor at 8 and 4 more typed, insert mode needs 14 places and
  // overwriting only 12.
  const std::size_t length = insert_ ? text_.size() + characters.size()
                                     : std::max(text_.size(), cursor_ + characters.size());
  if (length > kLongestAnswer) {
    screen_.bell();
    return;
  }
  if (insert_) {
    text_.insert(cursor_, characters);
  } else {
    // Replaces only as many characters as there are up to the end, so overwriting past the end
    // lengthens the text. Like insert(), it needs the cursor no further than the end, which each
    // action keeps to.
    text_.replace(cursor_, characters.size(), characters);
  }
  cursor_ += characters.size();
}

void LineEditor::apply(EditAction action) {
  // These end insert mode; the others keep it.
  switch (action) {
    case EditAction::Enter:
    case EditAction::Left:
    case EditAction::Right:
    case EditAction::Home:
    case EditAction::End:
    case EditAction::WordLeft:
    case EditAction::WordRight:
    case EditAction::DeleteToEnd:
    case EditAction::Erase:
    case EditAction::CtrlEnter:
    case EditAction::Break:
      insert_ = false;
      break;
    default:
      break;
  }
  switch (action) {
    case EditAction::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        text_.erase(cursor_, 1);
      } else if (!text_.empty()) {
        // At the start of the answer, Backspace removes the first character, as Delete would.
        text_.erase(0, 1);
      }
      break;
    case EditAction::Delete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    case EditAction::Left:
      if (cursor_ > 0) --cursor_;
      break;
    case EditAction::Right:
      if (cursor_ < text_.size()) {
        ++cursor_;
      } else {
        // Right at the end of the text adds a blank, through enter() so that the length limit
        // holds.
        enter(" ");
      }
      break;
    case EditAction::Home:
      cursor_ = 0;
      break;
    case EditAction::End:
      cursor_ = text_.size();
      break;
    // Passes the separators first and then the word: in "one two", the cursor goes from 7 to 4 and
    // next to 0.
    case EditAction::WordLeft:
      while (cursor_ > 0 && !isWordCharacter(text_[cursor_ - 1])) --cursor_;
      while (cursor_ > 0 && isWordCharacter(text_[cursor_ - 1])) --cursor_;
      break;
    // Leaves the rest of the word and then the separators, so in "one two" the cursor goes from 0
    // to 4.
    case EditAction::WordRight:
      while (cursor_ < text_.size() && isWordCharacter(text_[cursor_])) ++cursor_;
      while (cursor_ < text_.size() && !isWordCharacter(text_[cursor_])) ++cursor_;
      break;
    case EditAction::DeleteToEnd:
      text_.erase(cursor_);
      break;
    case EditAction::Erase:
      text_.clear();
      cursor_ = 0;
      break;
    case EditAction::ToggleInsert:
      insert_ = !insert_;
      break;
    case EditAction::Tab:
      // Tab stops count from the start of the answer, not from the screen's edge: offset 3 gets 5
      // blanks, offset 8 gets 8. When overwriting, the blanks replace the text under them.
      enter(std::string(8 - cursor_ % 8, ' '));
      break;
    default:
      break;
  }
}

void LineEditor::render() {
  // Tests the place behind the last character, so that the cursor has room there too. Each scroll
  // moves the answer up a row, and the start row has to follow.
  while (rowOf(text_.size()) > screen_.textAreaBottom()) {
    screen_.scrollTextArea();
    --startRow_;
  }
  // Covers what the last call drew: when 10 characters have shrunk to 7, the last 3 places are
  // overwritten with blanks.
  const std::size_t end = std::max(text_.size(), drawn_);
  for (std::size_t i = 0; i < end; ++i) {
    const unsigned char character = i < text_.size() ? text_[i] : ' ';
    screen_.put(rowOf(i), columnOf(i), character);
  }
  drawn_ = text_.size();
}

void LineEditor::showCursor() {
  screen_.setCursor(rowOf(cursor_), columnOf(cursor_));
  screen_.setCursorShape(insert_ ? TextScreen::CursorShape::Block
                                 : TextScreen::CursorShape::Underline);
  screen_.setCursorVisible(true);
}

void LineEditor::leaveCursorAtEnd() {
  const std::size_t length = text_.size();
  // At the end of a full row the cursor stays in the pending-wrap column, as after the prompt.
  if (length == 0 && startsPending_) {
    // Nothing was typed, so the constructor's step to the next row is taken back.
    screen_.setCursor(startRow_ - 1, width_ + 1);
  } else if (length > 0 && offsetOf(length) % width_ == 0) {
    // The text ends exactly at the right edge, so the cursor stays on the row of its last
    // character.
    screen_.setCursor(rowOf(length - 1), width_ + 1);
  } else {
    screen_.setCursor(rowOf(length), columnOf(length));
  }
  screen_.setCursorVisible(false);
}

}  // namespace radview
