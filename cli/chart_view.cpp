/*
 * Shows the sweep chart and runs its small key loop until the user leaves. An outer loop draws,
 * presents and writes the status line; an inner loop takes input and goes back to the outer one
 * only when the terminal has been handed back after a stop. Saving reuses the picture on the
 * screen, under a name derived from the listing's.
 */
#include "cli/chart_view.h"

#include "cli/chart.h"
#include "cli/run.h"
#include "cli/view.h"
#include "cli/view_actions.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "raster/screen.h"
#include "runtime/printable_text.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

// Polls before it blocks, so input already queued is returned at once, and polls again after each
// wait, since a wait may end with nothing to read.
Keyboard::Input waitForInput(Keyboard& keyboard) {
  for (;;) {
    Keyboard::Input input = keyboard.pollInput();
    if (!input.empty()) return input;
    keyboard.waitForInput();
  }
}

}  // namespace

std::string chartSnapshotName(std::string_view listing, int copy) {
  std::string_view name = fileNameOf(listing);
  const std::size_t dot = name.find_last_of('.');
  // A name that is all extension (".out") is kept whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  // Only the last extension has gone by now: "yagi.v2.out" gives "yagi.v2-chart.png", and with
  // copy = 2 "yagi.v2-chart-2.png".
  std::string result = std::string(name) + "-chart";
  if (copy > 0) result += "-" + std::to_string(copy);
  return result + ".png";
}

std::string chartStatusText(const CommandLineRun& run) {
  const Language language = run.language();
  std::string text = printableText(fileNameOf(run.commandLine().listing)) + "  " +
                     std::string(wordsOf(Message::ChartViewName, language));
  return text + "  " + std::string(wordsOf(Message::StatusKeys, language));
}

// Ctrl-C is the one way to end with Interrupt; closed input, an unknown key and actions the chart
// has no use for all end with Normal.
EndKind runChartView(CommandLineRun& run, Screen& screen, Keyboard& keyboard, StatusLine& status,
                     OutputFiles& files) {
  screen.setTitle(windowTitle(fileNameOf(run.commandLine().listing)) + " \u2014 " +
                  std::string(wordsOf(Message::ChartViewName, run.language())));
  for (;;) {
    drawChart(screen, run);
    screen.present();
    status.show(chartStatusText(run));
    bool redraw = false;
    // A break in the switch below leaves only the switch, so saving, suspending and showing the
    // keys come back here and wait on without drawing again.
    while (!redraw) {
      const Keyboard::Input input = waitForInput(keyboard);
      if (input.ended) return EndKind::Normal;
      if (input.resumed) {
        // The shell had the terminal meanwhile: show the chart and the status line again.
        redraw = true;
        continue;
      }
      // Pointer input carries no key for the view; without this test it would reach the key lookup
      // and could close the chart.
      if (input.pointer) continue;
      const std::optional<KeyAction> action = actionOfKey(input.key, PictureView::Chart);
      if (!action) return EndKind::Normal;
      switch (action->spec->action) {
        case ViewAction::Save:
          saveShownPicture(
              screen, run.commandLine().scale,
              [&](int copy) { return chartSnapshotName(run.commandLine().listing, copy); },
              chartStatusText(run), status, files, run.language());
          break;
        case ViewAction::Interrupt:
          return EndKind::Interrupt;
        // No redraw is asked for here: that is left to the input marked as resumed, once the
        // terminal is back.
        case ViewAction::Suspend:
          keyboard.suspend();
          break;
        case ViewAction::Keys:
          // Replaces the status line's text until something else writes there, such as a redraw.
          status.show(keysText(PictureView::Chart, false, run.language()));
          break;
        default:
          return EndKind::Normal;
      }
    }
  }
}

}  // namespace radview
