// The program: builds the real terminal, window, clock, screens, keyboard and file, runs the
// viewer and ends by whatever ended it. It takes no arguments; the exit code is always 0.
#include <memory>

#include "platform/posix_file_system.h"
#include "platform/posix_terminal.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/window_display.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "services/termination.h"
#include "services/text_file.h"
#include "services/text_screen.h"
#include "viewer/viewer.h"

int main() {
  using namespace radview;
  // Built first and so destroyed last: the terminal is given back whatever happens.
  PosixTerminal terminal;
  SignalHandlers signals(terminal);
  try {
    std::unique_ptr<Display> display = makeWindowDisplay();
    Clock& clock = systemClock();
    TextScreen textScreen(terminal);
    Screen screen(textScreen, *display);
    Keyboard keyboard(textScreen, terminal, *display, screen, clock);
    TextFile file{realFileSystem()};
    const EndPieces pieces{terminal, textScreen, screen, keyboard, file, clock};
    return runToEnd(pieces, [&] { runViewer(file, screen, keyboard); });
  } catch (...) {
    // Only building the pieces can fail here (out of memory): the end has the terminal alone.
    finishProgram(terminal, endingOfCurrentException());
  }
  return 0;
}
