#include "viewer/command_line_view.h"

#include <cmath>
#include <cstdio>

#include "services/keyboard.h"
#include "services/printable_text.h"
#include "services/program_end.h"
#include "services/screen.h"
#include "services/status_line.h"
#include "viewer/command_line_mode.h"
#include "viewer/command_line_picture.h"
#include "viewer/view_keys.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

// Brings the sum into 0 up to but not including 360. The remainder keeps the sign of the sum, so 2
// turned by -5 gives -3 and then 357. A tiny negative remainder plus 360 rounds to exactly 360 in
// a float, which the last line turns into 0.
float turned(float azimuth, float by) {
  float result = static_cast<float>(std::fmod(static_cast<double>(azimuth) + by, 360.0));
  if (result < 0) result += 360;
  return result >= 360 ? 0 : result;
}

std::string megahertz(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f MHz", value);
  return text;
}

std::string degrees(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

bool applyCommandLineKey(CommandLineView& view, const KeyPress& key) {
  const bool extended = key.size() == 2 && key.front() == '\0';
  if (!extended) return false;
  const auto code = static_cast<unsigned char>(key.back());
  if (code == scan::kPageUp) {
    if (view.table > 0) --view.table;
    return true;
  }
  if (code == scan::kPageDown) {
    if (view.table + 1 < view.tables) ++view.table;
    return true;
  }
  if (view.cut) {
    if (code != scan::kLeft && code != scan::kRight) return false;
    if (view.cutAngle) *view.cutAngle += code == scan::kRight ? view.cutStep : -view.cutStep;
    return true;
  }
  if (view.projection == Projection::Horizontal) return false;
  if (code == scan::kLeft) view.azimuth = turned(view.azimuth, kViewStep);
  if (code == scan::kRight) view.azimuth = turned(view.azimuth, -kViewStep);
  return true;
}

std::string statusText(const CommandLineRun& run, const CommandLineView& view) {
  const ListedTable& listed = run.tables()[view.table];
  std::string text = printableText(fileNameOf(run.commandLine().listing));
  const bool several = view.tables > 1;
  if (several) {
    text += "  table " + std::to_string(view.table + 1) + "/" + std::to_string(view.tables);
  }
  if (listed.frequencyMHz) text += "  " + megahertz(*listed.frequencyMHz);
  if (view.cut && view.cutAngle) {
    text += "  cut at " + degrees(*view.cutAngle) + "  \u2190/\u2192 step";
  } else if (view.projection == Projection::Vertical) {
    text += "  azimuth " + degrees(view.azimuth) + "  \u2190/\u2192 turn";
  } else {
    text += "  from above";
  }
  if (several) text += "  PgUp/PgDn table";
  return text + "  other keys end";
}

void runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                        StatusLine& status) {
  const CommandLine& line = run.commandLine();
  CommandLineView view{
      .table = run.firstTable(),
      .tables = run.tables().size(),
      .projection = line.projection,
      .azimuth = line.azimuth,
      .cut = false,
      .cutAngle = std::nullopt,
      .cutStep = 0,
  };
  do {
    const ListedTable& listed = run.tables()[view.table];
    screen.setTitle(windowTitle(
        fileNameOf(line.listing),
        {static_cast<int>(view.table) + 1, static_cast<int>(view.tables), listed.frequencyMHz}));
    TablePicture picture = run.pictureOf(listed);
    picture.azimuth = view.azimuth;
    if (picture.cut)
      picture.cut->angle = view.cutAngle.has_value() ? view.cutAngle : picture.cut->angle;
    const std::optional<DrawnCut> drawn = drawTablePicture(screen, run.table(), picture);
    view.cut = drawn.has_value();
    if (drawn) {
      view.cutAngle = drawn->angle;
      view.cutStep = drawn->stepAcross;
    }
    screen.present();
    status.show(statusText(run, view));
  } while (applyCommandLineKey(view, waitForKey(keyboard)));
  endProgram();
}

}  // namespace radview
