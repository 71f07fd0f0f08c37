// The console dialogue: questions with answers edited in place, and single keys polled without
// waiting while the picture is shown. Keys come from the terminal and from the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/key_press.h"

namespace radview {

class Keyboard {
 public:
  // (The keyboard's helper defines the constructor: the text screen, the terminal, the
  // display, the screen (to present the picture before a wait) and the clock.)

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
};

}  // namespace radview
