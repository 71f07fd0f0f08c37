// The command line's window: its keys, the title, the status line, and the pictures it shows.
#include "cli/view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/picture.h"
#include "cli/run.h"
#include "cli/view_actions.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "console/terminal_picture_display.h"
#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/indexed_png.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/picture_png.h"
#include "tests/support/screen_fixture.h"

namespace radview {
namespace {

// These keys have no character of their own, so they are built from scan codes; the letters in the
// tests come from plainKey.
const KeyPress kLeft = extendedKey(scan::kLeft), kRight = extendedKey(scan::kRight),
               kUp = extendedKey(scan::kUp), kPageUp = extendedKey(scan::kPageUp),
               kPageDown = extendedKey(scan::kPageDown);

// A table of single key presses, each applied to a fresh copy of a view. It checks what the key
// changed and also that the other values stayed as they were, for a key that ends the view too.
TEST(CommandLineKeys, EachKeyInEachView) {
  struct Row {
    const char* name;
    CommandLineView view;
    KeyPress key;
    // The value applyCommandLineKey returns: true to draw and go on, false to end the view.
    bool redraws;
    std::size_t table;
    // Compared exactly. The angles here are multiples of 0.5, which a float holds without
    // rounding.
    float azimuth;
    std::optional<float> cutAngle;
  };
  // Initialised by position, so a field added to CommandLineView anywhere but at the end shifts
  // the values after it. The view stands on the middle of three tables, which leaves room to page
  // both ways.
  const CommandLineView side{
      1,     3,     Projection::Vertical, 0, false, std::nullopt, 0, false, 90, 5,
      false, false, std::nullopt};
  CommandLineView turned = side;
  // Close enough to a full turn for one step of 5 to pass it: 357.5 + 5 - 360 = 2.5.
  turned.azimuth = 357.5f;
  CommandLineView top = side;
  top.projection = Projection::Horizontal;
  // A cut at 45 degrees with a step of 15, so the arrows lead to 60 and 30.
  const CommandLineView cut{1,     3,     Projection::Vertical, 0, true, 45.0f, 15.0f, false, 90, 5,
                            false, false, std::nullopt};
  CommandLineView steppedCut = cut;
  // The same cut with its angle marked as chosen by the arrows. This flag alone decides whether
  // paging keeps 45 or clears the angle.
  steppedCut.cutStepped = true;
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
      // Another table starts from its own default, unless the arrows chose the angle.
      {"page up steps a cut's table", cut, kPageUp, true, 0, 0, std::nullopt},
      {"page up keeps a stepped cut", steppedCut, kPageUp, true, 0, 0, 45.0f},
      {"up ends a cut", cut, kUp, false, 1, 0, 45.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The key changes the view in place, so the row's own view is left as it was.
    CommandLineView view = row.view;
    EXPECT_EQ(applyCommandLineKey(view, row.key), row.redraws);
    EXPECT_EQ(view.table, row.table);
    EXPECT_EQ(view.azimuth, row.azimuth);
    EXPECT_EQ(view.cutAngle, row.cutAngle);
  }
  // The table stays at the first and the last.
  CommandLineView first = side;
  // Tables count from 0 here. The index is unsigned, so a step back from the first would wrap to a
  // huge number if it were not held.
  first.table = 0;
  applyCommandLineKey(first, kPageUp);
  EXPECT_EQ(first.table, 0u);
  CommandLineView last = side;
  // Index 2 is the last of the three tables.
  last.table = 2;
  applyCommandLineKey(last, kPageDown);
  EXPECT_EQ(last.table, 2u);
}

// Ctrl-C and Ctrl-Z do in every view what they do in a terminal's own mode, and change nothing
// of the view.
TEST(CommandLineKeys, CtrlCInterruptsAndCtrlZSuspendsInEveryView) {
  // The three views differ in which keys they take, but must agree on these two. Both functions
  // are asked: stepOfKey tells the two keys apart, while applyCommandLineKey gives just the answer
  // whether the view goes on.
  CommandLineView side;
  side.tables = 3;
  CommandLineView top = side;
  top.projection = Projection::Horizontal;
  CommandLineView cut = side;
  cut.cut = true;
  cut.cutAngle = 45;
  cut.cutStep = 15;
  const struct {
    const char* name;
    CommandLineView view;
  } views[] = {{"side", side}, {"from above", top}, {"cut", cut}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    CommandLineView view = v.view;
    // The same view object takes both keys in turn, so a change made by the first would still show
    // in the comparisons below.
    EXPECT_EQ(stepOfKey(view, plainKey(ascii::ctrl('C'))), ViewStep::Interrupt);
    EXPECT_EQ(stepOfKey(view, plainKey(ascii::ctrl('Z'))), ViewStep::Suspend);
    EXPECT_EQ(view.azimuth, v.view.azimuth);
    EXPECT_EQ(view.theta, v.view.theta);
    EXPECT_EQ(view.cutAngle, v.view.cutAngle);
    // An interrupt ends the view, so it counts as false; a suspension does not, since the view is
    // drawn again once the program goes on.
    EXPECT_FALSE(applyCommandLineKey(view, plainKey(ascii::ctrl('C'))));
    EXPECT_TRUE(applyCommandLineKey(view, plainKey(ascii::ctrl('Z'))));
  }
}

// The window of `radview LISTING` on the sweep, driven by keys typed into it.
struct WindowRig {
  // The initialisers run in the order in which the members are declared: the listing's bytes, the
  // file on them, the console and the parsed line must exist before run, which is built from them.
  // std::get throws if the arguments do not parse to a command line, so the rig takes valid ones
  // only.
  explicit WindowRig(
      std::vector<std::string_view> arguments,
      std::string bytes = testing::readWholeFile(testing::exampleListing("yagi5.out")))
      : files(std::move(bytes)),
        line(std::get<CommandLine>(parseCommandLine(arguments))),
        run(line, file, console) {}

  // Prepares the listing and runs the view to its end. The keys must be queued before the call,
  // with one among them that ends the view. A failed ASSERT returns from this function alone; the
  // test that called it goes on to its own checks.
  void showUntilEnd(EndKind expected = EndKind::Normal) {
    ASSERT_TRUE(run.prepare()) << console.error;
    EXPECT_EQ(runCommandLineView(run, screen, keyboard, status, outputs), expected);
  }

  testing::FakeFileSystem files;
  TextFile file{files};
  testing::FakeConsoleStreams console;
  CommandLine line;
  CommandLineRun run;
  // Wide enough to keep the longest status line whole: a failed save followed by the usual text
  // takes more than 120 columns, and would not fit in 80.
  testing::FakeTerminal terminal = [] {
    testing::FakeTerminal wide;
    wide.width = 160;
    return wide;
  }();
  testing::FakeDisplay display;
  testing::FakeClock clock;
  TextScreen textScreen;
  // Keep this order of members: the screen is built on the text screen and the display, and the
  // keyboard below calls back into the screen.
  Screen screen{textScreen, display};
  // The two callbacks let the keyboard have the picture shown while it waits for a key, and shown
  // again after a stop. They capture this rig by reference, so a rig must stay where it was made
  // and not be copied or moved.
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  StatusLine status{terminal};
  testing::FakeOutputFiles outputs;
};

// Draws the picture that the window should show, from a second reading of the listing on a canvas
// of its own. The run gives just the options and the number of thetas, so a mistake in how the
// view keeps its table or azimuth shows as a difference. The table counts from 0.
Picture expected(const CommandLineRun& run, std::size_t table, float azimuth) {
  testing::FakeFileSystem files(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  TextFile file(files);
  file.openPath("/WORK/LISTING.OUT");
  PatternTable reader(file);
  const std::vector<ListedTable> tables = listTables(file, reader);
  testing::ScreenFixture canvas;
  const PatternGrid grid = gridOf(reader, tables[table], run.thetaCountOf(tables[table]));
  TablePicture picture = run.pictureOf(run.tables()[table], grid);
  // The picture holds a pointer into the local vector, which must therefore live until
  // drawTablePicture has returned.
  picture.table = &tables[table];
  picture.azimuth = azimuth;
  drawTablePicture(canvas.screen, grid, picture);
  // Returned by value, since the canvas goes away with this function.
  return canvas.screen.picture();
}

TEST(CommandLineWindow, PageDownShowsTheNextTableAndTheTitleAndStatusSayWhich) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  // One page and two turns of 5 degrees: table index 1, written as 2/3, at azimuth 10.
  for (const KeyPress& key : {kPageDown, kLeft, kLeft, plainKey('q')}) rig.display.pressKey(key);
  rig.showUntilEnd();
  EXPECT_TRUE(rig.display.events.empty());
  // The first picture and one for each of the three keys that redraw; q ends the view without
  // drawing.
  EXPECT_EQ(rig.display.presentCount, 4);
  ASSERT_TRUE(rig.display.shown);
  EXPECT_TRUE(*rig.display.shown == expected(rig.run, 1, 10));
  EXPECT_EQ(rig.display.title, "radview \u2014 LISTING.OUT \u2014 2/3, 14.100 MHz");
  EXPECT_EQ(rig.status.text(),
            "LISTING.OUT  table 2/3  14.100 MHz  azimuth 10.0  theta 90.0  ? keys");
  EXPECT_EQ(rig.console.error, "");
}

// Ctrl-C typed in the window or on the terminal ends the view as the interrupt, for the
// command line to end by SIGINT.
TEST(CommandLineWindow, CtrlCEndsAsTheInterrupt) {
  // The same key comes in by two ways: as the byte 3 on the terminal's input and as a key event of
  // the window.
  for (bool onTerminal : {false, true}) {
    SCOPED_TRACE(onTerminal ? "terminal" : "window");
    WindowRig rig({"/WORK/LISTING.OUT"});
    if (onTerminal) {
      rig.terminal.type("\x03");
    } else {
      rig.display.pressKey(plainKey(ascii::ctrl('C')));
    }
    rig.showUntilEnd(EndKind::Interrupt);
    // The first picture alone: the interrupt draws nothing more.
    EXPECT_EQ(rig.display.presentCount, 1);
  }
}

// The window's close button ends the view as a plain key does; what comes after it is not taken.
TEST(CommandLineWindow, TheCloseButtonEndsTheView) {
  // Drives the view with a turn, the close event and a second turn that must stay in the queue.
  WindowRig rig({"/WORK/LISTING.OUT"});
  rig.display.pressKey(kLeft);
  rig.display.events.push_back({WindowEvent::Kind::Close, {}});
  rig.display.pressKey(kLeft);
  rig.showUntilEnd(EndKind::Normal);
  // The first picture and the turn before the close event.
  EXPECT_EQ(rig.display.presentCount, 2);
  // The second turn is still waiting: the loop returned at the close event and did not drain the
  // queue.
  EXPECT_EQ(rig.display.events.size(), 1u);
}

// Ctrl-Z stops the program; once it is continued, the picture and the status line are shown
// again, the line again erased by a later signal's end.
TEST(CommandLineWindow, CtrlZStopsAndTheViewIsShownAgainOnceContinued) {
  // The fake terminal cannot really stop the process, so the callback stands for the stop and the
  // return: it restores the terminal and reports that the program was continued.
  WindowRig rig({"/WORK/LISTING.OUT"});
  rig.terminal.onSuspend = [&] {
    rig.terminal.restore();
    rig.terminal.resumed = true;
  };
  rig.display.pressKey(plainKey(ascii::ctrl('Z')));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  EXPECT_EQ(rig.terminal.suspends, 1);
  EXPECT_EQ(rig.display.showAgainCount, 1);
  // One drawing before the stop and one after it; q adds none.
  EXPECT_EQ(rig.display.presentCount, 2);
  const std::string& screen = rig.terminal.screenOutput;
  // The output as long as it was at the restore. The search starts there, because the first status
  // line also holds "? keys" and would be found from the start.
  const std::size_t stopped = rig.terminal.screenAtRestore.size();
  EXPECT_NE(screen.find("? keys", stopped), std::string::npos) << "status line again";
  // A carriage return and the sequence that erases to the end of the line: what the terminal still
  // has to undo while the status line is shown.
  EXPECT_EQ(rig.terminal.cleanup, "\r\x1b[K");
}

// A table without records has no picture: the page keys pass over it, or stay.
TEST(CommandLineWindow, PageUpAndPageDownPassOverATableWithoutRecords) {
  std::string bytes = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  // The records of the second table, lines 1161 to 1863, taken out.
  std::size_t from = 0;
  for (int line = 1; line < 1161; ++line) from = bytes.find('\n', from) + 1;
  std::size_t to = from;
  // The 703 lines from 1161 to 1863 are the 19 x 37 records. The table's headings stay, so it is
  // still counted and the title still says 3 tables.
  for (int line = 1161; line <= 1863; ++line) to = bytes.find('\n', to) + 1;
  bytes.erase(from, to - from);
  struct Row {
    std::vector<std::string_view> arguments;
    std::vector<KeyPress> keys;
    const char* shown;  // in the title
  };
  // Paging down from the first table lands on the third and paging back on the first. In the last
  // two rows the view opens on table 3, from which it can go back but not on.
  const Row rows[] = {
      {{"/WORK/LISTING.OUT"}, {kPageDown}, "3/3, 14.200 MHz"},
      {{"/WORK/LISTING.OUT"}, {kPageDown, kPageUp}, "1/3, 14.000 MHz"},
      {{"-n", "3", "/WORK/LISTING.OUT"}, {kPageUp}, "1/3, 14.000 MHz"},
      {{"-n", "3", "/WORK/LISTING.OUT"}, {kPageDown}, "3/3, 14.200 MHz"},
  };
  for (const Row& row : rows) {
    WindowRig rig(row.arguments, bytes);
    for (const KeyPress& key : row.keys) rig.display.pressKey(key);
    rig.display.pressKey(plainKey('q'));
    rig.showUntilEnd();
    EXPECT_EQ(rig.display.title, std::string("radview \u2014 LISTING.OUT \u2014 ") + row.shown);
    // One picture at the start and one for each page key, also in the last row, where the view
    // stays on its table and draws it again.
    EXPECT_EQ(rig.display.presentCount, static_cast<int>(row.keys.size()) + 1);
  }
  // Passing over is for the page keys only. An empty table asked for by number is an error, found
  // by prepare before a window is opened.
  WindowRig empty({"-n", "2", "/WORK/LISTING.OUT"}, bytes);
  const Result<> prepared = empty.run.prepare();
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().message, "/WORK/LISTING.OUT: table 2 has no records");
  EXPECT_EQ(prepared.error().status, 1);
}

// The status line names the keys that work in the view shown, the page keys only with several
// tables.
TEST(CommandLineWindow, TheStatusLineNamesTheKeysOfTheViewShown) {
  // The generated listing has one table and no frequency, so both parts drop out of its status
  // line. The sweep has three tables and shows them.
  const std::string one = testing::makeListing(testing::ListingShape::fullSphere(10));
  const std::string sweep = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  struct Row {
    std::vector<std::string_view> arguments;
    // A pointer, so that the rows share the two listings and do not each hold a copy.
    const std::string* bytes;
    const char* status;
    // The status line after '?', where the keys' words take the place of the usual text. They
    // follow the view: m and d appear for the side view alone, and a cut names its step and not w.
    const char* keys;  // after ?
  };
  const Row rows[] = {
      {{"--horizontal", "/WORK/LISTING.OUT"},
       &sweep,
       "LISTING.OUT  table 1/3  14.000 MHz  from above  ? keys",
       "w antenna  s save  PgUp/PgDn table  other keys end"},
      {{"--horizontal", "/WORK/LISTING.OUT"},
       &one,
       "LISTING.OUT  from above  ? keys",
       "w antenna  s save  other keys end"},
      {{"--cut", "elevation=90", "/WORK/LISTING.OUT"},
       &one,
       "LISTING.OUT  cut at 90.0  ? keys",
       "\u2190/\u2192 step  s save  other keys end"},
      {{"/WORK/LISTING.OUT"},
       &one,
       "LISTING.OUT  azimuth 0.0  theta 90.0  ? keys",
       "\u2190\u2192\u2191\u2193 turn  m mesh  d depth  w antenna  s save  other keys end"},
      {{"/WORK/LISTING.OUT"},
       &sweep,
       "LISTING.OUT  table 1/3  14.000 MHz  azimuth 0.0  theta 90.0  ? keys",
       "\u2190\u2192\u2191\u2193 turn  m mesh  d depth  w antenna  s save  PgUp/PgDn table  "
       "other keys end"},
      {{"--lang", "es", "/WORK/LISTING.OUT"},
       &sweep,
       "LISTING.OUT  tabla 1/3  14.000 MHz  azimut 0.0  theta 90.0  ? teclas",
       "\u2190\u2192\u2191\u2193 giro  m malla  d relieve  w antena  s guarda  RePág/AvPág tabla  "
       "otra: fin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    WindowRig rig(row.arguments, *row.bytes);
    rig.display.pressKey(plainKey('q'));
    rig.showUntilEnd();
    EXPECT_EQ(rig.status.text(), row.status);
    // A second rig for the same row: status.text() gives just the latest line, so the usual text
    // and the keys are read from separate runs.
    WindowRig asked(row.arguments, *row.bytes);
    asked.display.pressKey(plainKey('?'));
    asked.display.pressKey(plainKey('q'));
    asked.showUntilEnd();
    EXPECT_EQ(asked.status.text(), row.keys);
  }
}

// The keys' words fit an 80-column terminal in every view and language, paging included: the
// status line shows them whole there. Every key of the view that has words says them.
TEST(CommandLineWindow, TheKeysFitEightyColumns) {
  for (const Language language : {Language::English, Language::Spanish}) {
    for (const PictureView view : {PictureView::Side, PictureView::Above, PictureView::Cut,
                                   PictureView::Chart, PictureView::Antenna}) {
      // Asked with paging, the longest form, since it adds the page keys to the view's own.
      const std::string text = keysText(view, true, language);
      testing::FakeTerminal terminal;
      terminal.width = 80;
      StatusLine status{terminal};
      status.show(text);
      // The status line gives back what it shows, so equality means that nothing was cut off at 80
      // columns.
      EXPECT_EQ(status.text(), text);
      for (const ViewActionSpec& spec : viewActionTable()) {
        // Actions without a key, of other views, or without words have nothing to look for. For
        // the rest, an action added to the table but left out of keysText fails here.
        if (spec.key && spec.views.has(view) && !spec.status.english.empty()) {
          EXPECT_NE(text.find(spec.status.in(language)), std::string::npos) << text;
        }
      }
    }
  }
  // The antenna's key among them, in the spherical views.
  for (const PictureView view : {PictureView::Side, PictureView::Above}) {
    // Checked by its literal words as well, because the loop above would skip the action without a
    // failure if it lost its key, its views or its words.
    EXPECT_NE(keysText(view, true, Language::English).find("w antenna"), std::string::npos);
    EXPECT_NE(keysText(view, true, Language::Spanish).find("w antena"), std::string::npos);
  }
}

TEST(CommandLineWindow, ACutStepsItsAngleAndKeepsItAcrossTables) {
  WindowRig rig({"--cut", "azimuth", "/WORK/LISTING.OUT"});
  // The arrow chooses the angle before the table changes; that is why it is kept. The space is one
  // of the keys that end a cut.
  for (const KeyPress& key : {kLeft, kPageDown, plainKey(' ')}) rig.display.pressKey(key);
  rig.showUntilEnd();
  // The first picture, the step and the new table.
  EXPECT_EQ(rig.display.presentCount, 3);
  EXPECT_NE(rig.status.text().find("table 2/3"), std::string::npos) << rig.status.text();
  // The peak's row is theta 90; one step back is theta 80.
  EXPECT_NE(rig.status.text().find("cut at 80.0"), std::string::npos) << rig.status.text();
}

// Tables of one cut each, an azimuth cut and then an elevation cut: the first's theta is no phi
// of the second, which is drawn at its own default, stepped or not.
TEST(CommandLineWindow, ATableOfAnotherKindOfCutStartsFromItsOwnDefault) {
  // One theta of 80 with the whole circle of phi makes an azimuth cut; below, one phi of 30 with
  // the full range of theta makes an elevation cut. Put one after the other, the two texts are
  // read as one listing of two tables.
  testing::ListingShape ring = testing::ListingShape::fullSphere(10);
  ring.thetaFirst = 80;
  ring.thetaCount = 1;
  testing::ListingShape plane = testing::ListingShape::fullSphere(10);
  plane.phiFirst = 30;
  plane.phiCount = 1;
  const std::string bytes = testing::makeListing(ring) + testing::makeListing(plane);
  // For tables of the same kind a stepped angle is kept, so the stepped case is the one that could
  // carry a phi or theta over by mistake.
  for (const bool stepped : {false, true}) {
    SCOPED_TRACE(stepped ? "stepped" : "not stepped");
    // No --cut is given: a table that holds a single cut is shown as that cut by itself.
    WindowRig rig({"/WORK/LISTING.OUT"}, bytes);
    if (stepped) rig.display.pressKey(kRight);
    for (const KeyPress& key : {kPageDown, plainKey(' ')}) rig.display.pressKey(key);
    rig.showUntilEnd();
    ASSERT_EQ(rig.run.tables().size(), 2u);
    testing::FakeFileSystem files(bytes);
    TextFile file(files);
    file.openPath("/WORK/LISTING.OUT");
    PatternTable reader(file);
    const std::vector<ListedTable> tables = listTables(file, reader);
    testing::ScreenFixture canvas;
    const PatternGrid grid = gridOf(reader, tables[1], rig.run.thetaCountOf(tables[1]));
    // No angle is set in this picture, so it is drawn at the second table's own default.
    TablePicture picture = rig.run.pictureOf(rig.run.tables()[1], grid);
    picture.table = &tables[1];
    drawTablePicture(canvas.screen, grid, picture);
    ASSERT_TRUE(rig.display.shown);
    EXPECT_TRUE(*rig.display.shown == canvas.screen.picture());
    // 30 is the one phi that the second table has.
    EXPECT_NE(rig.status.text().find("cut at 30.0"), std::string::npos) << rig.status.text();
  }
}

// --- The side view turned freely --------------------------------------------------------------

const KeyPress kDown = extendedKey(scan::kDown), kHome = extendedKey(scan::kHome);

// The view as it opens on the first of three tables: azimuth 0, theta 90, a step of 5 degrees, and
// neither mesh nor depth. The rows below state changes from these defaults.
CommandLineView sideView() {
  CommandLineView view;
  view.tables = 3;
  return view;
}

// Tests stepOfKey, which tells apart the kinds of step that applyCommandLineKey folds into true or
// false. Each row starts from its own view and gives the whole state expected after one key.
TEST(CommandLineKeys, TheSideViewTiltsTurnsByItsStepAndSwitchesMeshAndDepth) {
  struct Row {
    const char* name;
    CommandLineView view;
    KeyPress key;
    ViewStep step;
    float azimuth, theta;
    // Defaulted, so that just the rows where one of them is on need to name it.
    bool mesh = false, depth = false;
  };
  // The two ends of theta. A key that pushes past them still asks for a redraw, but the angle
  // stays at 0 or 180.
  CommandLineView top = sideView();
  top.theta = 0;
  CommandLineView bottom = sideView();
  bottom.theta = 180;
  // With a step of 15, Left must give 15 and Right 345; a fixed turn of 5 would show here.
  CommandLineView fine = sideView();
  fine.azimuthStep = 15;
  CommandLineView away = sideView();
  away.azimuth = 35;
  away.theta = 60;
  // The mesh is on here so that Home can be seen to reset the two angles and leave the drawing's
  // switches alone.
  away.mesh = true;
  CommandLineView above = sideView();
  above.projection = Projection::Horizontal;
  CommandLineView cut = sideView();
  cut.cut = true;
  const Row rows[] = {
      {"up moves the viewpoint up", sideView(), kUp, ViewStep::Redraw, 0, 85},
      {"down moves it down", sideView(), kDown, ViewStep::Redraw, 0, 95},
      {"up stops at the view from above", top, kUp, ViewStep::Redraw, 0, 0},
      {"down stops at the view from below", bottom, kDown, ViewStep::Redraw, 0, 180},
      {"left turns by the step", fine, kLeft, ViewStep::Redraw, 15, 90},
      {"right turns back by the step", fine, kRight, ViewStep::Redraw, 345, 90},
      {"home goes back to the horizon at 0", away, kHome, ViewStep::Redraw, 0, 90, true},
      {"m switches the parallels off", away, plainKey('m'), ViewStep::Redraw, 35, 60},
      {"m switches them on", sideView(), plainKey('m'), ViewStep::Redraw, 0, 90, true},
      {"d switches the depth cue", sideView(), plainKey('d'), ViewStep::Redraw, 0, 90, false, true},
      {"s saves", away, plainKey('s'), ViewStep::Snapshot, 35, 60, true},
      {"S is another key: it ends", sideView(), plainKey('S'), ViewStep::End, 0, 90},
      {"s saves the view from above", above, plainKey('s'), ViewStep::Snapshot, 0, 90},
      {"m ends the view from above", above, plainKey('m'), ViewStep::End, 0, 90},
      {"up still ends the view from above", above, kUp, ViewStep::End, 0, 90},
      {"s saves a cut", cut, plainKey('s'), ViewStep::Snapshot, 0, 90},
      {"? shows the keys", sideView(), plainKey('?'), ViewStep::Keys, 0, 90},
      {"? shows a cut's keys", cut, plainKey('?'), ViewStep::Keys, 0, 90},
      {"d ends a cut", cut, plainKey('d'), ViewStep::End, 0, 90},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The key works on a copy, since stepOfKey writes the new state into the view it is given.
    CommandLineView view = row.view;
    EXPECT_EQ(stepOfKey(view, row.key), row.step);
    EXPECT_EQ(view.azimuth, row.azimuth);
    EXPECT_EQ(view.theta, row.theta);
    EXPECT_EQ(view.mesh, row.mesh);
    EXPECT_EQ(view.depth, row.depth);
  }
}

PointerEvent press(int x, int y) {
  return {PointerEvent::Action::Press, x, y, 0};
}
PointerEvent drag(int x, int y) {
  return {PointerEvent::Action::Drag, x, y, 0};
}
PointerEvent release(int x, int y) {
  return {PointerEvent::Action::Release, x, y, 0};
}
// Up or down by whole notches; the place does not matter to the tests, so it is left at 0, 0.
PointerEvent wheel(int notches) {
  return {PointerEvent::Action::Wheel, 0, 0, notches};
}

// Half a degree a pixel, with the azimuth falling as the pointer goes right and theta falling as
// it goes down. A move of 10 pixels right turns 0 into 355, and the next, 20 left, gives 355 + 10
// - 360 = 5. The wheel picks the azimuth step from 1, 5 and 15 and holds at the ends.
TEST(CommandLinePointer, ADragTurnsHalfADegreeAPixelAndTheWheelSetsTheStep) {
  struct Step {
    PointerEvent pointer;
    ViewStep step;
    float azimuth, theta, azimuthStep;
  };
  // One transcript, each step from the state the one before left.
  const Step steps[] = {
      {press(300, 200), ViewStep::Stay, 0, 90, 5},
      {drag(300, 200), ViewStep::Stay, 0, 90, 5},      // no motion
      {drag(310, 200), ViewStep::Redraw, 355, 90, 5},  // rightwards: the azimuth falls
      {drag(290, 200), ViewStep::Redraw, 5, 90, 5},    // back past where it started
      {drag(290, 220), ViewStep::Redraw, 5, 80, 5},    // downwards: from higher up
      {drag(291, 219), ViewStep::Redraw, 4.5f, 80.5f, 5},
      {drag(291, 0), ViewStep::Redraw, 4.5f, 180, 5},  // upwards: from lower down, to 180
      {drag(291, 600), ViewStep::Redraw, 4.5f, 0, 5},  // and no further than 0
      {release(293, 600), ViewStep::Redraw, 3.5f, 0, 5},
      // After the release, motion without the button is not seen; a new press starts afresh.
      {press(0, 0), ViewStep::Stay, 3.5f, 0, 5},
      {release(0, -2), ViewStep::Redraw, 3.5f, 1, 5},
      {wheel(1), ViewStep::Stay, 3.5f, 1, 15},
      {wheel(1), ViewStep::Stay, 3.5f, 1, 15},  // the largest stays
      {wheel(-1), ViewStep::Stay, 3.5f, 1, 5},
      {wheel(-3), ViewStep::Stay, 3.5f, 1, 1},
      {wheel(2), ViewStep::Stay, 3.5f, 1, 15},
  };
  // One view serves all the steps, so the order of the rows matters: each takes the pointer's last
  // place and the angles from the row before it.
  CommandLineView view = sideView();
  int k = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << k++);
    // The release counts as motion too: two pixels right in the row that lets go take the azimuth
    // from 4.5 to 3.5.
    EXPECT_EQ(stepOfPointer(view, step.pointer), step.step);
    EXPECT_EQ(view.azimuth, step.azimuth);
    EXPECT_EQ(view.theta, step.theta);
    // The wheel changes this value but answers Stay, since the picture does not depend on the step
    // until an arrow is pressed.
    EXPECT_EQ(view.azimuthStep, step.azimuthStep);
  }
  // A drag that comes without its press (the button went down outside) starts where it is.
  CommandLineView fresh = sideView();
  // The first drag only sets the place to measure from. Measured from 0, 0 it would make the
  // picture jump by 25 degrees.
  EXPECT_EQ(stepOfPointer(fresh, drag(50, 50)), ViewStep::Stay);
  EXPECT_EQ(stepOfPointer(fresh, drag(52, 50)), ViewStep::Redraw);
  // Two pixels right are one degree: 0 - 1 wraps to 359.
  EXPECT_EQ(fresh.azimuth, 359);
  // The view from above and a cut take no mouse.
  for (const bool isCut : {false, true}) {
    CommandLineView other = sideView();
    other.cut = isCut;
    if (!isCut) other.projection = Projection::Horizontal;
    EXPECT_EQ(stepOfPointer(other, press(0, 0)), ViewStep::Stay);
    EXPECT_EQ(stepOfPointer(other, drag(40, 40)), ViewStep::Stay);
    EXPECT_EQ(stepOfPointer(other, wheel(1)), ViewStep::Stay);
    // The drag would have turned a side view by 20 degrees in both directions, so unchanged angles
    // show that it was ignored.
    EXPECT_EQ(other.azimuth, 0);
    EXPECT_EQ(other.theta, 90);
    EXPECT_EQ(other.azimuthStep, 5);
  }
}

// The name is the listing's file name without its directory and last extension, then -t and the
// table if there are several, the angles in whole degrees, and the copy's number if it is not 0.
// Halves round away from zero: 2.5 gives 3 and -30.5 gives -31. An azimuth of 359.5 rounds to 360
// and is written as 0.
TEST(SnapshotName, TheListingsNameTheTableAndTheWholeDegrees) {
  using Kind = CutRequest::Kind;
  struct Row {
    const char* listing;
    std::size_t table, tables;
    float azimuth, theta;
    Projection projection;
    // Empty for the two views of the whole pattern; otherwise it chooses az or el and the cut's
    // angle takes the place of azimuth and theta.
    std::optional<Kind> cut;
    std::optional<float> cutAngle;
    // Copy 0 is the plain name without a number.
    int copy;
    const char* name;
  };
  // A short name for the side view. The view from above is named 0-0 whatever angles the view
  // holds, as its rows show with 35 and 60.
  constexpr auto kSide = Projection::Vertical;
  const Row rows[] = {
      {"yagi5.out", 0, 1, 35, 60, kSide, {}, {}, 0, "yagi5-35-60.png"},
      {"/home/ana/sweeps/yagi5.out", 0, 1, 0, 90, kSide, {}, {}, 0, "yagi5-0-90.png"},
      {"a.b.out", 0, 1, 2.5f, 87.5f, kSide, {}, {}, 0, "a.b-3-88.png"},
      {"noext", 0, 1, 359.4f, 180, kSide, {}, {}, 0, "noext-359-180.png"},
      {"round", 0, 1, 359.5f, 0.4f, kSide, {}, {}, 0, "round-0-0.png"},
      {".out", 0, 1, 10, 90, kSide, {}, {}, 0, ".out-10-90.png"},
      {"dir.d/plain", 0, 1, 10, 90, kSide, {}, {}, 0, "plain-10-90.png"},
      {"yagi5.out", 0, 1, 35, 60, Projection::Horizontal, {}, {}, 0, "yagi5-0-0.png"},
      // Each table of a sweep has names of its own.
      {"yagi5.out", 0, 3, 0, 90, kSide, {}, {}, 0, "yagi5-t1-0-90.png"},
      {"yagi5.out", 1, 3, 0, 90, kSide, {}, {}, 0, "yagi5-t2-0-90.png"},
      {"yagi5.out", 11, 12, 35, 60, Projection::Horizontal, {}, {}, 0, "yagi5-t12-0-0.png"},
      // The names tried when the first is taken.
      {"yagi5.out", 0, 1, 0, 90, kSide, {}, {}, 1, "yagi5-0-90-1.png"},
      {"yagi5.out", 2, 3, 0, 90, kSide, {}, {}, 27, "yagi5-t3-0-90-27.png"},
      // Cuts: the kind and the angle.
      {"yagi5.out", 0, 1, 0, 90, kSide, Kind::Azimuth, 87.5f, 0, "yagi5-az-88.png"},
      {"yagi5.out", 1, 3, 0, 90, kSide, Kind::Elevation, 0, 2, "yagi5-t2-el-0-2.png"},
      {"yagi5.out", 0, 1, 0, 90, kSide, Kind::Azimuth, -30.5f, 0, "yagi5-az--31.png"},
  };
  for (const Row& row : rows) {
    CommandLineView view = sideView();
    // Zero-based in the view and one-based in the name: table 1 of 3 is written as t2.
    view.table = row.table;
    view.tables = row.tables;
    view.azimuth = row.azimuth;
    view.theta = row.theta;
    view.projection = row.projection;
    // The view's own flag must agree with the kind passed beside it, so both come from the same
    // optional.
    view.cut = row.cut.has_value();
    view.cutAngle = row.cutAngle;
    EXPECT_EQ(snapshotName(row.listing, view, row.cut, row.copy), row.name) << row.name;
  }
}

// The picture of the first table of yagi5 as the window draws it from this view.
Picture expectedView(const CommandLineRun& run, float azimuth, float theta, bool mesh = false,
                     bool depth = false) {
  testing::FakeFileSystem files(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  TextFile file(files);
  file.openPath("/WORK/LISTING.OUT");
  PatternTable reader(file);
  const std::vector<ListedTable> tables = listTables(file, reader);
  testing::ScreenFixture canvas;
  const PatternGrid grid = gridOf(reader, tables[0], run.thetaCountOf(tables[0]));
  // The picture starts with what the run's options ask for; the view's table, angles and switches
  // are then set over it, as the keys and the mouse do in the window.
  TablePicture picture = run.pictureOf(run.tables()[0], grid);
  picture.table = &tables[0];
  picture.azimuth = azimuth;
  picture.theta = theta;
  picture.mesh = mesh;
  picture.depth = depth;
  drawTablePicture(canvas.screen, grid, picture);
  return canvas.screen.picture();
}

void expectSamePicture(const Picture& got, const Picture& expected, const std::string& name) {
  // Compared first and reported with EXPECT, not ASSERT, so that the code goes on to write both
  // pictures as PNG files, where the difference can be looked at.
  const bool same = got == expected;
  EXPECT_TRUE(same) << "the pictures differ";
  if (!same) {
    testing::writePicturePng(got, testing::failurePicturePath(name + "-got.png"));
    testing::writePicturePng(expected, testing::failurePicturePath(name + "-expected.png"));
  }
}

// Compares a decoded PNG with a picture of palette indices, pixel by pixel. The sizes must be
// equal, so this suits images saved at scale 1 and not larger ones.
bool showsPicture(const testing::RgbImage& image, const Picture& picture) {
  if (image.width != Picture::kWidth || image.height != Picture::kHeight) return false;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      // The low four bits are the index into the palette of 16 colours.
      if (!(image.at(x, y) == kPalette[picture.at(x, y) & 15])) return false;
    }
  }
  return true;
}

// Motion can arrive much faster than pictures can be drawn. The view must take what is waiting,
// add it up and draw once, and still end at the same angles as if each event had been drawn.
TEST(CommandLineWindow, MotionWaitingIsGatheredIntoOneRedraw) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  rig.display.movePointer(press(100, 300));
  // 200 motion events, all waiting when the first is taken: 60 pixels right, 100 up.
  for (int i = 1; i <= 200; ++i) rig.display.movePointer(drag(100 + (60 * i) / 200, 300 - i / 2));
  rig.display.movePointer(release(160, 200));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  EXPECT_TRUE(rig.display.events.empty());
  // The first picture and one more.
  EXPECT_EQ(rig.display.presentCount, 2);
  ASSERT_TRUE(rig.display.shown);
  // 60 pixels right are 30 degrees, from 0 to 330; 100 pixels up are 50 degrees, from 90 to 140.
  expectSamePicture(*rig.display.shown, expectedView(rig.run, 330, 140), "gathered");
  EXPECT_NE(rig.status.text().find("azimuth 330.0  theta 140.0"), std::string::npos)
      << rig.status.text();
  // Asked for while the view ran, and not after.
  EXPECT_FALSE(rig.display.pointerReported);
  EXPECT_EQ(rig.display.pointerSwitches, 2);
}

TEST(CommandLineWindow, KeysAmongTheMotionKeepTheirPlace) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  rig.display.movePointer(press(100, 100));
  // Ten single pixels gathered into one turn of 5 degrees.
  for (int x = 101; x <= 110; ++x) rig.display.movePointer(drag(x, 100));
  // m, drawn after the motion before it and before the motion after it.
  rig.display.pressKey(plainKey('m'));
  rig.display.pressKey(kDown);
  for (int y = 101; y <= 120; ++y) rig.display.movePointer(drag(110, y));
  // The wheel draws nothing, but it must take effect before the Left that follows: from 355 a step
  // of 15 leads to 10, where the old step of 5 would lead to 0.
  rig.display.movePointer(wheel(1));
  rig.display.pressKey(kLeft);
  rig.display.pressKey(plainKey('d'));
  // x has no meaning in the side view, so it ends it like other unused keys.
  rig.display.pressKey(plainKey('x'));
  rig.showUntilEnd();
  // First picture, the first motion, m, Down, the second motion, Left, d.
  EXPECT_EQ(rig.display.presentCount, 7);
  ASSERT_TRUE(rig.display.shown);
  // 10 pixels right: 355; Down: 95; 20 down: 85; Left by the wheel's 15: 10.
  expectSamePicture(*rig.display.shown, expectedView(rig.run, 10, 85, true, true), "in-order");
}

TEST(CommandLineWindow, SSavesThePictureOnScreenAndSaysSo) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  rig.display.movePointer(press(10, 10));
  rig.display.movePointer(drag(30, 70));  // azimuth 350, theta 60
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(kHome);
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('q'));
  // Set before the run: the fake outputs refuse this one name with this message. It is the name of
  // the view after Home, so the first save works and the second fails.
  rig.outputs.failures["LISTING-t1-0-90.png"] = "No space left on device";
  rig.showUntilEnd();
  // Saving draws nothing.
  EXPECT_EQ(rig.display.presentCount, 3);
  ASSERT_EQ(rig.outputs.files.count("LISTING-t1-350-60.png"), 1u);
  const std::optional<testing::RgbImage> saved =
      testing::decodePng(rig.outputs.files["LISTING-t1-350-60.png"]);
  ASSERT_TRUE(saved);
  // The file must show the view at the moment of the key, 350 and 60, and not the later one at 0
  // and 90 that is on screen at the end.
  EXPECT_TRUE(showsPicture(*saved, expectedView(rig.run, 350, 60)));
  // One attempt: a write that fails for lack of space is reported at once and not tried again
  // under the next copy's name.
  EXPECT_EQ(rig.outputs.writes["LISTING-t1-0-90.png"], 1);
  // rfind with position 0 can match only at the start, so this tests for a prefix. The message
  // stands before the usual status text.
  EXPECT_EQ(rig.status.text().rfind("cannot save LISTING-t1-0-90.png: No space left on device  "
                                    "LISTING.OUT  table 1/3",
                                    0),
            0u)
      << rig.status.text();
}

// Paged to, a table whose picture draws no line says why on the status line.
TEST(CommandLineWindow, ATablePagedToThatDrawsNoLineSaysWhy) {
  // A table of the single row theta 90 has one point on each meridian, and the side view has
  // nothing to join along them.
  testing::ListingShape row = testing::ListingShape::fullSphere(10);
  row.thetaFirst = 90;
  row.thetaCount = 1;
  // The full sphere comes first, so the window opens on a table that can be drawn and the other is
  // reached by paging.
  const std::string two =
      testing::makeListing(testing::ListingShape::fullSphere(10)) + testing::makeListing(row);
  // --vertical asks for the side view by name; without it a table of one cut would be shown as a
  // cut.
  WindowRig rig({"--vertical", "/WORK/LISTING.OUT"}, two);
  rig.display.pressKey(kPageDown);
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  ASSERT_EQ(rig.run.tables().size(), 2u);
  // Here the reason replaces the usual text whole, where a save's message is put in front of it.
  EXPECT_EQ(rig.status.text(), "table 2 draws no line in this view: use --cut azimuth");
}

// s in a cut's window saves the cut as drawn, named by its kind and angle.
TEST(CommandLineWindow, SSavesACut) {
  const std::string one = testing::makeListing(testing::ListingShape::fullSphere(10));
  // The listing has one table, so the saved name has no -t part.
  WindowRig rig({"--cut", "elevation=90", "/WORK/LISTING.OUT"}, one);
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  ASSERT_EQ(rig.outputs.files.count("LISTING-el-90.png"), 1u);
  EXPECT_EQ(rig.status.text(), "saved LISTING-el-90.png  LISTING.OUT  cut at 90.0  ? keys");
  CommandLineRig written(one);
  ASSERT_EQ(written({"--cut", "elevation=90", "-o", "c.png", kListing}), 0);
  // Byte for byte the file that -o writes for the same cut, so the two ways of saving cannot drift
  // apart in size, palette or drawing.
  EXPECT_EQ(rig.outputs.files.at("LISTING-el-90.png"), written.outputs.files.at("c.png"));
}

// No snapshot takes another's place: each table has names of its own, and the same view saved
// again, or a name already taken, goes to the next free copy; the status line names the file.
TEST(CommandLineWindow, ASnapshotNeverReplacesAFile) {
  WindowRig rig({"/WORK/LISTING.OUT"});
  // Takes the first numbered copy of table 2's name, so that the search for a free name must step
  // over it.
  rig.outputs.files["LISTING-t2-0-90-1.png"] = "the user's own file";
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(kPageDown);
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  const std::map<std::string, std::string>& files = rig.outputs.files;
  // Four snapshots and the user's file: t1, then t2, then -2 since -1 is taken, then -3.
  EXPECT_EQ(files.size(), 5u);
  for (const char* name : {"LISTING-t1-0-90.png", "LISTING-t2-0-90.png", "LISTING-t2-0-90-2.png"}) {
    EXPECT_EQ(files.count(name), 1u) << name;
  }
  EXPECT_EQ(files.at("LISTING-t2-0-90-1.png"), "the user's own file");
  ASSERT_EQ(files.count("LISTING-t2-0-90-3.png"), 1u);
  // Two tables give two pictures, so equal bytes would mean that paging had not reached the saved
  // picture.
  EXPECT_NE(files.at("LISTING-t1-0-90.png"), files.at("LISTING-t2-0-90.png"));
  // The same view saved twice gives the same bytes under two names.
  EXPECT_EQ(files.at("LISTING-t2-0-90.png"), files.at("LISTING-t2-0-90-3.png"));
  EXPECT_EQ(rig.status.text().rfind("saved LISTING-t2-0-90-3.png  LISTING.OUT  table 2/3", 0), 0u)
      << rig.status.text();

  // When every name is taken, nothing is written and the status line says so.
  WindowRig full({"/WORK/LISTING.OUT"});
  // Fills the names with copy numbers from 0 up to kSnapshotNames, which bounds the search for a
  // free one. sideView() matches the window as it opens, the first of three tables at 0 and 90, so
  // these are the names that s will try.
  for (int copy = 0; copy < kSnapshotNames; ++copy) {
    CommandLineView view = sideView();
    full.outputs.files[snapshotName("LISTING.OUT", view, std::nullopt, copy)] = "taken";
  }
  full.display.pressKey(plainKey('s'));
  full.display.pressKey(plainKey('q'));
  full.showUntilEnd();
  EXPECT_EQ(full.outputs.files.size(), static_cast<std::size_t>(kSnapshotNames));
  // The message gives the plain name, not that of the last copy tried.
  EXPECT_EQ(full.status.text().rfind("cannot save LISTING-t1-0-90.png: File exists  ", 0), 0u)
      << full.status.text();
}

TEST(CommandLineWindow, SSavesAtTheScaleThatOutputTakes) {
  // The option is the one that -o takes; s has no scale of its own.
  WindowRig rig({"--scale", "2", "/WORK/LISTING.OUT"});
  rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  ASSERT_EQ(rig.outputs.files.count("LISTING-t1-0-90.png"), 1u);
  const std::optional<testing::RgbImage> saved =
      testing::decodePng(rig.outputs.files["LISTING-t1-0-90.png"]);
  ASSERT_TRUE(saved);
  // Width and height both double, so the saved image has four times the picture's pixels.
  EXPECT_EQ(saved->width, 2 * Picture::kWidth);
  EXPECT_EQ(saved->height, 2 * Picture::kHeight);
}

// The picture in the terminal: the mouse's reports come in with the keys, and are asked for
// only while the view runs.
TEST(CommandLineTerminalPicture, TheMouseComesThroughTheTerminalsReports) {
  // Built by hand and not with WindowRig, because the display here is the terminal itself: the
  // picture, the keys, the mouse and the status line share one stream.
  testing::FakeFileSystem files(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  TextFile file{files};
  testing::FakeConsoleStreams console;
  const CommandLine line = std::get<CommandLine>(parseCommandLine({{"/WORK/LISTING.OUT"}}));
  CommandLineRun run(line, file, console);
  ASSERT_TRUE(run.prepare()) << console.error;
  testing::FakeTerminal terminal;
  terminal.width = 160;
  // Cells of 8 by 16 pixels. The terminal reports the mouse in cells, so one column counts as 8
  // pixels of motion and one row as 16.
  TerminalPictureDisplay display(terminal, GraphicsMode::Sixel, 1, PixelSize{8, 16});
  testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  // The picture fills the screen from the top, so the status line has its place on the bottom row.
  StatusLine status{terminal, StatusLine::Placement::BottomRow};
  testing::FakeOutputFiles outputs;
  // Cell 11 to cell 21 on row 11, and two rows down: 80 pixels right, 32 down, all waiting.
  std::string bytes = "\x1b[<0;11;11M";
  for (int column = 12; column <= 21; ++column) {
    bytes += "\x1b[<32;" + std::to_string(column) + ";11M";
  }
  bytes += "\x1b[<32;21;13M\x1b[<0;21;13m";
  bytes += "\x1b[<2;1;1M";  // the right button: nothing
  bytes += "q";
  terminal.type(bytes);
  EXPECT_EQ(runCommandLineView(run, screen, keyboard, status, outputs), EndKind::Normal);
  EXPECT_TRUE(terminal.input.empty());
  // 80 pixels right are 40 degrees, from 0 to 320, and 32 pixels down are 16 degrees, from 90 to
  // 74.
  EXPECT_NE(status.text().find("azimuth 320.0  theta 74.0"), std::string::npos) << status.text();
  // The three modes ask for button events, for motion while a button is held, and for the report
  // form with plain numbers. They are switched off in the reverse order.
  const std::string on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  const std::size_t asked = terminal.screenOutput.find(on);
  ASSERT_NE(asked, std::string::npos);
  // Searched from where the modes were switched on, so that an earlier switching off would not
  // pass for the one at the end.
  EXPECT_NE(terminal.screenOutput.find(off, asked), std::string::npos) << "stopped at the end";
  // Two frames: the first picture and the one after the drag.
  std::size_t frames = 0;
  // ESC P opens a sixel picture, so counting it counts the frames sent. at moves on by one after
  // each match, or the same one would be found for ever.
  for (std::size_t at = 0; (at = terminal.screenOutput.find("\x1bP", at)) != std::string::npos;
       ++at) {
    ++frames;
  }
  EXPECT_EQ(frames, 2u);
  // The display stays open after the view has returned, and the screen still holds the last
  // picture to compare.
  ASSERT_TRUE(display.isOpen());
  expectSamePicture(screen.picture(), expectedView(run, 320, 74), "terminal-drag");
}

// Ctrl-Z on the terminal: the stop's restore takes the picture off and stops the mouse's
// reports; once continued, the picture comes back whole on a cleared screen, with its cleanup
// set again and the reports asked for again, and the status line below it.
TEST(CommandLineTerminalPicture, AfterAStopThePictureAndTheMouseReportsComeBack) {
  testing::FakeFileSystem files(testing::readWholeFile(testing::exampleListing("yagi5.out")));
  TextFile file{files};
  testing::FakeConsoleStreams console;
  const CommandLine line = std::get<CommandLine>(parseCommandLine({{"/WORK/LISTING.OUT"}}));
  CommandLineRun run(line, file, console);
  ASSERT_TRUE(run.prepare()) << console.error;
  testing::FakeTerminal terminal;
  terminal.width = 160;
  TerminalPictureDisplay display(terminal, GraphicsMode::Sixel, 1, PixelSize{8, 16});
  testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  StatusLine status{terminal, StatusLine::Placement::BottomRow};
  testing::FakeOutputFiles outputs;
  // Taken inside the callback and before restore(), so it holds what the terminal would undo at
  // the moment of the stop.
  std::string cleanupAtStop;
  terminal.onSuspend = [&] {
    cleanupAtStop = terminal.cleanup;
    terminal.restore();
    terminal.resumed = true;
  };
  // The byte 0x1a is Ctrl-Z; the q after it ends the view once the program has gone on.
  terminal.type("\x1aq");
  EXPECT_EQ(runCommandLineView(run, screen, keyboard, status, outputs), EndKind::Normal);
  EXPECT_EQ(terminal.suspends, 1);
  const std::string on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  EXPECT_EQ(cleanupAtStop, "\x1b\\" + off + "\x1b[H\x1b[2J");
  // Just what was written from the restore on; the first frame and the first request for the mouse
  // lie before it.
  const std::string after = terminal.screenOutput.substr(terminal.screenAtRestore.size());
  ASSERT_EQ(after.rfind(cleanupAtStop, 0), 0u) << "the stop takes the picture off first";
  const std::string resumed = after.substr(cleanupAtStop.size());
  // Home, clear and the start of the picture must stand directly one after the other.
  const std::size_t frame = resumed.find("\x1b[H\x1b[2J\x1bP");
  EXPECT_NE(frame, std::string::npos) << "the whole frame on a cleared screen";
  // Searched from the frame on, which also fixes the order: first the picture, then the mouse
  // modes and the status line.
  EXPECT_NE(resumed.find(on, frame), std::string::npos) << "the mouse asked for again";
  EXPECT_NE(resumed.find("? keys", frame), std::string::npos) << "the status line";
  // The stop used up the old cleanup. It must be set again, or a later signal would leave the
  // picture and the mouse modes behind.
  EXPECT_EQ(terminal.cleanup, display.cleanup());
}

}  // namespace
}  // namespace radview

namespace radview {
namespace {

// w shows the antenna inside the pattern and hides it again; in the antenna alone, the arrows
// turn its free view and Page Down steps the currents with the table.
TEST(CommandLineWindow, WShowsAndHidesTheAntenna) {
  // Runs a window with these arguments and keys, adds the q that ends it, and returns copies of
  // the last picture and status line, since the rig goes away with the call. The arguments must
  // open a view, as the picture is taken without a check that there is one.
  const auto shownAfter = [](std::vector<std::string_view> arguments, std::vector<KeyPress> keys) {
    WindowRig rig(std::move(arguments));
    for (const KeyPress& key : keys) rig.display.pressKey(key);
    rig.display.pressKey(plainKey('q'));
    rig.showUntilEnd();
    return std::make_pair(*rig.display.shown, rig.status.text());
  };
  const auto plain = shownAfter({"/WORK/LISTING.OUT"}, {});
  const auto drawn = shownAfter({"--structure", "/WORK/LISTING.OUT"}, {});
  // Without this check the two comparisons below would also hold if neither --structure nor w drew
  // anything.
  EXPECT_FALSE(plain.first == drawn.first);
  // w must give the same picture as the option, and in the next check take it away again when the
  // option had put it there.
  EXPECT_TRUE(shownAfter({"/WORK/LISTING.OUT"}, {plainKey('w')}).first == drawn.first);
  EXPECT_TRUE(shownAfter({"--structure", "/WORK/LISTING.OUT"}, {plainKey('w')}).first ==
              plain.first);

  const auto alone = shownAfter({"--structure-only", "/WORK/LISTING.OUT"}, {});
  const auto turned = shownAfter({"--structure-only", "/WORK/LISTING.OUT"}, {kLeft});
  // One press of Left must equal -a 5, the default step. The inequality after it makes sure that
  // the turn changes the picture at all.
  EXPECT_TRUE(shownAfter({"--structure-only", "-a", "5", "/WORK/LISTING.OUT"}, {}).first ==
              turned.first);
  EXPECT_FALSE(alone.first == turned.first);
  EXPECT_EQ(alone.second, "LISTING.OUT  table 1/3  14.000 MHz  azimuth 0.0  theta 90.0  ? keys");
  // Of a listing whose table holds one record, which draws no line of the pattern.
  WindowRig single(
      {"--structure-only", "/WORK/LISTING.OUT"},
      testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                             "tests/viewer/structure/fixtures/half_wave_one_record.out"));
  single.display.pressKey(plainKey('q'));
  single.showUntilEnd();
  EXPECT_EQ(single.status.text(), "LISTING.OUT  300.000 MHz  azimuth 0.0  theta 90.0  ? keys");
  // The antenna alone has no pattern, so m, d and w are missing from its keys.
  EXPECT_EQ(keysText(PictureView::Antenna, true, Language::English),
            "\u2190\u2192\u2191\u2193 turn  s save  PgUp/PgDn table  other keys end");
  // The currents belong to a frequency, so paging to table 2 must draw the same as opening on it
  // with -n 2.
  EXPECT_TRUE(
      shownAfter({"--structure-only", "--currents", "-n", "2", "/WORK/LISTING.OUT"}, {}).first ==
      shownAfter({"--structure-only", "--currents", "/WORK/LISTING.OUT"}, {kPageDown}).first);
}

// The antenna alone of the dipole swept without a pattern: a picture per frequency, Page Down
// stepping its currents, in the window and in the terminal alike; the title and the status line
// name the frequency shown.
TEST(CommandLineWindow, TheAntennaAloneOfAListingWithoutAPatternStepsItsFrequencies) {
  const std::string sweep =
      testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                             "tests/viewer/sections/fixtures/dipole_sweep.out");
  // The listing has 21 frequencies and no pattern table, so the view pages through the
  // frequencies.
  WindowRig rig({"--structure-only", "--currents", "/WORK/LISTING.OUT"}, sweep);
  // One page and one turn of 5 degrees, the same as -n 2 and -a 5 in the second rig below.
  for (const KeyPress& key : {kPageDown, kLeft, plainKey('q')}) rig.display.pressKey(key);
  rig.showUntilEnd();
  EXPECT_EQ(rig.console.error, "");
  EXPECT_EQ(rig.display.title, "radview \u2014 LISTING.OUT \u2014 2/21, 13.100 MHz");
  // The word is "frequency" and not "table", and the count is that of the blocks.
  EXPECT_EQ(rig.status.text(),
            "LISTING.OUT  frequency 2/21  13.100 MHz  azimuth 5.0  theta 90.0  ? keys");
  ASSERT_TRUE(rig.display.shown);
  WindowRig second({"--structure-only", "--currents", "-n", "2", "-a", "5", "/WORK/LISTING.OUT"},
                   sweep);
  second.display.pressKey(plainKey('q'));
  second.showUntilEnd();
  EXPECT_EQ(second.status.text(),
            "LISTING.OUT  frequency 2/21  13.100 MHz  azimuth 5.0  theta 90.0  ? keys");
  // The keys and the options must lead to the same picture, currents included.
  EXPECT_TRUE(*second.display.shown == *rig.display.shown);
  WindowRig spanish({"--structure-only", "--lang", "es", "/WORK/LISTING.OUT"}, sweep);
  spanish.display.pressKey(plainKey('q'));
  spanish.showUntilEnd();
  EXPECT_EQ(spanish.status.text(),
            "LISTING.OUT  frecuencia 1/21  13.000 MHz  azimut 0.0  theta 90.0  ? teclas");

  // In the terminal, the same keys and the same picture.
  testing::FakeFileSystem files(sweep);
  TextFile file{files};
  testing::FakeConsoleStreams console;
  const CommandLine line = std::get<CommandLine>(
      parseCommandLine({{"--structure-only", "--currents", "/WORK/LISTING.OUT"}}));
  CommandLineRun run(line, file, console);
  ASSERT_TRUE(run.prepare()) << console.error;
  testing::FakeTerminal terminal;
  terminal.width = 160;
  TerminalPictureDisplay display(terminal, GraphicsMode::Sixel, 1, PixelSize{8, 16});
  testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  StatusLine status{terminal, StatusLine::Placement::BottomRow};
  testing::FakeOutputFiles outputs;
  // The terminal's sequences for Page Down and Left, then q: the same three keys that the window
  // was given.
  terminal.type("\x1b[6~\x1b[Dq");
  EXPECT_EQ(runCommandLineView(run, screen, keyboard, status, outputs), EndKind::Normal);
  EXPECT_EQ(status.text(),
            "LISTING.OUT  frequency 2/21  13.100 MHz  azimuth 5.0  theta 90.0  ? keys");
  // Compared with the picture of the window, so the terminal's way of showing it must not change
  // what is drawn.
  EXPECT_TRUE(screen.picture() == *rig.display.shown);
}

}  // namespace
}  // namespace radview
