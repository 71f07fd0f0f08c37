// The program. With arguments it is a Unix command (app/command_line_main.h). Without them it
// builds the real terminal, display (the window, or the terminal itself), screens, keyboard and
// file (app/real_console.h), runs the dialogue and its view, and ends the way they ended,
// always with exit code 0.
#include <memory>
#include <string>
#include <vector>

#include "app/command_line_main.h"
#include "app/real_console.h"
#include "dialogue/viewer.h"
#include "ends/termination.h"
#include "listing/text_file.h"
#include "platform/picture_displays.h"
#include "platform/program_arguments.h"
#include "platform/real_file_system.h"

int main(int argc, char** argv) {
  using namespace radview;
  if (argc > 1) {
    // In UTF-8 on every system (on Windows from the wide command line).
    std::vector<std::string> arguments = programArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return runCommandLineMain(static_cast<int>(arguments.size()), pointers.data());
  }
  // For the whole run: a signal that ends it restores the terminal once it is taken. Ctrl-C is
  // a key here.
  const SignalHandlers signals(InterruptSignal::Ignored);
  TakenTerminal taken;
  try {
    // The window, or the picture in the terminal when no window opens; a value of
    // RADVIEW_GRAPHICS that names nothing counts as unset.
    std::unique_ptr<Display> display = makePictureDisplay(
        graphicsRequestFromEnvironment().value_or(GraphicsRequest::Automatic), taken.input());
    Screens screens(taken, *display, Screens::Text::Mirrored);
    TextFile file{realFileSystem()};
    return runToEnd(screens.endPieces(file),
                    [&] { runViewer(file, screens.screen(), screens.keyboard()); });
  } catch (...) {
    // Only building the pieces can fail here (out of memory), so the end has only the terminal.
    finishProgram(taken.terminal(), endingOfCurrentException());
  }
  return 0;
}
