// The keyboard: answers to prompts edited in place, and keys and mouse events polled without
// waiting while a picture is shown. Keys come from the terminal and from the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "raster/display.h"
#include "raster/key_press.h"

namespace radview {

class Clock;
class Terminal;
class TextScreen;

class Keyboard {
 public:
  // `clock` times the ESC timeout; `beforeWait` runs before each wait for input, to hand the
  // finished picture to the window; `afterContinue` runs when the program has been stopped and
  // continued, to show the screen again (Screen::showAgain).
  Keyboard(TextScreen& textScreen, Terminal& terminal, Display& display, Clock& clock,
           std::function<void()> beforeWait, std::function<void()> afterContinue = {});

  // What standard input is when it is not the terminal: its bytes are keys, one byte a key,
  // and its end ends the input (the dialogue); or it is ignored, and keys come from the window
  // only (the command line's window, which may be started without a terminal).
  enum class RedirectedInput { Keys, Ignored };
  void setRedirectedInput(RedirectedInput use) { redirectedInput_ = use; }

  // Writes the prompt, edits the answer after it and moves to the next line.
  std::string promptLine(std::string_view prompt);
  // The same with "? " after the prompt, asked again ("Redo from start") until the answer is a
  // 16-bit integer followed by nothing but blanks.
  std::int16_t promptInteger(std::string_view prompt);
  // Edits an answer at the cursor until Enter. Ctrl-C or Ctrl-Break throws the break end;
  // redirected input that runs out throws InputPastEndOfFile.
  std::string editLine();

  // Returns the next key, or the empty KeyPress, without waiting. The end of input ends the
  // program (endProgram).
  KeyPress pollKey();

  // A key or a mouse event over the picture, for views that use the mouse.
  struct Input {
    KeyPress key;  // empty for a mouse event, or for nothing
    std::optional<PointerEvent> pointer;
    // The program was stopped and has been continued: afterContinue has shown the screen
    // again, and the view is to show whatever else it keeps on the terminal.
    bool resumed = false;
    // The window was closed, or redirected input that supplies the keys ran out: no more input
    // will come, and the view ends.
    bool ended = false;
    bool empty() const { return key.empty() && !pointer && !resumed && !ended; }
  };
  // Returns the next key or mouse event, in the order they came, or the news that the program
  // was continued after a stop or that input has ended; empty when nothing is waiting. Never
  // waits. Mouse events come only while they are asked for (reportPointer).
  Input pollInput();
  // Asks the window for the mouse's events, or stops them.
  void reportPointer(bool on);
  // Stops the program as Ctrl-Z on a cooked terminal does (Terminal::suspend); once it is
  // continued, pollInput reports it.
  void suspend();
  // Runs beforeWait, then sleeps until the window or the terminal may have input, for a
  // bounded time.
  void waitForInput();

  // For the termination sequence.
  void discardWaitingKeys();
  void waitForAnyKey();

  // Returns whether Ctrl-T has left the function-key line shown.
  bool functionKeyLineShown() const { return functionKeyLine_; }

 private:
  struct EditInput;

  // Returns whether the program was continued after a stop since the last call, showing the
  // screen again first if so. Every wait for keys calls it, so that the dialogue's answer and
  // key waits show their screen again by themselves.
  bool resumedAndShownAgain();

  std::optional<KeyPress> terminalKey();
  std::optional<KeyDecoder::Input> terminalInput();
  std::optional<WindowEvent> windowEvent();
  EditInput nextEditInput();

  TextScreen& textScreen_;
  Terminal& terminal_;
  Display& display_;
  Clock& clock_;
  std::function<void()> beforeWait_;
  std::function<void()> afterContinue_;
  KeyDecoder decoder_;
  bool functionKeyLine_ = false;
  RedirectedInput redirectedInput_ = RedirectedInput::Keys;
  // Redirected input: the last byte taken ended an answer with a CR.
  bool afterCarriageReturn_ = false;
};

}  // namespace radview
