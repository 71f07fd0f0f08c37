/*
 * Collects keys and mouse events from the terminal and the window, and offers them either polled
 * one at a time or as edited answers. Console bytes run through decoder_, while redirected bytes
 * are taken as one key each. pollInput() serves views and never waits. editLine() drains
 * nextEditInput() into a LineEditor, draws once, then sleeps in waitForInput() and starts over;
 * the prompt methods build on it. Both paths first check whether the program was stopped and
 * continued, so that the screen is shown again before more input is handled.
 */
#include "console/keyboard.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "console/clock.h"
#include "console/line_editor.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "raster/display.h"
#include "runtime/number_syntax.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"

namespace radview {
namespace {

using std::chrono::milliseconds;

// Typed-ahead characters are entered in batches of this many.
constexpr std::size_t kGroupSize = 16;
// The window wait is the slice used when window and terminal cannot be waited on together. The
// terminal wait also caps the sleep on a pending sequence.
constexpr milliseconds kWindowWait{10};
constexpr milliseconds kTerminalWait{50};
// The wait on the window and the terminal together ends as soon as either has input, but stays
// bounded: SDL also services sources other than the X connection (input methods over D-Bus,
// screen-saver inhibition) only when it is called.
constexpr milliseconds kJointWait{500};

}  // namespace

// One step of input for editLine(). The key is set only for Kind::Key; None means that nothing is
// waiting now, and Exhausted that redirected input has run out.
struct Keyboard::EditInput {
  enum class Kind { None, Key, Break, Exhausted };
  Kind kind = Kind::None;
  KeyPress key;
};

// The erase character is read once, here, and decoder_ keeps it. Both callbacks may be empty and
// are tested before each call.
Keyboard::Keyboard(TextScreen& textScreen, Terminal& terminal, Display& display, Clock& clock,
                   std::function<void()> beforeWait, std::function<void()> afterContinue)
    : textScreen_(textScreen),
      terminal_(terminal),
      display_(display),
      clock_(clock),
      beforeWait_(std::move(beforeWait)),
      afterContinue_(std::move(afterContinue)),
      decoder_(terminal.eraseCharacter()) {}

std::optional<KeyPress> Keyboard::terminalKey() {
  std::optional<KeyDecoder::Input> input = terminalInput();
  if (!input) return std::nullopt;
  return std::move(input->key);
}

std::optional<KeyDecoder::Input> Keyboard::terminalInput() {
  for (;;) {
    // Decoded input is handed out before another byte is read, so bytes behind a finished key stay
    // in the terminal until the next call.
    if (auto input = decoder_.nextInput()) return input;
    const int byte = terminal_.readByte();
    if (byte < 0) break;
    decoder_.feed(static_cast<unsigned char>(byte), clock_.now());
  }
  // Reached only when no more bytes are waiting. This is what turns a lone ESC into the Esc key
  // when no further byte arrives to settle it.
  decoder_.idle(clock_.now());
  return decoder_.nextInput();
}

std::optional<WindowEvent> Keyboard::windowEvent() {
  if (!display_.isOpen()) return std::nullopt;
  return display_.pollEvent();
}

KeyPress Keyboard::pollKey() {
  // Mouse events come only when a view asks for them; a key poll passes over them.
  for (;;) {
    Input input = pollInput();
    if (input.ended) endProgram();
    // News of a continued program leaves here as an empty key; its screen has already been shown
    // again by pollInput().
    if (!input.pointer) return std::move(input.key);
  }
}

// Returns true even when no callback is set, so that pollInput() can still report the stop to the
// view.
bool Keyboard::resumedAndShownAgain() {
  if (!terminal_.takeResumed()) return false;
  if (afterContinue_) afterContinue_();
  return true;
}

void Keyboard::suspend() {
  terminal_.suspend();
}

Keyboard::Input Keyboard::pollInput() {
  const auto ended = [] {
    Input input;
    input.ended = true;
    return input;
  };
  // Comes before any key, so that a view can restore its own part of the screen before it acts on
  // further input.
  if (resumedAndShownAgain()) return {{}, std::nullopt, true};
  if (!terminal_.inputIsConsole() && redirectedInput_ == RedirectedInput::Keys) {
    // Keys come from standard input alone; the window can still be closed.
    while (auto event = windowEvent()) {
      // Window keys and breaks are passed over in this mode; only closing and the mouse count.
      if (event->kind == WindowEvent::Kind::Close) return ended();
      if (event->kind == WindowEvent::Kind::Pointer) return {{}, event->pointer};
    }
    const int byte = terminal_.readByte();
    // The end of the input ends the view, while an input with no byte ready is merely empty for
    // now.
    if (byte == Terminal::kExhausted) return ended();
    if (byte == Terminal::kNone) return {};
    return {plainKey(static_cast<unsigned char>(byte)), std::nullopt};
  }
  // With redirected input that is ignored this loop ends at once, and keys come from the window
  // alone.
  while (auto input = terminal_.inputIsConsole() ? terminalInput() : std::nullopt) {
    // Presses that make no key are skipped here, so they are not mistaken for an empty result,
    // which means that nothing is waiting.
    if (!input->key.empty()) return {std::move(input->key), std::nullopt};
    if (input->mouse) {
      if (auto pointer = display_.pointerOfTerminal(*input->mouse)) return {{}, pointer};
    }
  }
  while (auto event = windowEvent()) {
    switch (event->kind) {
      case WindowEvent::Kind::Key:
        if (!event->key.empty()) return {event->key, std::nullopt};
        break;
      case WindowEvent::Kind::Pointer:
        return {{}, event->pointer};
      // A break has no effect on a poll; nextEditInput() is where it becomes Kind::Break.
      case WindowEvent::Kind::Break:
        break;
      case WindowEvent::Kind::Close:
        return ended();
    }
  }
  return {};
}

void Keyboard::reportPointer(bool on) {
  display_.reportPointer(on);
}

Keyboard::EditInput Keyboard::nextEditInput() {
  // The result is not needed: the screen is already shown again, and editing simply goes on.
  resumedAndShownAgain();
  const bool console = terminal_.inputIsConsole();
  if (console) {
    while (auto key = terminalKey()) {
      if (!key->empty()) return {EditInput::Kind::Key, *key};
    }
  }
  while (auto event = windowEvent()) {
    switch (event->kind) {
      case WindowEvent::Kind::Key:
        // With redirected input the answer comes from there, so keys typed in the window are
        // dropped.
        if (console && !event->key.empty()) return {EditInput::Kind::Key, event->key};
        break;
      case WindowEvent::Kind::Break:
        return {EditInput::Kind::Break, {}};
      case WindowEvent::Kind::Pointer:
        break;
      case WindowEvent::Kind::Close:
        endProgram();
    }
  }
  if (!console) {
    // One byte is one key, with no decoding. A line feed ends the answer as Enter does, so
    // that Unix text piped in works, unless it completes the CR LF of the Enter before it.
    for (;;) {
      int byte = terminal_.readByte();
      if (byte == Terminal::kExhausted) return {EditInput::Kind::Exhausted, {}};
      if (byte == Terminal::kNone) break;
      // Stores whether this byte is a CR and fetches the same for the byte before. It is a member
      // because a CR ends the answer, so its LF is read only during the next one. "5", CR, LF,
      // "7", LF gives the answers 5 and 7, with no empty one between.
      const bool afterCarriageReturn =
          std::exchange(afterCarriageReturn_, byte == ascii::kCarriageReturn);
      if (byte == ascii::kLineFeed) {
        if (afterCarriageReturn) continue;
        byte = ascii::kCarriageReturn;
      }
      return {EditInput::Kind::Key, plainKey(static_cast<unsigned char>(byte))};
    }
  }
  return {};
}

std::string Keyboard::editLine() {
  LineEditor answer(textScreen_);
  for (;;) {
    {
      // Every key waiting now is handled before the terminal is updated once.
      TextScreen::Update update(textScreen_);
      std::string group;
      // LineEditor::enter() takes or refuses a group as a whole, so a group that does not fit
      // rings the bell once.
      auto enterGroup = [&] {
        if (!group.empty()) answer.enter(group);
        group.clear();
      };
      bool finished = false;
      while (!finished) {
        const EditInput input = nextEditInput();
        if (input.kind == EditInput::Kind::None) break;
        if (input.kind == EditInput::Kind::Exhausted) {
          // What was typed before the end is still entered and drawn, and the cursor is put behind
          // it, before the error is raised.
          enterGroup();
          answer.render();
          answer.leaveCursorAtEnd();
          raiseError(ErrorCode::InputPastEndOfFile);
        }
        const EditAction action =
            input.kind == EditInput::Kind::Break ? EditAction::Break : editActionOf(input.key);
        if (action == EditAction::Character) {
          group += input.key[0];
          if (group.size() == kGroupSize) enterGroup();
          continue;
        }
        // Characters typed before this key must be in the answer first: Backspace after "ab" has
        // to find the "b".
        enterGroup();
        switch (action) {
          case EditAction::Enter:
            // Ends the inner loop at once, so keys typed after Enter stay waiting for whoever asks
            // next.
            finished = true;
            break;
          case EditAction::Break:
            // The text typed so far stays on the screen. breakProgram() throws, so control does
            // not run on into the next case.
            answer.render();
            answer.leaveCursorAtEnd();
            breakProgram();
          case EditAction::ToggleKeyLine:
            functionKeyLine_ = !functionKeyLine_;
            textScreen_.setFunctionKeyLine(functionKeyLine_);
            break;
          case EditAction::Bell:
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
    // Stands outside the scope of the Update, so that the batch of screen changes is closed before
    // the sleep.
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
      // Only blanks may follow the number. For "12 x" the scan stops at the "x", the value stays
      // unset, and the question is repeated without an error message.
      if (end >= answer.size()) value = number;
    } catch (const RuntimeError& error) {
      const auto code = static_cast<ErrorCode>(error.code());
      // Only these two errors are blamed on the answer and lead to another try; others pass on to
      // the caller.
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
  if (beforeWait_) beforeWait_();
  if (decoder_.midSequence()) {
    // An ESC or a sequence is pending: sleep until the decoder's timeout settles it.
    const auto now = clock_.now();
    if (decoder_.deadline() > now) {
      // Rounded up so that the sleep does not end just short of the deadline: 12.3 ms left becomes
      // 13 ms.
      clock_.sleepFor(
          std::min(std::chrono::ceil<milliseconds>(decoder_.deadline() - now), kTerminalWait));
    }
    // Returns even when the deadline has passed, since the caller's next read lets the decoder
    // settle the sequence.
    return;
  }
  if (display_.isOpen()) {
    const bool takesInput = terminal_.inputIsConsole() || redirectedInput_ == RedirectedInput::Keys;
    // Redirected input that is ignored must not end the wait, so its handle is left out.
    const InputHandle input = takesInput ? terminal_.inputHandle() : kNoInputHandle;
    if (input != kNoInputHandle && display_.waitForEventOrInput(input, kJointWait)) return;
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
    // The bytes above bypassed the decoder, so a half-read sequence and keys already decoded have
    // to be dropped separately.
    decoder_.reset();
  }
  while (windowEvent()) {
  }
}

void Keyboard::waitForAnyKey() {
  for (;;) {
    resumedAndShownAgain();
    if (terminal_.inputIsConsole()) {
      // A press that makes no key ends the wait as well, since only the presence of a result is
      // tested.
      if (terminalKey()) return;
    } else if (terminal_.readByte() != Terminal::kNone) {
      return;  // a byte, or the end of standard input: nothing more will come
    }
    while (auto event = windowEvent()) {
      if (event->kind != WindowEvent::Kind::Pointer) return;
    }
    waitForInput();
  }
}

}  // namespace radview
