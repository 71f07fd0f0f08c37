// The real pieces both entry points build to show a picture and read keys, in the order their
// ends need: the terminal first, so that it is destroyed last.
#pragma once

#include "console/graphics_query_terminal.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "ends/termination.h"
#include "platform/real_terminal.h"
#include "platform/signals.h"
#include "raster/screen.h"

namespace radview {

class Clock;
class Display;
class TextFile;

// The terminal, taken for the run and restored however the run ends, a signal included. The
// caller installs the signal handlers (SignalHandlers) before taking it.
class TakenTerminal {
 public:
  TakenTerminal();
  TakenTerminal(const TakenTerminal&) = delete;
  TakenTerminal& operator=(const TakenTerminal&) = delete;

  RealTerminal& terminal() { return terminal_; }
  // Everything reads the terminal through the probe, which removes the terminal's answers from
  // the keys when the picture goes to the terminal.
  GraphicsQueryTerminal& input() { return input_; }
  Clock& clock() { return clock_; }

 private:
  RealTerminal terminal_;
  SignalTerminal givenBackAtEnds_;
  Clock& clock_;
  GraphicsQueryTerminal input_;
};

// The text screen, the graphics screen on the picture's display, and the keyboard.
class Screens {
 public:
  // The text screen mirrored on the terminal (the dialogue's), or a model only that leaves the
  // terminal alone (the command line's, whose only text there is its status line).
  enum class Text { Mirrored, ModelOnly };

  Screens(TakenTerminal& taken, Display& display, Text text);
  Screens(const Screens&) = delete;
  Screens& operator=(const Screens&) = delete;

  TextScreen& textScreen() { return textScreen_; }
  Screen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  // Returns what an end restores and closes, the listing `file` included.
  EndPieces endPieces(TextFile& file);

 private:
  TakenTerminal& taken_;
  TextScreen textScreen_;
  Screen screen_;
  Keyboard keyboard_;
};

}  // namespace radview
