#include "cli/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <vector>

#include "cli/picture.h"
#include "cli/run.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "encoders/png_image.h"
#include "listing/output_file.h"
#include "raster/screen.h"
#include "runtime/printable_text.h"
#include "runtime/program_end.h"
#include "viewer/view_step.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

float turned(float azimuth, float by) {
  float result = static_cast<float>(std::fmod(static_cast<double>(azimuth) + by, 360.0));
  if (result < 0) result += 360;
  return result >= 360 ? 0 : result;
}

// Theta moved by `by`, within 0 … 180.
float tilted(float theta, float by) {
  return static_cast<float>(std::clamp(static_cast<double>(theta) + by, 0.0, 180.0));
}

constexpr double kDegreesPerPixel = 0.5;  // of a drag
constexpr float kAzimuthSteps[] = {1, 5, 15};

std::string degrees(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

ViewStep stepOfKey(CommandLineView& view, const KeyPress& key) {
  if (key == plainKey(ascii::ctrl('C'))) return ViewStep::Interrupt;
  if (key == plainKey(ascii::ctrl('Z'))) return ViewStep::Suspend;
  const bool spherical = !view.cut;
  if (key == plainKey('s') && spherical) return ViewStep::Snapshot;
  const bool side = spherical && view.projection == Projection::Vertical;
  if (side && key.size() == 1) {
    if (key == plainKey('m')) {
      view.mesh = !view.mesh;
      return ViewStep::Redraw;
    }
    if (key == plainKey('d')) {
      view.depth = !view.depth;
      return ViewStep::Redraw;
    }
  }
  const bool extended = key.size() == 2 && key.front() == '\0';
  if (!extended) return ViewStep::End;
  const auto code = static_cast<unsigned char>(key.back());
  if (code == scan::kPageUp || code == scan::kPageDown) {
    const std::size_t before = view.table;
    if (code == scan::kPageUp && view.table > 0) --view.table;
    if (code == scan::kPageDown && view.table + 1 < view.tables) ++view.table;
    if (view.table != before && !view.cutStepped) view.cutAngle.reset();
    return ViewStep::Redraw;
  }
  if (view.cut) {
    if (code != scan::kLeft && code != scan::kRight) return ViewStep::End;
    if (view.cutAngle) {
      *view.cutAngle += code == scan::kRight ? view.cutStep : -view.cutStep;
      view.cutStepped = true;
    }
    return ViewStep::Redraw;
  }
  if (!side) return ViewStep::End;
  switch (code) {
    case scan::kLeft:
      view.azimuth = turned(view.azimuth, view.azimuthStep);
      break;
    case scan::kRight:
      view.azimuth = turned(view.azimuth, -view.azimuthStep);
      break;
    case scan::kUp:
      view.theta = tilted(view.theta, -kViewStep);
      break;
    case scan::kDown:
      view.theta = tilted(view.theta, kViewStep);
      break;
    case scan::kHome:
      view.azimuth = 0;
      view.theta = 90;
      break;
    default:
      break;
  }
  return ViewStep::Redraw;
}

bool applyCommandLineKey(CommandLineView& view, const KeyPress& key) {
  const ViewStep step = stepOfKey(view, key);
  return step != ViewStep::End && step != ViewStep::Interrupt;
}

ViewStep stepOfPointer(CommandLineView& view, const PointerEvent& pointer) {
  if (view.cut || view.projection != Projection::Vertical) return ViewStep::Stay;
  using Action = PointerEvent::Action;
  if (pointer.action == Action::Wheel) {
    const std::size_t now = static_cast<std::size_t>(
        std::find(std::begin(kAzimuthSteps), std::end(kAzimuthSteps), view.azimuthStep) -
        std::begin(kAzimuthSteps));
    const std::size_t last = std::size(kAzimuthSteps) - 1;
    std::size_t next = now > last ? 1 : now;  // a step set otherwise: from the middle one
    if (pointer.wheel > 0) next = std::min(last, next + static_cast<std::size_t>(pointer.wheel));
    if (pointer.wheel < 0) {
      const auto down = static_cast<std::size_t>(-static_cast<long long>(pointer.wheel));
      next = down >= next ? 0 : next - down;
    }
    view.azimuthStep = kAzimuthSteps[next];
    return ViewStep::Stay;  // the picture stays; the status line says the step
  }
  const std::pair<int, int> at{pointer.x, pointer.y};
  if (pointer.action == Action::Press) {
    view.dragFrom = at;
    return ViewStep::Stay;
  }
  // A drag that started outside the window starts where it is first seen.
  const std::pair<int, int> from = view.dragFrom.value_or(at);
  view.dragFrom = pointer.action == Action::Release ? std::nullopt : std::optional(at);
  const int dx = at.first - from.first;
  const int dy = at.second - from.second;
  if (dx == 0 && dy == 0) return ViewStep::Stay;
  view.azimuth = turned(view.azimuth, static_cast<float>(-kDegreesPerPixel * dx));
  view.theta = tilted(view.theta, static_cast<float>(-kDegreesPerPixel * dy));
  return ViewStep::Redraw;
}

std::string snapshotName(std::string_view listing, const CommandLineView& view,
                         std::optional<CutRequest::Kind> cut, int copy) {
  std::string_view name = fileNameOf(listing);
  const std::size_t dot = name.find_last_of('.');
  // A name that is all extension (".out") is kept whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string result(name);
  if (view.tables > 1) result += "-t" + std::to_string(view.table + 1);
  if (cut) {
    result += *cut == CutRequest::Kind::Azimuth ? "-az-" : "-el-";
    result += std::to_string(std::lround(view.cutAngle.value_or(0)));
  } else {
    const bool side = view.projection == Projection::Vertical;
    const long azimuth = side ? std::lround(view.azimuth) % 360 : 0;
    const long theta = side ? std::lround(view.theta) : 0;
    result += "-" + std::to_string(azimuth) + "-" + std::to_string(theta);
  }
  if (copy > 0) result += "-" + std::to_string(copy);
  return result + ".png";
}

std::string statusText(const CommandLineRun& run, const CommandLineView& view) {
  const ListedTable& listed = run.tables()[view.table];
  std::string text = printableText(fileNameOf(run.commandLine().listing));
  const bool several = view.tables > 1;
  if (several) {
    text += "  table " + std::to_string(view.table + 1) + "/" + std::to_string(view.tables);
  }
  if (listed.frequencyMHz) text += "  " + megahertzText(*listed.frequencyMHz);
  if (view.cut && view.cutAngle) {
    text += "  cut at " + degrees(*view.cutAngle) + "  \u2190/\u2192 step";
  } else if (view.projection == Projection::Vertical) {
    text += "  azimuth " + degrees(view.azimuth) + "  theta " + degrees(view.theta);
    if (view.azimuthStep != kViewStep) text += "  step " + degrees(view.azimuthStep);
    text += "  arrows/drag turn  m mesh  d depth  s save";
  } else {
    text += "  from above  s save";
  }
  if (several) text += "  PgUp/PgDn table";
  return text + "  other keys end";
}

namespace {

Keyboard::Input waitForInput(Keyboard& keyboard) {
  for (;;) {
    Keyboard::Input input = keyboard.pollInput();
    if (!input.empty()) return input;
    keyboard.waitForInput();
  }
}

// Page Up and Page Down pass over the tables without records, which have no picture; when no
// table with records lies that way, the view stays on the one it came from.
void passEmptyTables(const CommandLineRun& run, CommandLineView& view, std::size_t from) {
  const std::vector<ListedTable>& tables = run.tables();
  if (view.table == from || view.table >= tables.size()) return;
  const bool down = view.table > from;
  for (std::size_t k = view.table;; k = down ? k + 1 : k - 1) {
    if (tables[k].records > 0) {
      view.table = k;
      return;
    }
    if (down ? k + 1 >= tables.size() : k == 0) break;
  }
  view.table = from;
}

// Stops the mouse's events when the view ends, whichever way.
class PointerReports {
 public:
  explicit PointerReports(Keyboard& keyboard) : keyboard_(keyboard) {
    keyboard_.reportPointer(true);
  }
  ~PointerReports() { keyboard_.reportPointer(false); }
  PointerReports(const PointerReports&) = delete;
  PointerReports& operator=(const PointerReports&) = delete;

 private:
  Keyboard& keyboard_;
};

// The picture on screen as a new file named as snapshotName says, enlarged as --scale asks (as
// --output is), never in place of another; the status line says which name it took, or why
// there is none.
void saveSnapshot(const CommandLineRun& run, const CommandLineView& view, const Screen& screen,
                  StatusLine& status, OutputFiles& files) {
  const auto nameFor = [&](int copy) {
    return snapshotName(run.commandLine().listing, view, std::nullopt, copy);
  };
  std::string said;
  try {
    said = "saved " + files.createNewFile(nameFor, kSnapshotNames,
                                          encodePng(screen.picture(), run.commandLine().scale));
  } catch (const WriteFailure& failure) {
    said = "cannot save " + nameFor(0) + ": " + failure.reason();
  } catch (const std::exception& failure) {
    said = "cannot save " + nameFor(0) + ": " + failure.what();
  }
  status.show(printableText(said) + "  " + statusText(run, view));
}

}  // namespace

void runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard, StatusLine& status,
                        OutputFiles& files) {
  const CommandLine& line = run.commandLine();
  CommandLineView view{
      .table = run.firstTable(),
      .tables = run.tables().size(),
      .projection = line.projection,
      .azimuth = line.azimuth,
      .cut = false,
      .cutAngle = std::nullopt,
      .cutStep = 0,
      .cutStepped = false,
      .theta = 90,
      .azimuthStep = kViewStep,
      .mesh = false,
      .depth = false,
      .dragFrom = std::nullopt,
  };
  const PointerReports pointer(keyboard);
  // An input taken while gathering mouse motion that is not mouse motion: handled next.
  std::optional<Keyboard::Input> held;
  std::string shownTitle;
  std::optional<CutRequest::Kind> drawnKind;
  // The grid of the table shown, read when another table is shown: one in memory at a time.
  std::optional<PatternGrid> grid;
  std::size_t gridTable = 0;
  for (;;) {
    const ListedTable& listed = run.tables()[view.table];
    if (!grid || gridTable != view.table) {
      grid.reset();
      grid.emplace(run.gridOf(listed));
      gridTable = view.table;
    }
    std::string title = windowTitle(
        fileNameOf(line.listing),
        {static_cast<int>(view.table) + 1, static_cast<int>(view.tables), listed.frequencyMHz});
    // Only when it changes: setting it costs the window system a round of property changes,
    // which a drag would otherwise pay on every picture.
    if (title != shownTitle) {
      screen.setTitle(title);
      shownTitle = std::move(title);
    }
    TablePicture picture = run.pictureOf(listed, *grid);
    picture.azimuth = view.azimuth;
    picture.theta = view.theta;
    picture.mesh = view.mesh;
    picture.depth = view.depth;
    // The angle drawn last is a theta of an azimuth cut and a phi of an elevation cut: it holds
    // for the same kind only (tables of one cut each may differ in kind).
    if (picture.cut && view.cutAngle && picture.cut->kind == drawnKind) {
      picture.cut->angle = view.cutAngle;
    }
    const std::optional<DrawnCut> drawn = drawTablePicture(screen, *grid, picture);
    view.cut = drawn.has_value();
    if (drawn) {
      view.cutAngle = drawn->angle;
      view.cutStep = drawn->stepAcross;
      drawnKind = picture.cut->kind;
    }
    screen.present();
    status.show(statusText(run, view));

    bool redraw = false;
    while (!redraw) {
      Keyboard::Input input = held ? std::move(*held) : waitForInput(keyboard);
      held.reset();
      if (input.resumed) {
        // The picture and the status line again, on a terminal that the shell had meanwhile.
        redraw = true;
        continue;
      }
      if (input.pointer) {
        const float step = view.azimuthStep;
        redraw = stepOfPointer(view, *input.pointer) == ViewStep::Redraw;
        // Everything already waiting is taken before the picture is drawn again.
        for (;;) {
          Keyboard::Input next = keyboard.pollInput();
          if (next.empty()) break;
          if (!next.pointer) {
            held = std::move(next);
            break;
          }
          if (stepOfPointer(view, *next.pointer) == ViewStep::Redraw) redraw = true;
        }
        if (!redraw && view.azimuthStep != step) status.show(statusText(run, view));
        continue;
      }
      const std::size_t shown = view.table;
      const ViewStep step = stepOfKey(view, input.key);
      passEmptyTables(run, view, shown);
      switch (step) {
        case ViewStep::End:
          endProgram();
        case ViewStep::Interrupt:
          interruptProgram();
        case ViewStep::Suspend:
          // Once continued, the keyboard says so (resumed), and the view shows itself again.
          keyboard.suspend();
          break;
        case ViewStep::Redraw:
          redraw = true;
          break;
        case ViewStep::Snapshot:
          saveSnapshot(run, view, screen, status, files);
          break;
        case ViewStep::Stay:
          break;
      }
    }
  }
}

}  // namespace radview
