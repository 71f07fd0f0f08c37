#include "services/keyboard.h"

#include <algorithm>
#include <chrono>

#include "services/clock.h"
#include "services/display.h"
#include "services/number_syntax.h"
#include "services/program_end.h"
#include "services/runtime_error.h"
#include "services/screen.h"
#include "services/terminal.h"
#include "services/text_screen.h"

namespace radview {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t kLongestAnswer = 255;
// Characters already waiting are entered this many at a time, with one screen update.
constexpr std::size_t kGroupSize = 16;
constexpr milliseconds kWindowWait{10};
constexpr milliseconds kTerminalWait{50};
// A wait on the window and the terminal together ends as soon as either has something. It is
// still bounded, so that what SDL takes from other sources than the window system's connection
// (an input method over D-Bus, the screen saver it keeps off) is not held up for long.
constexpr milliseconds kJointWait{500};

// What a key does to the answer being edited.
enum class Action {
  Character,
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

Action actionOfCharacter(unsigned char code) {
  switch (code) {
    case 0:
      return Action::Ignore;
    case 2:
      return Action::WordLeft;
    case 3:
      return Action::Break;
    case 5:
      return Action::DeleteToEnd;
    case 6:
      return Action::WordRight;
    case 7:
    case 12:
    case 30:
    case 31:
      return Action::Bell;
    case 8:
      return Action::Backspace;
    case 9:
      return Action::Tab;
    case 10:
      return Action::CtrlEnter;
    case 11:
      return Action::Home;
    case 13:
      return Action::Enter;
    case 14:
      return Action::End;
    case 18:
      return Action::ToggleInsert;
    case 20:
      return Action::ToggleKeyLine;
    case 21:
    case 27:
      return Action::Erase;
    case 28:
      return Action::Right;
    case 29:
      return Action::Left;
    default:
      return Action::Character;
  }
}

bool within(unsigned char code, int first, int last) {
  return code >= first && code <= last;
}

Action actionOfExtendedKey(unsigned char code) {
  switch (code) {
    case scan::kHome:
      return Action::Home;
    case scan::kLeft:
      return Action::Left;
    case scan::kRight:
      return Action::Right;
    case scan::kEnd:
      return Action::End;
    case scan::kInsert:
      return Action::ToggleInsert;
    case scan::kDelete:
      return Action::Delete;
    case 115:
      return Action::WordLeft;
    case 116:
      return Action::WordRight;
    case 117:
      return Action::DeleteToEnd;
    // Up, Down, PgUp, PgDn, Ctrl-Home, Ctrl-PgUp, Ctrl-PgDn, Shift-Tab, Ctrl-PrtSc, Ctrl-2.
    case scan::kUp:
    case scan::kDown:
    case scan::kPageUp:
    case scan::kPageDown:
    case 119:
    case 132:
    case 118:
    case 15:
    case 114:
    case 3:
      return Action::Bell;
    default:
      break;
  }
  // The function keys with Shift, Ctrl or Alt; Alt with a letter, a digit, minus or equals.
  if (within(code, 84, 113) || within(code, 135, 140) || within(code, 16, 25) ||
      within(code, 30, 38) || within(code, 44, 50) || within(code, 120, 131)) {
    return Action::Bell;
  }
  return Action::Ignore;  // F1 … F12, and keys the PC keyboard's table does not list
}

Action actionOf(const KeyPress& key) {
  if (key.size() == 1) return actionOfCharacter(static_cast<unsigned char>(key[0]));
  if (key.size() == 2 && key[0] == '\0') {
    return actionOfExtendedKey(static_cast<unsigned char>(key[1]));
  }
  return Action::Ignore;
}

bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// One answer being edited and its cells on the text screen, from the position where editing
// started. Rows that scroll away above the text area carry that start position off the top.
class Keyboard::Answer {
 public:
  explicit Answer(TextScreen& screen) : screen_(screen), width_(screen.width()) {
    startRow_ = screen.cursorRow();
    startColumn_ = screen.cursorColumn();
    // After a prompt that filled its row the answer starts on the next one.
    if (startColumn_ > width_) {
      startColumn_ = 1;
      ++startRow_;
      startsPending_ = true;
    }
  }

  const std::string& text() const { return text_; }

  // Characters typed (or Tab's blanks): all of them, or, when they would make the text longer
  // than it may be, none and the bell.
  void enter(std::string_view characters) {
    const std::size_t length = insert_ ? text_.size() + characters.size()
                                       : std::max(text_.size(), cursor_ + characters.size());
    if (length > kLongestAnswer) {
      screen_.bell();
      return;
    }
    if (insert_) {
      text_.insert(cursor_, characters);
    } else {
      text_.replace(cursor_, characters.size(), characters);
    }
    cursor_ += characters.size();
  }

  void apply(Action action) {
    switch (action) {
      case Action::Enter:
      case Action::Left:
      case Action::Right:
      case Action::Home:
      case Action::End:
      case Action::WordLeft:
      case Action::WordRight:
      case Action::DeleteToEnd:
      case Action::Erase:
      case Action::CtrlEnter:
      case Action::Break:
        insert_ = false;
        break;
      default:
        break;
    }
    switch (action) {
      case Action::Backspace:
        if (cursor_ > 0) {
          --cursor_;
          text_.erase(cursor_, 1);
        } else if (!text_.empty()) {
          text_.erase(0, 1);
        }
        break;
      case Action::Delete:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        break;
      case Action::Left:
        if (cursor_ > 0) --cursor_;
        break;
      case Action::Right:
        if (cursor_ < text_.size()) {
          ++cursor_;
        } else {
          enter(" ");
        }
        break;
      case Action::Home:
        cursor_ = 0;
        break;
      case Action::End:
        cursor_ = text_.size();
        break;
      case Action::WordLeft:
        while (cursor_ > 0 && !isWordCharacter(text_[cursor_ - 1])) --cursor_;
        while (cursor_ > 0 && isWordCharacter(text_[cursor_ - 1])) --cursor_;
        break;
      case Action::WordRight:
        while (cursor_ < text_.size() && isWordCharacter(text_[cursor_])) ++cursor_;
        while (cursor_ < text_.size() && !isWordCharacter(text_[cursor_])) ++cursor_;
        break;
      case Action::DeleteToEnd:
        text_.erase(cursor_);
        break;
      case Action::Erase:
        text_.clear();
        cursor_ = 0;
        break;
      case Action::ToggleInsert:
        insert_ = !insert_;
        break;
      case Action::Tab:
        enter(std::string(8 - cursor_ % 8, ' '));
        break;
      default:
        break;
    }
  }

  // Brings the cells in step with the text, scrolling the text area so that the position
  // after the last character still lies inside it.
  void render() {
    while (rowOf(text_.size()) > screen_.textAreaBottom()) {
      screen_.scrollTextArea();
      --startRow_;
    }
    const std::size_t end = std::max(text_.size(), drawn_);
    for (std::size_t i = 0; i < end; ++i) {
      const unsigned char character = i < text_.size() ? text_[i] : ' ';
      screen_.put(rowOf(i), columnOf(i), character);
    }
    drawn_ = text_.size();
  }

  void showCursor() {
    screen_.setCursor(rowOf(cursor_), columnOf(cursor_));
    screen_.setCursorShape(insert_ ? TextScreen::CursorShape::Block
                                   : TextScreen::CursorShape::Underline);
    screen_.setCursorVisible(true);
  }

  // The cursor after the last character, where the next output goes, and hidden.
  void leaveCursorAtEnd() {
    const std::size_t length = text_.size();
    if (length == 0 && startsPending_) {
      screen_.setCursor(startRow_ - 1, width_ + 1);
    } else if (length > 0 && offsetOf(length) % width_ == 0) {
      screen_.setCursor(rowOf(length - 1), width_ + 1);
    } else {
      screen_.setCursor(rowOf(length), columnOf(length));
    }
    screen_.setCursorVisible(false);
  }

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
  bool startsPending_ = false;
  std::size_t drawn_ = 0;  // cells the answer covered when last shown
};

struct Keyboard::EditInput {
  enum class Kind { None, Key, Break, Exhausted };
  Kind kind = Kind::None;
  KeyPress key;
};

Keyboard::Keyboard(TextScreen& textScreen, Terminal& terminal, Display& display, Screen& screen,
                   Clock& clock)
    : textScreen_(textScreen),
      terminal_(terminal),
      display_(display),
      screen_(screen),
      clock_(clock),
      decoder_(terminal.eraseCharacter()) {}

std::optional<KeyPress> Keyboard::terminalKey() {
  for (;;) {
    if (auto key = decoder_.next()) return key;
    const int byte = terminal_.readByte();
    if (byte < 0) break;
    decoder_.feed(static_cast<unsigned char>(byte), clock_.now());
  }
  decoder_.idle(clock_.now());
  return decoder_.next();
}

std::optional<WindowEvent> Keyboard::windowEvent() {
  if (!display_.isOpen()) return std::nullopt;
  return display_.pollEvent();
}

KeyPress Keyboard::pollKey() {
  if (!terminal_.inputIsConsole()) {
    // Keys come from standard input alone; the window can still be closed.
    while (auto event = windowEvent()) {
      if (event->kind == WindowEvent::Kind::Close) endProgram();
    }
    const int byte = terminal_.readByte();
    if (byte == Terminal::kExhausted) endProgram();
    if (byte == Terminal::kNone) return {};
    return plainKey(static_cast<unsigned char>(byte));
  }
  while (auto key = terminalKey()) {
    if (!key->empty()) return *key;
  }
  while (auto event = windowEvent()) {
    switch (event->kind) {
      case WindowEvent::Kind::Key:
        if (!event->key.empty()) return event->key;
        break;
      case WindowEvent::Kind::Break:
        break;
      case WindowEvent::Kind::Close:
        endProgram();
    }
  }
  return {};
}

Keyboard::EditInput Keyboard::nextEditInput() {
  const bool console = terminal_.inputIsConsole();
  if (console) {
    while (auto key = terminalKey()) {
      if (!key->empty()) return {EditInput::Kind::Key, *key};
    }
  }
  while (auto event = windowEvent()) {
    switch (event->kind) {
      case WindowEvent::Kind::Key:
        if (console && !event->key.empty()) return {EditInput::Kind::Key, event->key};
        break;
      case WindowEvent::Kind::Break:
        return {EditInput::Kind::Break, {}};
      case WindowEvent::Kind::Close:
        endProgram();
    }
  }
  if (!console) {
    // One byte is one key, with no decoding; a line feed (of a CR LF line end) is nothing.
    for (;;) {
      const int byte = terminal_.readByte();
      if (byte == Terminal::kExhausted) return {EditInput::Kind::Exhausted, {}};
      if (byte == Terminal::kNone) break;
      if (byte == '\n') continue;
      return {EditInput::Kind::Key, plainKey(static_cast<unsigned char>(byte))};
    }
  }
  return {};
}

std::string Keyboard::editLine() {
  Answer answer(textScreen_);
  for (;;) {
    {
      TextScreen::Update update(textScreen_);
      std::string group;
      auto enterGroup = [&] {
        if (!group.empty()) answer.enter(group);
        group.clear();
      };
      bool finished = false;
      while (!finished) {
        const EditInput input = nextEditInput();
        if (input.kind == EditInput::Kind::None) break;
        if (input.kind == EditInput::Kind::Exhausted) {
          enterGroup();
          answer.render();
          answer.leaveCursorAtEnd();
          raiseError(ErrorCode::InputPastEndOfFile);
        }
        const Action action =
            input.kind == EditInput::Kind::Break ? Action::Break : actionOf(input.key);
        if (action == Action::Character) {
          group += input.key[0];
          if (group.size() == kGroupSize) enterGroup();
          continue;
        }
        enterGroup();
        switch (action) {
          case Action::Enter:
            finished = true;
            break;
          case Action::Break:
            answer.render();
            answer.leaveCursorAtEnd();
            breakProgram();
          case Action::ToggleKeyLine:
            functionKeyLine_ = !functionKeyLine_;
            textScreen_.setFunctionKeyLine(functionKeyLine_);
            break;
          case Action::Bell:
            textScreen_.bell();
            break;
          default:
            answer.apply(action);
            break;
        }
      }
      enterGroup();
      answer.render();
      if (finished) {
        answer.leaveCursorAtEnd();
        return answer.text();
      }
      answer.showCursor();
    }
    waitForInput();
  }
}

std::string Keyboard::promptLine(std::string_view prompt) {
  textScreen_.write(prompt);
  std::string answer = editLine();
  textScreen_.lineEnd();
  return answer;
}

std::int16_t Keyboard::promptInteger(std::string_view prompt) {
  for (;;) {
    textScreen_.write(prompt);
    textScreen_.write("? ");
    const std::string answer = editLine();
    textScreen_.lineEnd();
    std::optional<std::int16_t> value;
    std::string_view message;
    try {
      std::size_t end = 0;
      const std::int16_t number = parseNumber<std::int16_t>(answer, &end);
      while (end < answer.size() && answer[end] == ' ') ++end;
      if (end >= answer.size()) value = number;
    } catch (const RuntimeError& error) {
      const auto code = static_cast<ErrorCode>(error.code());
      if (code != ErrorCode::Overflow && code != ErrorCode::TypeMismatch) throw;
      message = errorMessage(error.code());
    }
    if (value) return *value;
    textScreen_.lineEnd();
    if (!message.empty()) {
      textScreen_.write(message);
      textScreen_.lineEnd();
    }
    textScreen_.write("Redo from start");
    textScreen_.lineEnd();
  }
}

void Keyboard::waitForInput() {
  screen_.present();
  if (decoder_.midSequence()) {
    // Sleeping until the lone ESC is settled; the rest of a sequence is read afterwards.
    const auto now = clock_.now();
    if (decoder_.deadline() > now) {
      clock_.sleepFor(
          std::min(std::chrono::ceil<milliseconds>(decoder_.deadline() - now), kTerminalWait));
    }
    return;
  }
  if (display_.isOpen()) {
    const int input = terminal_.inputDescriptor();
    if (input >= 0 && display_.waitForEventOrInput(input, kJointWait)) return;
    // Short slices, so that bytes from the terminal are picked up in between.
    display_.waitForEvent(kWindowWait);
  } else {
    terminal_.waitForInput(kTerminalWait);
  }
}

void Keyboard::discardWaitingKeys() {
  if (terminal_.inputIsConsole()) {
    while (terminal_.readByte() >= 0) {
    }
    decoder_.reset();
  }
  while (windowEvent()) {
  }
}

void Keyboard::waitForAnyKey() {
  for (;;) {
    if (terminal_.inputIsConsole()) {
      if (terminalKey()) return;
    } else if (terminal_.readByte() != Terminal::kNone) {
      return;  // a byte, or the end of standard input: nothing more will come
    }
    if (windowEvent()) return;
    waitForInput();
  }
}

}  // namespace radview
