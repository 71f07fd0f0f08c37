// The viewer's main program end to end in the process, with the real dialogue and screen over
// in-memory terminal, window and clock.
#include "dialogue/viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/text_screen.h"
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
#include "tests/support/picture_png.h"
#include "tests/support/screen_fixture.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

// One run fills in at most one of the two: `end` when the program ended through ProgramEnd,
// `errorCode` when a RuntimeError came out. A plain return of runViewer leaves both at their
// defaults, so a test that expects a normal end has to check `end` and not only that the code is
// 0.
struct Outcome {
  std::optional<EndKind> end;
  std::int16_t errorCode = 0;
};

// The order of the members matters: they are constructed from top to bottom, and the screen and
// the keyboard take references to those above them. The two lambdas reach `screen` through this
// object, so a rig has to stay where it was made.
struct ViewerRig {
  testing::FakeTerminal terminal;
  testing::FakeDisplay display;
  testing::FakeClock clock;
  TextScreen textScreen{terminal};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  TextFile file{realFileSystem()};

  // The file, screen and keyboard belong to the rig, so their state can still be examined after
  // the exception has ended the run. An exception of another type passes through and fails the
  // test.
  Outcome run() {
    Outcome outcome;
    try {
      runViewer(file, screen, keyboard);
    } catch (const ProgramEnd& end) {
      outcome.end = end.kind;
    } catch (const RuntimeError& error) {
      outcome.errorCode = error.code();
    }
    return outcome;
  }
};

TEST(RunViewer, AnswersPictureArrowsAndAPlainKey) {
  const std::string bytes = testing::readWholeFile(testing::exampleListing("dipole.out"));
  const KeyPress left = extendedKey(scan::kLeft), right = extendedKey(scan::kRight),
                 up = extendedKey(scan::kUp);
  constexpr Projection kSide = Projection::Vertical, kTop = Projection::Horizontal;
  struct Row {
    const char* name;
    const char* kindAnswer;
    Projection projection;
    std::vector<KeyPress> keys;
    // The first drawing plus one for each key that redraws: in the first row left, left, up and
    // right redraw and q ends the view, which makes 5.
    int draws;
    float azimuth;  // of the last picture
  };
  // Left adds 5° and right takes 5° off, so the first row goes 0, 5, 10, 10, 5; right from 0 wraps
  // to 360. In the top view the arrow ends the view without another drawing, so the last picture
  // is still the one at 0.
  const Row rows[] = {
      {"vertical, turned and redrawn", "2", kSide, {left, left, up, right, plainKey('q')}, 5, 5},
      {"vertical, turned right from the start", "2", kSide, {right, plainKey(13)}, 2, 360},
      {"kind 0 is vertical", "0", kSide, {left, plainKey(' ')}, 2, 5},
      {"kind -7 is vertical", "-7", kSide, {plainKey('x')}, 1, 0},
      {"horizontal, an arrow ends it", "1", kTop, {left}, 1, 0},
      {"horizontal, a letter ends it", "1", kTop, {plainKey('a')}, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::ListingDirectory directory(bytes, "DIPOLE");
    ViewerRig rig;
    rig.terminal.type(std::string("dipole\r37\r") + row.kindAnswer + "\r");
    // The run blocks this thread until the view ends, so all the keys have to be queued before it
    // starts.
    for (const KeyPress& key : row.keys) rig.display.pressKey(key);

    const Outcome outcome = rig.run();
    // Checked before `end`, so that a run-time error is reported with its code and not just as a
    // missing end.
    ASSERT_EQ(outcome.errorCode, 0);
    ASSERT_TRUE(outcome.end.has_value());
    EXPECT_EQ(*outcome.end, EndKind::Normal);

    // Every key was taken, and each drawing was shown once, in a window named after the file.
    EXPECT_TRUE(rig.display.events.empty());
    EXPECT_EQ(rig.display.title, "radview \u2014 DIPOLE.OUT");
    EXPECT_EQ(rig.display.presentCount, row.draws);
    EXPECT_FALSE(rig.file.isOpen());
    ASSERT_TRUE(rig.display.shown.has_value());
    // The dialogue was told 37 values of Theta; the expected picture takes one less, 36.
    const Picture expected = testing::expectedPicture(bytes, row.projection, 36, row.azimuth);
    EXPECT_TRUE(*rig.display.shown == expected);
    if (!(*rig.display.shown == expected)) {
      testing::writePicturePng(*rig.display.shown, testing::failurePicturePath("viewer.png"));
    }
  }
}

TEST(RunViewer, FailuresToOpenAreRunTimeErrors) {
  struct Row {
    const char* name;
    const char* baseName;
    ErrorCode code;
  };
  const Row rows[] = {
      {"no such file", "nothere", ErrorCode::FileNotFound},
      {"a typed extension", "dipole.out", ErrorCode::BadFileName},
      {"more than 8 characters", "dipole123", ErrorCode::BadFileName},
      {"an empty name", "", ErrorCode::BadFileName},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Only DIPOLE exists here, and it is empty. The typed extension and the nine characters of
    // dipole123 must therefore be refused for the form of the name, with BadFileName and not
    // FileNotFound.
    testing::ListingDirectory directory("", "DIPOLE");
    ViewerRig rig;
    rig.terminal.type(std::string(row.baseName) + "\r37\r2\r");
    const Outcome outcome = rig.run();
    EXPECT_EQ(outcome.errorCode, static_cast<std::int16_t>(row.code));
    EXPECT_EQ(rig.display.openCount, 0);
  }
}

TEST(RunViewer, ListingWithoutTheTableEndsQuietly) {
  const std::string rows[] = {
      "1\r\n  NEC OUTPUT WITHOUT A PATTERN\r\n\r\n",
      // Heading and data, but no line that closes the table.
      "1\r\n - - - RADIATION PATTERNS - - -\r\n\r\nA\r\nB\r\nC\r\n  0.00  0.00  1 2 3 REST\r\n",
  };
  for (const std::string& bytes : rows) {
    testing::ListingDirectory directory(bytes, "NOTABLE");
    ViewerRig rig;
    rig.terminal.type("notable\r19\r2\r");
    // This key is a probe: it must still be in the queue after the run.
    rig.display.pressKey(plainKey('q'));
    const Outcome outcome = rig.run();
    ASSERT_TRUE(outcome.end.has_value());
    EXPECT_EQ(*outcome.end, EndKind::Normal);
    EXPECT_EQ(rig.display.openCount, 0);
    EXPECT_FALSE(rig.screen.inGraphicsMode());
    EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:notable");
    EXPECT_EQ(rig.textScreen.rowText(2), "Cantidad de valores de Theta computados:? 19");
    EXPECT_EQ(rig.textScreen.rowText(3), "Diagrama (1)-Horizontal (2)-Vertical:? 2");
    EXPECT_EQ(rig.display.events.size(), 1u);  // no key was waited for
  }
}

}  // namespace
}  // namespace radview
