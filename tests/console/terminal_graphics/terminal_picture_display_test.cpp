#include "console/terminal_picture_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/graphics_query_terminal.h"
#include "console/picture_display.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/full_sphere_picture.h"
#include "tests/support/terminal_stream.h"

namespace radview::testing {
namespace {

using namespace std::chrono_literals;

Picture withLine(int y, std::uint8_t colour) {
  Picture picture;
  for (int x = 0; x < Picture::kWidth; ++x) picture.set(x, y, colour);
  return picture;
}

std::string modeName(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::Window:
      return "window";
    case GraphicsMode::Kitty:
      return "kitty";
    case GraphicsMode::Sixel:
      return "sixel";
    case GraphicsMode::None:
      break;
  }
  return "none";
}

// The first picture goes over a cleared screen, the next ones over the last from the home
// position, each inside a cursor save and restore; the same picture again sends nothing;
// closing takes the picture off and clears, and the terminal's restore then has nothing left to
// do. Every frame holds the picture exactly.
TEST(TerminalPictureDisplayTest, FramesAndTheEnd) {
  const Picture first = fullSpherePicture(5);
  const Picture second = withLine(479, 14);
  for (const GraphicsMode mode : {GraphicsMode::Sixel, GraphicsMode::Kitty}) {
    for (const int scale : {1, 2}) {
      const std::string image = modeName(mode);
      SCOPED_TRACE(image + " at scale " + std::to_string(scale));
      FakeTerminal terminal;
      TerminalPictureDisplay display(terminal, mode, scale);
      ASSERT_TRUE(display.open());
      EXPECT_EQ(terminal.screenOutput, "");

      display.present(first);
      std::vector<StreamPiece> pieces = splitTerminalStream(terminal.screenOutput);
      EXPECT_EQ(outline(pieces), "save home clear " + image + " restore");
      ASSERT_EQ(pieces.size(), 5u);
      EXPECT_EQ(frameDifference(pieces[3], first, scale), "");
      // From the first frame on, an end the program does not see takes the picture off.
      const std::string cleanup = display.cleanup();
      EXPECT_EQ(terminal.cleanup, cleanup);
      EXPECT_EQ(outline(splitTerminalStream(cleanup)),
                mode == GraphicsMode::Kitty ? "st delete home clear" : "st home clear");

      terminal.screenOutput.clear();
      display.present(first);
      EXPECT_EQ(terminal.screenOutput, "");

      display.present(second);
      pieces = splitTerminalStream(terminal.screenOutput);
      EXPECT_EQ(outline(pieces), "save home " + image + " restore");
      ASSERT_EQ(pieces.size(), 4u);
      EXPECT_EQ(frameDifference(pieces[2], second, scale), "");

      terminal.screenOutput.clear();
      display.close();
      EXPECT_FALSE(display.isOpen());
      EXPECT_EQ(terminal.screenOutput, "\0337" + cleanup + "\0338");
      EXPECT_EQ(terminal.cleanup, "");
      display.present(second);
      display.close();
      EXPECT_EQ(terminal.screenOutput, "\0337" + cleanup + "\0338");
    }
  }
}

// The kitty image keeps one id, so that each frame replaces the one before.
TEST(TerminalPictureDisplayTest, KittyFramesReuseOneImage) {
  FakeTerminal terminal;
  TerminalPictureDisplay display(terminal, GraphicsMode::Kitty, 1);
  display.open();
  display.present(withLine(0, 1));
  display.present(withLine(1, 2));
  const std::string id = "i=" + std::to_string(TerminalPictureDisplay::kImageId) + ",";
  const std::vector<StreamPiece> frames =
      piecesNamed(splitTerminalStream(terminal.screenOutput), "kitty");
  ASSERT_EQ(frames.size(), 2u);
  for (const StreamPiece& frame : frames) EXPECT_NE(frame.bytes.find(id), std::string::npos);
}

// Closed before any picture showed (the refusal of a later step), nothing is written.
TEST(TerminalPictureDisplayTest, NothingToTakeOffWhenNothingShowed) {
  FakeTerminal terminal;
  TerminalPictureDisplay display(terminal, GraphicsMode::Kitty, 1);
  display.open();
  display.close();
  EXPECT_EQ(terminal.screenOutput, "");
  EXPECT_EQ(terminal.cleanup, "");
  TerminalPictureDisplay none(terminal, GraphicsMode::None, 1);
  EXPECT_FALSE(none.open());
}

// The mouse: asked for with the first frame when it is wanted, stopped when it no longer is, at
// close and by the terminal's restore; the reports' cells as picture pixels.
TEST(TerminalPictureDisplayTest, TheMouseIsAskedForWhileWantedAndStoppedAtEveryEnd) {
  const std::string on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  FakeTerminal terminal;
  TerminalPictureDisplay display(terminal, GraphicsMode::Sixel, 2, PixelSize{10, 20});
  display.reportPointer(true);
  ASSERT_TRUE(display.open());
  EXPECT_EQ(terminal.screenOutput, "");
  const TerminalMouse left{0, 3, 2, false};
  EXPECT_FALSE(display.pointerOfTerminal(left)) << "before the terminal was asked";
  display.present(withLine(0, 1));
  EXPECT_TRUE(terminal.screenOutput.ends_with(on));
  EXPECT_EQ(terminal.cleanup.find(off), std::string("\x1b\\").size()) << "the restore stops it";
  // Cell (3, 2) of 10 × 20 pixels at scale 2: its middle, pixel (25, 30), is the picture's
  // (12, 15).
  using Action = PointerEvent::Action;
  struct Row {
    TerminalMouse report;
    std::optional<PointerEvent> pointer;
  };
  const Row rows[] = {
      {left, PointerEvent{Action::Press, 12, 15, 0}},
      {{32, 4, 2, false}, PointerEvent{Action::Drag, 17, 15, 0}},
      {{0, 4, 2, true}, PointerEvent{Action::Release, 17, 15, 0}},
      {{64, 1, 1, false}, PointerEvent{Action::Wheel, 2, 5, 1}},
      {{65, 1, 1, false}, PointerEvent{Action::Wheel, 2, 5, -1}},
      {{16, 1, 1, false}, PointerEvent{Action::Press, 2, 5, 0}},  // with Ctrl
      {{2, 1, 1, false}, std::nullopt},                           // the right button
      {{34, 1, 1, false}, std::nullopt},                          // dragging with it
      {{35, 1, 1, false}, std::nullopt},                          // motion without a button
  };
  for (const Row& row : rows) {
    EXPECT_EQ(display.pointerOfTerminal(row.report), row.pointer)
        << row.report.button << " at " << row.report.column << "," << row.report.row;
  }
  terminal.screenOutput.clear();
  display.reportPointer(false);
  EXPECT_EQ(terminal.screenOutput, off);
  EXPECT_EQ(terminal.cleanup.find(off), std::string::npos);
  EXPECT_FALSE(display.pointerOfTerminal(left));
  terminal.screenOutput.clear();
  display.reportPointer(true);
  EXPECT_EQ(terminal.screenOutput, on);
  EXPECT_NE(terminal.cleanup.find(off), std::string::npos);
  terminal.screenOutput.clear();
  display.close();
  EXPECT_NE(terminal.screenOutput.find(off), std::string::npos) << "close stops it";
  EXPECT_EQ(terminal.cleanup, "");
  // Not wanted: never asked.
  FakeTerminal quiet;
  TerminalPictureDisplay plain(quiet, GraphicsMode::Kitty, 1);
  plain.open();
  plain.present(withLine(0, 1));
  plain.close();
  EXPECT_EQ(quiet.screenOutput.find("\x1b[?100"), std::string::npos);
}

// No window events: the waits are the terminal's, so that a key typed there wakes them.
TEST(TerminalPictureDisplayTest, WaitsForTheTerminal) {
  FakeTerminal terminal;
  std::vector<std::chrono::milliseconds> waits;
  terminal.onWait = [&](std::chrono::milliseconds timeout) { waits.push_back(timeout); };
  TerminalPictureDisplay display(terminal, GraphicsMode::Sixel, 1);
  display.open();
  EXPECT_TRUE(display.waitForEventOrInput(0, 500ms));
  display.waitForEvent(10ms);
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{500ms, 10ms}));
  EXPECT_FALSE(display.pollEvent().has_value());
}

// ---- choosing where the picture shows ----------------------------------------------------

constexpr std::string_view kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[4;1000;1300t\x1b[?62;c";
constexpr std::string_view kSixelAnswers = "\x1b[?63;4c";
constexpr std::string_view kTmuxAnswers = "\x1b[?1;2c";

struct Choice {
  FakeTerminal terminal;
  FakeClock clock;
  GraphicsQueryTerminal query{terminal, clock};
  FakeDisplay* window = nullptr;
  std::unique_ptr<PictureDisplay> display;

  Choice(GraphicsRequest request, bool hasWindow, bool windowOpens, std::string_view answers,
         bool canAsk = true) {
    terminal.answers = canAsk;
    // The terminal answers once asked: the answers arrive during the first wait.
    terminal.onWait = [this, answers](std::chrono::milliseconds timeout) {
      if (terminal.screenOutput.find(TerminalGraphicsProbe::query()) != std::string::npos) {
        terminal.type(answers);
      }
      clock.advance(timeout);
      terminal.onWait = [this](std::chrono::milliseconds later) { clock.advance(later); };
    };
    std::unique_ptr<Display> made;
    if (hasWindow) {
      auto fake = std::make_unique<FakeDisplay>();
      fake->canOpen = windowOpens;
      window = fake.get();
      made = std::move(fake);
    }
    display = std::make_unique<PictureDisplay>(std::move(made), query, request);
  }

  bool asked() const {
    return terminal.screenOutput.find(TerminalGraphicsProbe::query()) != std::string::npos;
  }
};

TEST(PictureDisplayTest, WindowFirstThenTheTerminal) {
  using R = GraphicsRequest;
  using M = GraphicsMode;
  using P = PictureRefusal;
  const struct {
    const char* name;
    R request;
    bool hasWindow, windowOpens;
    std::string_view answers;
    bool canAsk;
    M mode;
    bool asked;
    int windowOpens_;  // attempts to open the window
    P refusal;
  } cases[] = {
      {"a window opens: nothing asked", R::Automatic, true, true, kKittyAnswers, true, M::Window,
       false, 1, P::None},
      {"no window: kitty", R::Automatic, true, false, kKittyAnswers, true, M::Kitty, true, 1,
       P::None},
      {"no window: sixel", R::Automatic, true, false, kSixelAnswers, true, M::Sixel, true, 1,
       P::None},
      {"no window system at all: sixel", R::Automatic, false, false, kSixelAnswers, true, M::Sixel,
       true, 0, P::None},
      {"no window, no pictures (tmux)", R::Automatic, true, false, kTmuxAnswers, true, M::None,
       true, 1, P::NoWindowNorTerminalPictures},
      {"no window, a terminal that answers nothing", R::Automatic, true, false, "", true, M::None,
       true, 1, P::NoWindowNorTerminalPictures},
      {"no window, input redirected: nothing asked", R::Automatic, true, false, kKittyAnswers,
       false, M::None, false, 1, P::NoWindowNorTerminalPictures},
      {"the window alone, and none opens", R::Window, true, false, kKittyAnswers, true, M::None,
       false, 1, P::NoWindow},
      {"the terminal alone: the window is not tried", R::Terminal, true, true, kKittyAnswers, true,
       M::Kitty, true, 0, P::None},
      {"the terminal alone, no pictures", R::Terminal, false, false, kTmuxAnswers, true, M::None,
       true, 0, P::NoTerminalPictures},
      {"sixel named: not asked", R::Sixel, true, true, kKittyAnswers, false, M::Sixel, false, 0,
       P::None},
      {"kitty named: not asked", R::Kitty, false, false, kSixelAnswers, true, M::Kitty, false, 0,
       P::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choice choice(c.request, c.hasWindow, c.windowOpens, c.answers, c.canAsk);
    EXPECT_EQ(choice.display->open(), c.mode != M::None);
    EXPECT_EQ(modeName(choice.display->mode()), modeName(c.mode));
    EXPECT_EQ(choice.display->isOpen(), c.mode != M::None);
    EXPECT_EQ(choice.asked(), c.asked);
    EXPECT_EQ(choice.window ? choice.window->openCount : 0, c.windowOpens_);
    if (choice.window && c.mode != M::Window) {
      EXPECT_FALSE(choice.window->isOpen());
    }
    EXPECT_EQ(choice.display->refusal(), c.refusal);
  }
}

// In the terminal the picture goes to the terminal, in the window to the window; closing goes
// where the picture is.
TEST(PictureDisplayTest, EverythingGoesWhereThePictureIs) {
  Choice inWindow(GraphicsRequest::Automatic, true, true, "");
  ASSERT_TRUE(inWindow.display->open());
  inWindow.display->setTitle("radview \u2014 DIPOLE.OUT");
  inWindow.display->present(withLine(3, 2));
  EXPECT_EQ(inWindow.window->presentCount, 1);
  EXPECT_EQ(inWindow.window->title, "radview \u2014 DIPOLE.OUT");
  EXPECT_EQ(inWindow.terminal.screenOutput, "");
  inWindow.window->pressKey(plainKey('q'));
  ASSERT_TRUE(inWindow.display->pollEvent().has_value());
  inWindow.display->close();
  EXPECT_EQ(inWindow.window->closeCount, 1);

  Choice inTerminal(GraphicsRequest::Automatic, true, false, kSixelAnswers);
  ASSERT_TRUE(inTerminal.display->open());
  inTerminal.terminal.screenOutput.clear();
  inTerminal.display->present(withLine(3, 2));
  EXPECT_EQ(inTerminal.window->presentCount, 0);
  EXPECT_EQ(outline(splitTerminalStream(inTerminal.terminal.screenOutput)),
            "save home clear sixel restore");
  inTerminal.display->close();
  EXPECT_FALSE(inTerminal.display->isOpen());
  EXPECT_EQ(inTerminal.terminal.cleanup, "");
}

// The largest whole factor that fits the text area above the bottom row (which the text screen
// keeps out of the scroll region) with a row to spare; the terminal's answers before the
// system's window size; 1 when neither knows.
TEST(PictureDisplayTest, ScaleInTheTerminal) {
  auto answered = [](PixelSize area, PixelSize cell) {
    TerminalGraphics graphics;
    graphics.textArea = area;
    graphics.cell = cell;
    return graphics;
  };
  const struct {
    const char* name;
    TerminalGraphics answers;
    Terminal::WindowSize size;
    int scale;
  } cases[] = {
      {"nothing known", {}, {50, 160, 0, 0}, 1},
      {"the answers: 1300 x 1000, cells of 20",
       answered({1300, 1000}, {10, 20}),
       {50, 130, 0, 0},
       2},
      {"two rows short of scale 2", answered({1300, 990}, {10, 20}), {49, 130, 0, 0}, 1},
      {"the window size alone", {}, {50, 130, 1300, 1000}, 2},
      {"the answers before the window size", answered({700, 560}, {}), {50, 130, 1300, 1000}, 1},
      {"wide but low", answered({3000, 1000}, {10, 20}), {50, 300, 0, 0}, 2},
      {"smaller than the picture", answered({320, 240}, {8, 16}), {15, 40, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(terminalPictureScale(c.answers, c.size), c.scale);
  }
}

}  // namespace
}  // namespace radview::testing
