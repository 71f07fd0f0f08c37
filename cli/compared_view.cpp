#include "cli/compared_view.h"

#include <string>

#include "cli/compared_picture.h"
#include "cli/compared_run.h"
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

// The view's table, as the keys see it: in the middle of three, so that the step of Page Up
// or Page Down shows as a move to the first or the last.
constexpr std::size_t kMiddleTable = 1;

Keyboard::Input nextInput(Keyboard& keyboard) {
  for (;;) {
    Keyboard::Input input = keyboard.pollInput();
    if (!input.empty()) return input;
    keyboard.waitForInput();
  }
}

PictureView shownView(const CommandLineView& view) {
  if (view.cut) return PictureView::Cut;
  return view.projection == Projection::Horizontal ? PictureView::Above : PictureView::Side;
}

// The status line: the first pattern's legend, how many are shown, and the pointer to the keys.
std::string comparedStatus(const ComparedListings& listings) {
  const Language language = listings.commandLine().language;
  const ComparedPattern& first = listings.patterns().front();
  return printableText(std::string(fileNameOf(first.file)) + legendDetailOf(first, false)) + "  " +
         say(language, Message::StatusPatterns, {std::to_string(listings.patterns().size())}) +
         "  " + std::string(wordsOf(Message::StatusKeys, language));
}

}  // namespace

Result<EndKind> runComparedView(ComparedListings& listings, Screen& screen, Keyboard& keyboard,
                                StatusLine& status, OutputFiles& files) {
  const ComparedView first = firstComparedView(listings);
  CommandLineView view;
  view.table = kMiddleTable;
  view.tables = 2 * kMiddleTable + 1;
  view.projection = first.projection;
  view.azimuth = first.azimuth;
  view.theta = first.theta;
  view.mesh = first.mesh;
  view.structure = first.structure;
  view.cut = first.cut.has_value();
  std::optional<CutRequest> cut = first.cut;
  screen.setTitle(windowTitle(fileNameOf(listings.commandLine().listing), {}));
  for (;;) {
    ComparedView shown{.projection = view.projection,
                       .azimuth = view.azimuth,
                       .theta = view.theta,
                       .mesh = view.mesh,
                       .cut = cut,
                       .structure = view.structure};
    // An angle the arrows chose stays; otherwise each picture cuts at its first pattern's peak.
    if (shown.cut && view.cutAngle && view.cutStepped) shown.cut->angle = view.cutAngle;
    const std::optional<float> angle = drawComparedPicture(screen, listings, shown);
    if (angle && !listings.patterns().empty()) {
      view.cutAngle = *angle;
      const PatternGrid& grid = listings.patterns().front().grid;
      view.cutStep = cut->kind == CutRequest::Kind::Azimuth ? grid.thetaStep() : grid.phiStep();
    }
    screen.present();
    status.show(comparedStatus(listings));
    bool redraw = false;
    while (!redraw) {
      const Keyboard::Input input = nextInput(keyboard);
      if (input.ended) return EndKind::Normal;
      if (input.resumed) {
        redraw = true;
        continue;
      }
      if (input.pointer) {
        redraw = stepOfPointer(view, *input.pointer) == ViewStep::Redraw;
        continue;
      }
      // The depth cue draws in two colours of its own, which would hide the patterns' colours:
      // d does nothing here.
      if (const std::optional<KeyAction> action = actionOfKey(input.key, shownView(view));
          action && action->spec->action == ViewAction::Depth) {
        continue;
      }
      view.table = kMiddleTable;
      const ViewStep step = stepOfKey(view, input.key);
      if (view.table != kMiddleTable) {
        const int moved = view.table > kMiddleTable ? 1 : -1;
        view.table = kMiddleTable;
        if (Result<> read = listings.stepTables(moved); !read) return unexpected(read.error());
      }
      switch (step) {
        case ViewStep::End:
          return EndKind::Normal;
        case ViewStep::Interrupt:
          return EndKind::Interrupt;
        case ViewStep::Suspend:
          keyboard.suspend();
          break;
        case ViewStep::Redraw:
          redraw = true;
          break;
        case ViewStep::Keys:
          status.show(keysText(shownView(view), true, listings.commandLine().language, false));
          break;
        case ViewStep::Snapshot: {
          // Named as the first listing's single picture of this view would be.
          CommandLineView named = view;
          named.tables = 1;
          named.table = 0;
          const std::optional<CutRequest::Kind> kind =
              cut ? std::optional<CutRequest::Kind>(cut->kind) : std::nullopt;
          saveShownPicture(
              screen, listings.commandLine().scale,
              [&](int copy) {
                return snapshotName(listings.commandLine().listing, named, kind, copy);
              },
              comparedStatus(listings), status, files, listings.commandLine().language);
          break;
        }
        case ViewStep::Stay:
          break;
      }
    }
  }
}

}  // namespace radview
