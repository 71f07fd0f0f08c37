/*
 * Wires the terminal, text screen, graphics screen and keyboard together by reference, so both
 * owning classes must stay in place while any piece is in use.
 */
#include "app/real_console.h"

#include "platform/system_clock.h"

namespace radview {

namespace {

TextScreen textScreenFor(TakenTerminal& taken, Screens::Text text) {
  if (text == Screens::Text::Mirrored) return TextScreen(taken.input());
  return TextScreen();
}

}  // namespace

TakenTerminal::TakenTerminal()
    : givenBackAtEnds_(terminal_), clock_(systemClock()), input_(terminal_, clock_) {}

// Members are built in declaration order, each from earlier ones; the keyboard's callbacks capture
// this and reach screen_ through it.
Screens::Screens(TakenTerminal& taken, Display& display, Text text)
    : taken_(taken),
      textScreen_(textScreenFor(taken, text)),
      screen_(textScreen_, display),
      keyboard_(
          textScreen_, taken.input(), display, taken.clock(), [this] { screen_.present(); },
          [this] { screen_.showAgain(); }) {}

EndPieces Screens::endPieces(TextFile& file) {
  return {taken_.input(), textScreen_, screen_, keyboard_, file, taken_.clock()};
}

}  // namespace radview
