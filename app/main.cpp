// The program. With arguments it is a Unix command (app/command_line_main.h). Without, it builds
// the real terminal, display (the window, or the terminal itself), clock, screens, keyboard and
// file, runs the dialogue and the view, and ends by whatever ended them, always with exit code
// 0.
#include <memory>

#include "app/command_line_main.h"
#include "platform/picture_displays.h"
#include "platform/posix_file_system.h"
#include "platform/posix_terminal.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "services/graphics_query_terminal.h"
#include "services/keyboard.h"
#include "services/screen.h"
#include "services/termination.h"
#include "services/text_file.h"
#include "services/text_screen.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  using namespace radview;
  if (argc > 1) return runCommandLineMain(argc, argv);
  // Built first and so destroyed last: the terminal is given back whatever happens.
  PosixTerminal terminal;
  SignalHandlers signals(terminal, InterruptSignal::Ignored);
  try {
    Clock& clock = systemClock();
    // Everything reads the terminal through the probe, which takes the terminal's answers out
    // of the keys should the picture go to the terminal.
    GraphicsQueryTerminal console(terminal, clock);
    // The window, or the picture in the terminal when no window opens; a value of
    // RADVIEW_GRAPHICS that names nothing counts as unset.
    std::unique_ptr<Display> display = makePictureDisplay(
        graphicsRequestFromEnvironment().value_or(GraphicsRequest::Automatic), console);
    TextScreen textScreen(console);
    Screen screen(textScreen, *display);
    Keyboard keyboard(textScreen, console, *display, screen, clock);
    TextFile file{realFileSystem()};
    const EndPieces pieces{console, textScreen, screen, keyboard, file, clock};
    return runToEnd(pieces, [&] { runViewer(file, screen, keyboard); });
  } catch (...) {
    // Only building the pieces can fail here (out of memory): the end has the terminal alone.
    finishProgram(terminal, endingOfCurrentException());
  }
  return 0;
}
