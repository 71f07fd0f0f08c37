// The command line's window: its keys, the title, the status line, and the pictures it shows.
#include "viewer/command_line_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/keyboard.h"
#include "services/program_end.h"
#include "services/screen.h"
#include "services/status_line.h"
#include "services/text_file.h"
#include "services/text_screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_terminal.h"
#include "tests/viewer/listing_fixture.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/command_line_mode.h"
#include "viewer/command_line_picture.h"

namespace radview {
namespace {

// The cursor and paging keys reach the view as extended keys, with a scan code, while letters and
// the space are made with plainKey.
const KeyPress kLeft = extendedKey(scan::kLeft), kRight = extendedKey(scan::kRight),
               kUp = extendedKey(scan::kUp), kPageUp = extendedKey(scan::kPageUp),
               kPageDown = extendedKey(scan::kPageDown);

// Each row applies one key to a fresh view, then compares the returned flag and the three values a
// key can change. A key that ends the view returns false and leaves table, azimuth and cut angle
// as they were.
TEST(CommandLineKeys, EachKeyInEachView) {
  struct Row {
    const char* name;
    CommandLineView view;
    KeyPress key;
    bool redraws;
    std::size_t table;
    float azimuth;
    std::optional<float> cutAngle;
  };
  // Table index 1 of 3, so both page keys have room to move; the side view starts at azimuth 0.
  const CommandLineView side{1, 3, Projection::Vertical, 0, false, std::nullopt, 0};
  CommandLineView turned = side;
  // Left adds 5 degrees, and 357.5 + 5 = 362.5 has to come back as 2.5.
  turned.azimuth = 357.5f;
  CommandLineView top = side;
  top.projection = Projection::Horizontal;
  // A cut at 45 degrees with a step of 15: right gives 60, left gives 30, and the azimuth stays 0.
  const CommandLineView cut{1, 3, Projection::Vertical, 0, true, 45.0f, 15.0f};
  const Row rows[] = {
      {"left turns the side view", side, kLeft, true, 1, 5, std::nullopt},
      {"right from 0 gives 355", side, kRight, true, 1, 355, std::nullopt},
      {"left past 360 goes round", turned, kLeft, true, 1, 2.5f, std::nullopt},
      {"up redraws the side view", side, kUp, true, 1, 0, std::nullopt},
      {"page down steps the table", side, kPageDown, true, 2, 0, std::nullopt},
      {"page up steps back", side, kPageUp, true, 0, 0, std::nullopt},
      {"a letter ends", side, plainKey('q'), false, 1, 0, std::nullopt},
      {"page down in the view from above", top, kPageDown, true, 2, 0, std::nullopt},
      {"an arrow ends the view from above", top, kLeft, false, 1, 0, std::nullopt},
      {"right steps a cut on", cut, kRight, true, 1, 0, 60.0f},
      {"left steps a cut back", cut, kLeft, true, 1, 0, 30.0f},
      {"page up steps a cut's table", cut, kPageUp, true, 0, 0, 45.0f},
      {"up ends a cut", cut, kUp, false, 1, 0, 45.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The key changes the view in place, so each row works on a copy.
    CommandLineView view = row.view;
    EXPECT_EQ(applyCommandLineKey(view, row.key), row.redraws);
    EXPECT_EQ(view.table, row.table);
    EXPECT_EQ(view.azimuth, row.azimuth);
    EXPECT_EQ(view.cutAngle, row.cutAngle);
  }
  // The table stays at the first and the last.
  CommandLineView first = side;
  // The index is unsigned, so a step back from 0 without the stop would wrap to a huge table
  // number.
  first.table = 0;
  applyCommandLineKey(first, kPageUp);
  EXPECT_EQ(first.table, 0u);
  CommandLineView last = side;
  last.table = 2;
  applyCommandLineKey(last, kPageDown);
  EXPECT_EQ(last.table, 2u);
}

// The window of `radview LISTING` on the sweep, driven by keys typed into it.
struct WindowRig {
  // Members are built in the order they are declared, not in the order listed here: files, file,
  // console and line all exist before run takes them. Arguments that do not parse make std::get
  // throw.
  explicit WindowRig(std::vector<std::string_view> arguments)
      : files(testing::readWholeFile(testing::exampleListing("yagi5.out"))),
        line(std::get<CommandLine>(parseCommandLine(arguments))),
        run(line, file, console) {}

  // Keys must be queued on the display before this call. The view leaves only by throwing
  // ProgramEnd, so a plain return counts as a failure.
  void showUntilEnd() {
    ASSERT_FALSE(run.prepare().has_value()) << console.error;
    try {
      runCommandLineView(run, screen, keyboard, status);
      ADD_FAILURE() << "the view returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.kind, EndKind::Normal);
    }
  }

  testing::FakeFileSystem files;
  TextFile file{files};
  testing::FakeConsoleStreams console;
  CommandLine line;
  CommandLineRun run;
  // The longest status text expected below takes 89 columns, more than an 80-column terminal has.
  // The width is set while the member is initialised, before the keyboard and the status line are
  // built on the terminal.
  testing::FakeTerminal terminal = [] {
    testing::FakeTerminal wide;
    wide.width = 120;
    return wide;
  }();
  testing::FakeDisplay display;
  testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen{textScreen, display};
  Keyboard keyboard{textScreen, terminal, display, screen, clock};
  StatusLine status{terminal};
};

// Draws the picture a second way, with its own file, reader and canvas, to compare with what the
// window showed. The run must already be prepared, since its table list and picture settings are
// used; table counts from 0.
Picture expected(const CommandLineRun& run, std::size_t table, float azimuth) {
  testing::FakeFileSystem files(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  TextFile file(files);
  file.openPath("/WORK/LISTING.OUT");
  PatternTable reader(file);
  const std::vector<ListedTable> tables = listTables(file, reader);
  testing::ScreenFixture canvas;
  TablePicture picture = run.pictureOf(run.tables()[table]);
  // Points the picture at the table found through this function's own reader; the vector has to
  // outlive the drawing.
  picture.table = &tables[table];
  picture.azimuth = azimuth;
  drawTablePicture(canvas.screen, reader, picture);
  return canvas.screen.picture();
}

TEST(CommandLineWindow, PageDownShowsTheNextTableAndTheTitleAndStatusSayWhich) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  // Page down goes from table index 0 to 1, two lefts turn the azimuth from 0 to 10, and q ends
  // the view.
  for (const KeyPress& key : {kPageDown, kLeft, kLeft, plainKey('q')}) rig.display.pressKey(key);
  rig.showUntilEnd();
  EXPECT_TRUE(rig.display.events.empty());
  // One picture at the start and one for each of the three keys that redraw; q adds none.
  EXPECT_EQ(rig.display.presentCount, 4);
  ASSERT_TRUE(rig.display.shown);
  // Index 1 here is the table that the title and the status line call 2/3.
  EXPECT_TRUE(*rig.display.shown == expected(rig.run, 1, 10));
  EXPECT_EQ(rig.display.title, "radview \u2014 LISTING.OUT \u2014 2/3, 14.100 MHz");
  EXPECT_EQ(rig.status.text(),
            "LISTING.OUT  table 2/3  14.100 MHz  azimuth 10  \u2190/\u2192 turn  PgUp/PgDn table  "
            "other keys end");
  EXPECT_EQ(rig.console.error, "");
}

TEST(CommandLineWindow, ACutStepsItsAngleAndKeepsItAcrossTables) {
  WindowRig rig({"--cut", "azimuth", "/WORK/LISTING.OUT"});
  // The angle changes before the table does, so the status read at the end shows whether the new
  // table kept it.
  for (const KeyPress& key : {kLeft, kPageDown, plainKey(' ')}) rig.display.pressKey(key);
  rig.showUntilEnd();
  // The first picture, the step and the table change; the space ends the view without drawing.
  EXPECT_EQ(rig.display.presentCount, 3);
  EXPECT_NE(rig.status.text().find("table 2/3"), std::string::npos) << rig.status.text();
  // The peak's row is theta 90; one step back is theta 80.
  EXPECT_NE(rig.status.text().find("cut at 80"), std::string::npos) << rig.status.text();
}

}  // namespace
}  // namespace radview
