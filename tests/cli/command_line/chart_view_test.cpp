// The sweep chart in the window: drawn once, its title and status line, s saving it as a new
// file, Ctrl-C and Ctrl-Z, and every other key or the close button ending it.
#include "cli/chart_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/chart.h"
#include "cli/run.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/indexed_png.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/screen_fixture.h"

namespace radview {
namespace {

// `radview --chart LISTING` on the dipole's sweep, driven by keys typed into the window.
struct ChartRig {
  // Members are built in the order of their declaration, so file, console and line exist before
  // run is given them. The arguments must parse to a command line, as std::get throws on a usage
  // error or a request.
  explicit ChartRig(std::vector<std::string_view> arguments)
      : files(testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                     "tests/viewer/sections/fixtures/dipole_sweep.out")),
        line(std::get<CommandLine>(parseCommandLine(arguments))),
        run(line, file, console) {}

  // Keys and window events are queued before this call, which comes back only when one of them has
  // ended the view.
  void showUntilEnd(EndKind expected = EndKind::Normal) {
    ASSERT_TRUE(run.prepare()) << console.error;
    EXPECT_EQ(runChartView(run, screen, keyboard, status, outputs), expected);
  }
  // Draws the chart afresh from the same run on a canvas of its own; the run must have been
  // prepared, which showUntilEnd does.
  Picture expected() const {
    testing::ScreenFixture canvas;
    drawChart(canvas.screen, run);
    return canvas.screen.picture();
  }

  testing::FakeFileSystem files;
  TextFile file{files};
  testing::FakeConsoleStreams console;
  CommandLine line;
  CommandLineRun run;
  testing::FakeTerminal terminal = [] {
    testing::FakeTerminal wide;
    wide.width = 160;
    return wide;
  }();
  testing::FakeDisplay display;
  testing::FakeClock clock;
  TextScreen textScreen;
  Screen screen{textScreen, display};
  // Both callbacks capture the rig itself, so it has to stay where it was built.
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  StatusLine status{terminal};
  testing::FakeOutputFiles outputs;
};

TEST(ChartView, ShownOnceTitledAndEndedByAnyOtherKey) {
  for (const KeyPress& key :
       {plainKey('q'), extendedKey(scan::kLeft), extendedKey(scan::kPageDown)}) {
    ChartRig rig({"--chart=swr,r,x", "/WORK/LISTING.OUT"});
    rig.display.pressKey(key);
    rig.display.pressKey(plainKey('q'));
    rig.showUntilEnd();
    EXPECT_EQ(rig.display.events.size(), 1u) << "the first key ends the view";
    EXPECT_EQ(rig.display.presentCount, 1);
    ASSERT_TRUE(rig.display.shown);
    EXPECT_TRUE(*rig.display.shown == rig.expected());
    // The title and the status line show the name without its folder: /WORK/LISTING.OUT becomes
    // LISTING.OUT.
    EXPECT_EQ(rig.display.title, "radview \u2014 LISTING.OUT \u2014 chart");
    EXPECT_EQ(rig.status.text(), "LISTING.OUT  chart  ? keys");
  }
  // The close button too; the mouse does nothing.
  ChartRig closed({"--chart", "/WORK/LISTING.OUT"});
  // The press is queued ahead of the close, so a redraw caused by it would raise presentCount
  // above 1.
  closed.display.movePointer({PointerEvent::Action::Press, 10, 10, 0});
  closed.display.events.push_back({WindowEvent::Kind::Close, {}});
  closed.showUntilEnd();
  EXPECT_EQ(closed.display.presentCount, 1);
}

TEST(ChartView, SSavesTheChartAsANewFile) {
  ChartRig rig({"--chart", "--scale", "2", "/WORK/LISTING.OUT"});
  // With number 1 taken, the three saves go to LISTING-chart.png, LISTING-chart-2.png and
  // LISTING-chart-3.png.
  rig.outputs.files["LISTING-chart-1.png"] = "the user's own file";
  for (int k = 0; k < 3; ++k) rig.display.pressKey(plainKey('s'));
  rig.display.pressKey(plainKey('q'));
  rig.showUntilEnd();
  EXPECT_EQ(rig.display.presentCount, 1);  // saving draws nothing
  ASSERT_EQ(rig.outputs.files.count("LISTING-chart.png"), 1u);
  ASSERT_EQ(rig.outputs.files.count("LISTING-chart-2.png"), 1u);
  ASSERT_EQ(rig.outputs.files.count("LISTING-chart-3.png"), 1u);
  EXPECT_EQ(rig.outputs.files.at("LISTING-chart-1.png"), "the user's own file");
  const std::optional<testing::RgbImage> saved =
      testing::decodePng(rig.outputs.files.at("LISTING-chart.png"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 2 * Picture::kWidth);
  EXPECT_EQ(rig.status.text(), "saved LISTING-chart-3.png  LISTING.OUT  chart  ? keys");
  // The folder and the last extension are dropped, so a.b.out keeps a.b; a name that is only an
  // extension, .out, stays whole.
  EXPECT_EQ(chartSnapshotName("dir/.out"), ".out-chart.png");
  EXPECT_EQ(chartSnapshotName("a.b.out", 4), "a.b-chart-4.png");
}

TEST(ChartView, CtrlCInterruptsAndCtrlZStopsUntilContinued) {
  ChartRig interrupted({"--chart", "/WORK/LISTING.OUT"});
  // Ctrl-C arrives as a key press here, and its own EndKind tells the caller that this was no
  // ordinary end.
  interrupted.display.pressKey(plainKey(ascii::ctrl('C')));
  interrupted.showUntilEnd(EndKind::Interrupt);

  ChartRig stopped({"--chart", "/WORK/LISTING.OUT"});
  // Plays the shell's part during the stop: the terminal is put back and marked as resumed, so
  // that the view goes on and reads the q queued behind Ctrl-Z.
  stopped.terminal.onSuspend = [&] {
    stopped.terminal.restore();
    stopped.terminal.resumed = true;
  };
  stopped.display.pressKey(plainKey(ascii::ctrl('Z')));
  stopped.display.pressKey(plainKey('q'));
  stopped.showUntilEnd();
  EXPECT_EQ(stopped.terminal.suspends, 1);
  EXPECT_EQ(stopped.display.showAgainCount, 1);
  // A view that is not stopped presents once; the stop and return add the second.
  EXPECT_EQ(stopped.display.presentCount, 2);
}

}  // namespace
}  // namespace radview
