#include "viewer/command_line_view.h"

#include <cmath>
#include <cstdio>

#include "services/keyboard.h"
#include "services/program_end.h"
#include "services/screen.h"
#include "services/status_line.h"
#include "viewer/command_line_mode.h"
#include "viewer/command_line_picture.h"
#include "viewer/view_keys.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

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

std::string_view fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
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
  if (view.projection == Projection::Horizontal) return false;
  if (code == scan::kLeft) view.azimuth = turned(view.azimuth, kViewStep);
  if (code == scan::kRight) view.azimuth = turned(view.azimuth, -kViewStep);
  return true;
}

std::string statusText(const CommandLineRun& run, const CommandLineView& view) {
  const ListedTable& listed = run.tables()[view.table];
  std::string text = run.shownName();
  const bool several = view.tables > 1;
  if (several) {
    text += "  table " + std::to_string(view.table + 1) + "/" + std::to_string(view.tables);
  }
  if (listed.frequencyMHz) text += "  " + megahertz(*listed.frequencyMHz);
  if (view.projection == Projection::Vertical) {
    text += "  azimuth " + degrees(view.azimuth) + "  \u2190/\u2192 turn";
  } else {
    text += "  from above";
  }
  if (several) text += "  PgUp/PgDn table";
  return text + "  any other key ends";
}

void runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                        StatusLine& status) {
  const CommandLine& line = run.commandLine();
  CommandLineView view{
      .table = run.firstTable(),
      .tables = run.tables().size(),
      .projection = line.projection,
      .azimuth = line.azimuth,
  };
  do {
    const ListedTable& listed = run.tables()[view.table];
    run.warnAboutGroups(listed);
    screen.setTitle(windowTitle(
        fileNameOf(line.listing),
        {static_cast<int>(view.table) + 1, static_cast<int>(view.tables), listed.frequencyMHz}));
    const TablePicture picture{
        .table = &listed,
        .thetaCount = run.thetaCountOf(listed),
        .projection = view.projection,
        .azimuth = view.azimuth,
        .showFrequency = view.tables > 1,
    };
    drawTablePicture(screen, run.table(), picture);
    screen.present();
    status.show(statusText(run, view));
  } while (applyCommandLineKey(view, waitForKey(keyboard)));
  endProgram();
}

}  // namespace radview
