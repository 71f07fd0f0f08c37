// The ends with the picture in the terminal: whichever way the program ends, the picture is
// taken off the screen (the kitty image deleted) and the screen cleared before the terminal is
// given back, once; a report and the key wait stand over the picture first.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "console/graphics_query_terminal.h"
#include "console/keyboard.h"
#include "console/picture_display.h"
#include "console/terminal_picture_display.h"
#include "console/text_screen.h"
#include "ends/termination.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/terminal_stream.h"

namespace radview::testing {
namespace {

constexpr CallSite kSite{0x1A2B, 0x00FF};

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct PictureEnds {
  FakeTerminal terminal;
  FakeClock clock;
  std::deque<std::string> arrivals;  // typed one per wait: the key of the key wait
  GraphicsQueryTerminal console{terminal, clock};
  PictureDisplay display;
  TextScreen textScreen{console};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, console, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  TextFile file{realFileSystem()};
  EndPieces pieces{console, textScreen, screen, keyboard, file, clock};

  explicit PictureEnds(GraphicsRequest protocol) : display(nullptr, console, protocol) {
    terminal.onWait = [this](std::chrono::milliseconds timeout) {
      clock.advance(timeout);
      if (arrivals.empty()) return;
      terminal.type(arrivals.front());
      arrivals.pop_front();
    };
  }

  // The dialogue's answers, then the picture with a line on it, shown.
  void showPicture() {
    textScreen.write("Diagrama (1)-Horizontal (2)-Vertical:? 2");
    textScreen.lineEnd();
    screen.clear();
    textScreen.clear();
    screen.setMode();
    screen.drawLine(IntPoint{10, 10}, IntPoint{200, 10});
    screen.present();
  }
};

std::string cleanupOf(GraphicsMode mode) {
  FakeTerminal scratch;
  return TerminalPictureDisplay(scratch, mode, 1).cleanup();
}

GraphicsMode modeOf(GraphicsRequest protocol) {
  return protocol == GraphicsRequest::Kitty ? GraphicsMode::Kitty : GraphicsMode::Sixel;
}

TEST(TerminalPictureEnds, EveryEndTakesThePictureOffBeforeTheTerminalIsGivenBack) {
  const std::string report = "Illegal function call in module RADVIEW  at address 1A2B:00FF";
  const std::string keyWait = "Hit any key to return to system";
  const struct {
    const char* name;
    bool withPieces;  // false: an end with the terminal alone, as before the pieces are built
    Ending ending;
  } endings[] = {
      {"normal", true, Ending::normal()},
      {"fatal, with its key wait", true, Ending::fatal(RuntimeError(5, kSite))},
      {"fatal, the terminal alone", false, Ending::fatal(RuntimeError(5, kSite))},
  };
  for (const GraphicsRequest protocol : {GraphicsRequest::Sixel, GraphicsRequest::Kitty}) {
    const std::string cleanup = cleanupOf(modeOf(protocol));
    for (const auto& e : endings) {
      SCOPED_TRACE(std::string(e.name) +
                   (protocol == GraphicsRequest::Kitty ? ", kitty" : ", sixel"));
      PictureEnds rig(protocol);
      rig.showPicture();
      ASSERT_TRUE(rig.display.isOpen());
      ASSERT_EQ(rig.terminal.cleanup, cleanup);
      const std::size_t pictureEnd = rig.terminal.written.size();
      rig.arrivals = {"", "k"};
      if (e.withPieces) {
        finishProgram(rig.pieces, e.ending);
      } else {
        finishProgram(rig.console, e.ending);
      }
      const std::string after = rig.terminal.written.substr(pictureEnd);
      // Taken off once, before the terminal was given back, and nothing left for later.
      EXPECT_EQ(occurrences(rig.terminal.screenOutput, cleanup), 1u);
      if (e.withPieces) {
        // The end closed the picture itself.
        EXPECT_NE(rig.terminal.screenAtRestore.find(cleanup), std::string::npos);
      } else {
        // The restore took it off, before anything else it gives back.
        EXPECT_EQ(rig.terminal.screenOutput.substr(rig.terminal.screenAtRestore.size()), cleanup);
      }
      EXPECT_EQ(rig.terminal.cleanup, "");
      EXPECT_EQ(rig.terminal.restoreCount, 1);
      // No picture after the last one shown.
      EXPECT_EQ(outline(piecesNamed(splitTerminalStream(after), "sixel")), "");
      EXPECT_EQ(outline(piecesNamed(splitTerminalStream(after), "kitty")), "");
      const std::size_t takenOff = after.find(cleanup);
      if (e.ending.kind == EndKind::Fatal) {
        // The report over the picture, the key wait too, and only then the picture taken off.
        const std::size_t reported = after.find(report);
        ASSERT_NE(reported, std::string::npos);
        EXPECT_LT(reported, takenOff);
        if (e.withPieces) {
          const std::size_t waited = after.find(keyWait);
          ASSERT_NE(waited, std::string::npos);
          EXPECT_LT(waited, takenOff);
          EXPECT_TRUE(rig.arrivals.empty()) << "the key wait took no key";
        }
      }
      if (e.withPieces) {
        EXPECT_FALSE(rig.screen.inGraphicsMode());
        EXPECT_FALSE(rig.display.isOpen());
        // Back on the start-up text screen, blank.
        for (int row = 1; row <= rig.textScreen.height(); ++row) {
          EXPECT_EQ(rig.textScreen.rowText(row), "") << "row " << row;
        }
      }
    }
  }
}

// A break comes while an answer is typed, before any picture: nothing of a picture is written
// at the end, and the terminal has nothing to take off.
TEST(TerminalPictureEnds, ABreakBeforeThePictureHasNothingToTakeOff) {
  PictureEnds rig(GraphicsRequest::Kitty);
  rig.textScreen.write("Archivo de entrada:AB");
  rig.arrivals = {"", "k"};
  finishProgram(rig.pieces, Ending::userBreak());
  const std::vector<StreamPiece> pieces = splitTerminalStream(rig.terminal.screenOutput);
  EXPECT_TRUE(piecesNamed(pieces, "delete").empty());
  EXPECT_TRUE(piecesNamed(pieces, "kitty").empty());
  EXPECT_EQ(rig.terminal.restoreCount, 1);
  EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:AB*Break*");
}

}  // namespace
}  // namespace radview::testing
