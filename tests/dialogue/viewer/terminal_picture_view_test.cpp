// The viewer with its picture in the terminal: the dialogue, the round trip that finds the
// terminal able to draw, the picture, an arrow that turns it and the key that ends the view,
// all on one in-memory terminal.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/graphics_query_terminal.h"
#include "console/keyboard.h"
#include "console/picture_display.h"
#include "console/text_screen.h"
#include "dialogue/viewer.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/dialogue/viewer/expected_picture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/terminal_stream.h"

namespace radview::testing {
namespace {

// The answers and keys are typed one batch per wait of the program; a wait with nothing left to
// type ends the run.
struct OutOfKeys {};

struct TerminalViewRig {
  FakeTerminal terminal;
  FakeClock clock;
  std::deque<std::string> batches;
  GraphicsQueryTerminal console{terminal, clock};
  PictureDisplay display{nullptr, console, GraphicsRequest::Automatic};
  TextScreen textScreen{console};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, console, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  TextFile file{realFileSystem()};

  TerminalViewRig() {
    terminal.answers = true;
    terminal.onWait = [this](std::chrono::milliseconds timeout) {
      clock.advance(timeout);
      if (batches.empty()) throw OutOfKeys{};
      terminal.type(batches.front());
      batches.pop_front();
    };
  }

  std::optional<EndKind> run() {
    try {
      runViewer(file, screen, keyboard);
    } catch (const ProgramEnd& end) {
      return end.kind;
    } catch (const OutOfKeys&) {
    }
    return std::nullopt;
  }
};

// The terminal answers (with a key typed meanwhile); the picture comes once, an arrow sends one
// more, the up arrow (a redraw of the same picture) none, and a letter ends the view. Nothing
// of the answers reaches the keys (kitty's would end the view with its letters), and nothing
// else is written to the terminal while the picture is up.
TEST(TerminalPictureView, OnePicturePerRedrawAndTheKeysFromTheTerminal) {
  const std::string bytes = readWholeFile(exampleListing("dipole.out"));
  const struct {
    const char* image;
    GraphicsMode mode;
    std::string answers;
  } cases[] = {
      {"sixel", GraphicsMode::Sixel, "\x1b[?63;1;2;4;6c"},
      {"kitty", GraphicsMode::Kitty, "\x1b_Gi=31;OK\x1b\\\x1b[?62;c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    ListingDirectory directory(bytes, "DIPOLE");
    TerminalViewRig rig;
    rig.terminal.type("dipole\r37\r2\r");
    rig.batches = {c.answers + "\x1b[D", "\x1b[A", "q"};
    const std::optional<EndKind> end = rig.run();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, EndKind::Normal);
    EXPECT_TRUE(rig.batches.empty());
    EXPECT_EQ(rig.display.mode(), c.mode);

    const std::string& output = rig.terminal.screenOutput;
    const std::size_t query = output.find(TerminalGraphicsProbe::query());
    ASSERT_NE(query, std::string::npos);
    const std::vector<StreamPiece> afterQuery = splitTerminalStream(
        std::string_view(output).substr(query + TerminalGraphicsProbe::query().size()));
    const std::string image = c.image;
    EXPECT_EQ(outline(afterQuery),
              "save home clear " + image + " restore save home " + image + " restore");
    const std::vector<StreamPiece> frames = piecesNamed(afterQuery, image);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frameDifference(frames[0], expectedPicture(bytes, Projection::Vertical, 36, 0), 1),
              "");
    EXPECT_EQ(frameDifference(frames[1], expectedPicture(bytes, Projection::Vertical, 36, 5), 1),
              "");
  }
}

}  // namespace
}  // namespace radview::testing
