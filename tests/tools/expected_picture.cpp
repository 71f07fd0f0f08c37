// Runs the viewer in process, with in-memory terminal and window, on a listing in a directory,
// and writes the picture it shows once the given keys are spent, as a PNG. The end-to-end tests
// compare the real window with it pixel for pixel.
//
//   radview_expected_picture DIR OUT.png ANSWERS [KEYS]
//
// ANSWERS are the bytes typed on the terminal (the three answers with their CRs). KEYS, in
// the key notation of the tests ("<left><left>q"), go to the window one at a time, each once the
// viewer waits with its picture presented, as a user sends them.
//
// Exit status: 0 the picture was written; 1 the viewer ended before the keys were spent (the
// last picture, if any, is still written); 2 a run-time error ended it; 3 the dialogue wanted
// more answers; 64 bad arguments.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/keyboard.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "dialogue/viewer.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "raster/display.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/key_notation.h"
#include "tests/support/picture_png.h"
#include "tests/support/scripted_display.h"

namespace {

using namespace radview;
using radview::testing::ScriptedDisplay;
using radview::testing::ScriptSpent;

class ScriptedTerminal final : public Terminal {
 public:
  explicit ScriptedTerminal(std::string bytes) : bytes_(std::move(bytes)) {}
  bool inputIsConsole() const override { return true; }
  bool outputIsConsole() const override { return true; }
  bool hasScreen() const override { return false; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void writeScreen(std::string_view) override {}
  void writeStandardOutput(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
  int readByte() override {
    if (next_ >= bytes_.size()) return kNone;
    return static_cast<unsigned char>(bytes_[next_++]);
  }
  // Waits only while the window is not open: in the dialogue.
  void waitForInput(std::chrono::milliseconds) override {
    if (next_ >= bytes_.size() && ++idle_ > 100) throw ScriptSpent{true};
  }
  unsigned char eraseCharacter() const override { return 127; }
  void restore() noexcept override {}

 private:
  std::string bytes_;
  std::size_t next_ = 0;
  int idle_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s DIR OUT.png ANSWERS [KEYS]\n", argv[0]);
    return 64;
  }
  std::vector<KeyPress> keys;
  try {
    if (argc == 5) keys = radview::testing::keys(argv[4]);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "bad keys: %s\n", error.what());
    return 64;
  }
  if (::chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 64;
  }
  const std::string out = argv[2];

  ScriptedTerminal terminal(argv[3]);
  ScriptedDisplay display;
  display.keys.assign(keys.begin(), keys.end());
  radview::testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen(textScreen, display);
  Keyboard keyboard(
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); });
  TextFile file{realFileSystem()};

  int status = 0;
  try {
    runViewer(file, screen, keyboard);
  } catch (const ScriptSpent& spent) {
    if (spent.inDialogue) {
      std::fprintf(stderr, "the dialogue wants more answers\n");
      return 3;
    }
  } catch (const ProgramEnd&) {
    std::fprintf(stderr, "the viewer ended before the keys were spent\n");
    status = 1;
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "run-time error %d: %s\n", error.code(),
                 std::string(errorMessage(error.code())).c_str());
    status = 2;
  }
  if (!display.shown) {
    std::fprintf(stderr, "no picture was shown\n");
    return status == 0 ? 1 : status;
  }
  if (!radview::testing::writePicturePng(*display.shown, out)) {
    std::perror(out.c_str());
    return 64;
  }
  return status;
}
