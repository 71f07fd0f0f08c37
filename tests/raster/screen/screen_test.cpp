/*
 * Checks the mode, cursor, colour and hand-over rules of Screen against an in-memory text screen
 * and window. Cases start either from StartUpScreen, where graphics mode has not been entered, or
 * from GraphicsScreen, whose constructor has already cleared the screen and set the mode. Results
 * are read back through the screen's accessors, its picture and the counters kept by the fake
 * display. Refusals go through refusedWith, and several cases then check that the refused call
 * left the earlier state alone.
 */
#include "raster/screen.h"

#include <gtest/gtest.h>

#include "tests/raster/screen/pixels.h"

namespace radview::testing {
namespace {

// The text screen and the display are declared before the screen because members are built in
// declaration order and the screen is constructed from both. No clear or setMode runs here, which
// is the difference from GraphicsScreen.
struct StartUpScreen {
  TextScreen text;
  FakeDisplay display;
  Screen screen{text, display};
};

// An empty ink set means that each pixel holds 0, whatever colour is current.
bool allBlack(const Picture& picture) {
  return inkOf(picture).empty();
}

// Colour 2 and cursor (7, 9) are planted first so that the defaults expected later prove a reset.
// setMode alone keeps the cursor, as the next case shows, so the return to (1, 1) comes from
// clear.
TEST(ScreenModeTest, ClearThenSetModeGivesABlackPictureInBrightWhite) {
  StartUpScreen s;
  s.screen.setColor(2);
  s.screen.locate(7, 9);
  s.screen.clear();
  EXPECT_FALSE(s.screen.inGraphicsMode());
  s.screen.setMode();
  EXPECT_TRUE(s.screen.inGraphicsMode());
  EXPECT_TRUE(s.display.isOpen());
  EXPECT_TRUE(allBlack(s.screen.picture()));
  EXPECT_EQ(s.screen.cursorRow(), 1);
  EXPECT_EQ(s.screen.cursorColumn(), 1);
  EXPECT_EQ(s.screen.currentColor(), 15);
  // The last point starts at the middle of the 640 by 480 picture: 640 / 2 = 320 and 480 / 2 =
  // 240.
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{320, 240}));
}

TEST(ScreenModeTest, EnteringTheModeKeepsTheCursor) {
  StartUpScreen s;
  s.screen.locate(12, 34);
  s.screen.setMode();
  EXPECT_EQ(s.screen.cursorRow(), 12);
  EXPECT_EQ(s.screen.cursorColumn(), 34);
}

// The constructor of GraphicsScreen has already set the mode once, so a second setMode must leave
// openCount at 1 as well as keep the picture, colour, cursor and last point.
TEST(ScreenModeTest, SetModeWhileTheModeShowsChangesNothing) {
  GraphicsScreen s;
  s.screen.setColor(7);
  s.screen.drawCircle(IntPoint{100, 100}, 20);
  s.screen.drawLine(IntPoint{1, 1}, IntPoint{30, 9});
  s.screen.locate(4, 6);
  const Picture before = s.screen.picture();
  s.screen.setMode();
  EXPECT_TRUE(s.screen.picture() == before);
  EXPECT_EQ(s.screen.currentColor(), 7);
  EXPECT_EQ(s.screen.cursorRow(), 4);
  EXPECT_EQ(s.screen.cursorColumn(), 6);
  // The line was drawn after the circle, so its end is the last point.
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{30, 9}));
  EXPECT_EQ(s.display.openCount, 1);
}

TEST(ScreenModeTest, ClearingTheGraphicsScreenKeepsTheColour) {
  GraphicsScreen s;
  s.screen.setColor(2);
  s.screen.locate(30, 80);
  // Printing one character in column 80 without ending the line leaves the cursor waiting at
  // column 81, so clear has to undo that state too.
  s.screen.printText("x", false);
  s.screen.drawLine(IntPoint{0, 0}, IntPoint{639, 479});
  s.screen.clear();
  EXPECT_TRUE(allBlack(s.screen.picture()));
  EXPECT_EQ(s.screen.cursorRow(), 1);
  EXPECT_EQ(s.screen.cursorColumn(), 1);
  EXPECT_EQ(s.screen.lastPoint(), (IntPoint{320, 240}));
  EXPECT_EQ(s.screen.currentColor(), 2);
  EXPECT_TRUE(s.screen.inGraphicsMode());
}

TEST(ScreenModeTest, ClearingTheStartUpScreenClearsTheTextScreen) {
  StartUpScreen s;
  // The cursor is moved on the text screen itself, so its return to (1, 1) shows that the clear
  // was passed on to it.
  s.text.setCursor(5, 5);
  s.screen.clear();
  EXPECT_EQ(s.text.cursorRow(), 1);
  EXPECT_EQ(s.text.cursorColumn(), 1);
  EXPECT_FALSE(s.display.isOpen());
}

TEST(ScreenModeTest, WithoutAWindowSetModeIsRefusedAndNothingIsLeftOpen) {
  StartUpScreen s;
  s.display.canOpen = false;
  s.screen.locate(3, 4);
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.setMode(); }));
  EXPECT_FALSE(s.screen.inGraphicsMode());
  EXPECT_FALSE(s.display.isOpen());
  EXPECT_EQ(s.screen.cursorRow(), 3);
  EXPECT_EQ(s.screen.cursorColumn(), 4);
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.drawLine(IntPoint{0, 0}, IntPoint{1, 1}); }));
  // With the mode not entered, present hands over nothing and leaving closes nothing, so both
  // counters stay at 0.
  s.screen.present();
  EXPECT_EQ(s.display.presentCount, 0);
  s.screen.leaveGraphicsMode();
  EXPECT_EQ(s.display.closeCount, 0);

  // Once a window can be had, the mode can still be entered.
  s.display.canOpen = true;
  s.screen.setMode();
  EXPECT_TRUE(s.screen.inGraphicsMode());
}

// Both overloads of drawLine are covered. The cursor and openCount show that a refused call
// neither moves the cursor nor opens a window.
TEST(ScreenModeTest, TheStartUpScreenRefusesDrawingAndPrinting) {
  StartUpScreen s;
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.drawLine(IntPoint{0, 0}, IntPoint{5, 5}); }));
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.drawLine(FloatPoint{0, 0}, FloatPoint{5, 5}); }));
  // Refused as drawing on the text screen, even before the radius is looked at.
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.drawCircle(IntPoint{9, 9}, 40000.0f); }));
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.printText("abc", true); }));
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.printNumber(1.5f, false); }));
  EXPECT_EQ(s.screen.cursorRow(), 1);
  EXPECT_EQ(s.screen.cursorColumn(), 1);
  EXPECT_EQ(s.display.openCount, 0);
}

TEST(ScreenModeTest, LocateAcceptsTheGridAndRefusesTheRest) {
  struct Row {
    std::int16_t row, column;
    bool accepted;
  };
  const Row rows[] = {
      {1, 1, true},   {30, 1, true},     {1, 80, true},      {30, 80, true}, {15, 40, true},
      {31, 1, false}, {0, 1, false},     {1, 0, false},      {1, 81, false}, {-1, 5, false},
      {5, -1, false}, {32767, 1, false}, {1, -32768, false},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    // (2, 3) is neither the home position nor one of the accepted rows. For {1, 81}, storing the
    // row before checking the column would leave row 1 here and be caught.
    s.screen.locate(2, 3);
    if (row.accepted) {
      s.screen.locate(row.row, row.column);
      EXPECT_EQ(s.screen.cursorRow(), row.row);
      EXPECT_EQ(s.screen.cursorColumn(), row.column);
    } else {
      EXPECT_TRUE(refusedWith(5, [&] { s.screen.locate(row.row, row.column); }))
          << row.row << "," << row.column;
      EXPECT_EQ(s.screen.cursorRow(), 2);
      EXPECT_EQ(s.screen.cursorColumn(), 3);
    }
    EXPECT_TRUE(allBlack(s.screen.picture()));
  }
}

TEST(ScreenModeTest, SetColorAcceptsTheSixteenColoursAndRefusesTheRest) {
  struct Row {
    std::int16_t colour;
    bool accepted;
  };
  const Row rows[] = {
      {0, true},   {2, true},   {7, true},      {15, true},
      {16, false}, {-1, false}, {32767, false}, {-32768, false},
  };
  for (const auto& row : rows) {
    GraphicsScreen s;
    // 7 differs from the starting colour 15, so a refusal that reset the colour would show.
    s.screen.setColor(7);
    if (row.accepted) {
      s.screen.setColor(row.colour);
      EXPECT_EQ(s.screen.currentColor(), row.colour);
    } else {
      EXPECT_TRUE(refusedWith(5, [&] { s.screen.setColor(row.colour); })) << row.colour;
      EXPECT_EQ(s.screen.currentColor(), 7);
    }
  }
}

// A pixel keeps the colour that was current when it was drawn: (5, 0) still reads 2 after the
// change to 7.
TEST(ScreenModeTest, ColourAppliesOnlyToWhatComesAfter) {
  GraphicsScreen s;
  s.screen.setColor(2);
  s.screen.drawLine(IntPoint{0, 0}, IntPoint{9, 0});
  s.screen.setColor(7);
  EXPECT_EQ(s.screen.picture().at(5, 0), 2);
  s.screen.drawLine(IntPoint{0, 1}, IntPoint{9, 1});
  EXPECT_EQ(s.screen.picture().at(5, 1), 7);
}

// The first present counts although nothing has been drawn since the mode was set; a second one
// without a change in between does not. The ASSERT lines end the case before `shown` is read if no
// picture was handed over.
TEST(ScreenPresentTest, HandsOverEachChangedPictureOnce) {
  GraphicsScreen s;
  s.screen.present();
  ASSERT_EQ(s.display.presentCount, 1);
  EXPECT_TRUE(*s.display.shown == s.screen.picture());
  s.screen.present();
  EXPECT_EQ(s.display.presentCount, 1);

  s.screen.drawLine(IntPoint{3, 3}, IntPoint{30, 30});
  s.screen.present();
  ASSERT_EQ(s.display.presentCount, 2);
  EXPECT_TRUE(*s.display.shown == s.screen.picture());
  EXPECT_EQ(s.display.shown->at(3, 3), 15);

  // Clearing counts as a change, so the black picture is handed over as well.
  s.screen.clear();
  s.screen.present();
  ASSERT_EQ(s.display.presentCount, 3);
  EXPECT_TRUE(allBlack(*s.display.shown));
}

TEST(ScreenPresentTest, LeavingGraphicsClosesTheWindowAndClearsTheTextScreen) {
  GraphicsScreen s;
  s.screen.locate(9, 9);
  s.text.setCursor(4, 4);
  s.screen.leaveGraphicsMode();
  EXPECT_FALSE(s.screen.inGraphicsMode());
  EXPECT_FALSE(s.display.isOpen());
  EXPECT_EQ(s.display.closeCount, 1);
  EXPECT_EQ(s.text.cursorRow(), 1);
  EXPECT_EQ(s.text.cursorColumn(), 1);
  // Leaving twice closes the window once.
  s.screen.leaveGraphicsMode();
  EXPECT_EQ(s.display.closeCount, 1);
  EXPECT_TRUE(refusedWith(5, [&] { s.screen.drawLine(IntPoint{0, 0}, IntPoint{1, 1}); }));
}

// The text cursor stays on row 4: without graphics mode, leaving does not clear the text screen
// either.
TEST(ScreenPresentTest, LeavingIsANoOpWhenGraphicsWasNeverEntered) {
  StartUpScreen s;
  s.text.setCursor(4, 4);
  s.screen.leaveGraphicsMode();
  EXPECT_EQ(s.display.closeCount, 0);
  EXPECT_EQ(s.text.cursorRow(), 4);
}

}  // namespace
}  // namespace radview::testing
