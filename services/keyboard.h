// The console dialogue: questions with answers edited in place, and single keys polled without
// waiting while the picture is shown. Keys come from the terminal and from the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/key_decoder.h"
#include "services/key_press.h"

namespace radview {

class Clock;
class Display;
class Screen;
class Terminal;
class TextScreen;
struct WindowEvent;

class Keyboard {
 public:
  // The text screen the dialogue writes on, the terminal and the window the keys come from,
  // the screen whose picture is presented before each wait, and the clock that times a lone
  // ESC.
  Keyboard(TextScreen& textScreen, Terminal& terminal, Display& display, Screen& screen,
           Clock& clock);

  std::string promptLine(std::string_view prompt);
  std::int16_t promptInteger(std::string_view prompt);
  std::string editLine();

  // Never waits: the next key, or the empty string.
  KeyPress pollKey();
  // Sleeps on the event sources (window and terminal) until a key may be waiting, for a
  // bounded time. Presents the picture first, so that what the user sees is finished.
  void waitForInput();

  // For the ends of the program.
  void discardWaitingKeys();
  void waitForAnyKey();

  // Whether Ctrl-T has left the function-key line shown.
  bool functionKeyLineShown() const { return functionKeyLine_; }

 private:
  struct EditInput;

  std::optional<KeyPress> terminalKey();
  std::optional<WindowEvent> windowEvent();
  EditInput nextEditInput();

  TextScreen& textScreen_;
  Terminal& terminal_;
  Display& display_;
  Screen& screen_;
  Clock& clock_;
  KeyDecoder decoder_;
  bool functionKeyLine_ = false;
};

}  // namespace radview
