#include "cli/view.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <vector>

#include "cli/antenna_views.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "cli/view_actions.h"
#include "console/keyboard.h"
#include "console/status_line.h"
#include "encoders/png_image.h"
#include "listing/output_file.h"
#include "raster/screen.h"
#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "viewer/angles.h"
#include "viewer/view_step.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

// The azimuth turned by `by`, kept within 0 to 360.
float turned(float azimuth, float by) {
  return azimuthInCircle(static_cast<double>(azimuth) + by);
}

// Theta moved by `by`, kept within 0 to 180.
float tilted(float theta, float by) {
  return static_cast<float>(std::clamp(static_cast<double>(theta) + by, 0.0, 180.0));
}

constexpr double kDegreesPerPixel = 0.5;  // of a drag

// What to use instead of a picture that draws no line, as its message says.
std::string_view insteadOf(Message why) {
  switch (why) {
    case Message::NoLineInSideView:
    case Message::NoLineInElevationCut:
      return "--cut azimuth";
    case Message::NoLineFromAbove:
    case Message::NoLineInAzimuthCut:
      return "--cut elevation";
    default:
      return "--summary";
  }
}

// Angles with one decimal, as the captions write them.
std::string degrees(float value) {
  return fixedDecimals(value, 1);
}

// The antenna alone of a listing without pattern tables pages through its FREQUENCY blocks.
bool pagesBlocks(const CommandLineRun& run) {
  return run.tables().empty();
}

std::size_t pageCount(const CommandLineRun& run) {
  return pagesBlocks(run) ? run.blockAntennas().size() : run.tables().size();
}

// The frequency of the table, or the block, shown.
std::optional<double> frequencyShown(const CommandLineRun& run, std::size_t page) {
  return pagesBlocks(run) ? run.blockAntennas()[page].frequencyMHz
                          : run.tables()[page].frequencyMHz;
}

PictureView pictureViewOf(const CommandLineView& view) {
  if (view.structureOnly) return PictureView::Antenna;
  if (view.cut) return PictureView::Cut;
  return view.projection == Projection::Vertical ? PictureView::Side : PictureView::Above;
}

// Applies the action of a row's key, or with `reverse` of its reverse key.
ViewStep perform(CommandLineView& view, ViewAction action, bool reverse) {
  switch (action) {
    case ViewAction::Turn:
      view.azimuth = turned(view.azimuth, reverse ? -view.azimuthStep : view.azimuthStep);
      return ViewStep::Redraw;
    case ViewAction::StepCut:
      if (view.cutAngle) {
        *view.cutAngle += reverse ? -view.cutStep : view.cutStep;
        view.cutStepped = true;
      }
      return ViewStep::Redraw;
    case ViewAction::Tilt:
      view.theta = tilted(view.theta, reverse ? kViewStep : -kViewStep);
      return ViewStep::Redraw;
    case ViewAction::Home:
      view.azimuth = 0;
      view.theta = 90;
      return ViewStep::Redraw;
    case ViewAction::Mesh:
      view.mesh = !view.mesh;
      return ViewStep::Redraw;
    case ViewAction::Depth:
      view.depth = !view.depth;
      return ViewStep::Redraw;
    case ViewAction::Structure:
      view.structure = !view.structure;
      return ViewStep::Redraw;
    case ViewAction::Save:
      return ViewStep::Snapshot;
    case ViewAction::Table: {
      const std::size_t before = view.table;
      if (!reverse && view.table > 0) --view.table;
      if (reverse && view.table + 1 < view.tables) ++view.table;
      if (view.table != before && !view.cutStepped) view.cutAngle.reset();
      return ViewStep::Redraw;
    }
    case ViewAction::Interrupt:
      return ViewStep::Interrupt;
    case ViewAction::Suspend:
      return ViewStep::Suspend;
    case ViewAction::Keys:
      return ViewStep::Keys;
    case ViewAction::Drag:
    case ViewAction::Wheel:
      break;
  }
  return ViewStep::Stay;
}

}  // namespace

ViewStep stepOfKey(CommandLineView& view, const KeyPress& key) {
  const PictureView shown = pictureViewOf(view);
  if (const std::optional<KeyAction> found = actionOfKey(key, shown)) {
    return perform(view, found->spec->action, found->reverse);
  }
  // As in the dialogue, an extended key without an action redraws the side view.
  const bool extended = key.size() == 2 && key.front() == '\0';
  return shown == PictureView::Side && extended ? ViewStep::Redraw : ViewStep::End;
}

bool applyCommandLineKey(CommandLineView& view, const KeyPress& key) {
  const ViewStep step = stepOfKey(view, key);
  return step != ViewStep::End && step != ViewStep::Interrupt;
}

ViewStep stepOfPointer(CommandLineView& view, const PointerEvent& pointer) {
  using Action = PointerEvent::Action;
  const bool wheel = pointer.action == Action::Wheel;
  if (!worksIn(wheel ? ViewAction::Wheel : ViewAction::Drag, pictureViewOf(view))) {
    return ViewStep::Stay;
  }
  if (wheel) {
    const std::size_t now = static_cast<std::size_t>(
        std::find(std::begin(kArrowSteps), std::end(kArrowSteps), view.azimuthStep) -
        std::begin(kArrowSteps));
    const std::size_t last = std::size(kArrowSteps) - 1;
    std::size_t next = now > last ? 1 : now;  // a step not in the list starts from the middle
    if (pointer.wheel > 0) next = std::min(last, next + static_cast<std::size_t>(pointer.wheel));
    if (pointer.wheel < 0) {
      const auto down = static_cast<std::size_t>(-static_cast<long long>(pointer.wheel));
      next = down >= next ? 0 : next - down;
    }
    view.azimuthStep = kArrowSteps[next];
    return ViewStep::Stay;  // the picture stays; the status line shows the step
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
  const Language language = run.language();
  std::string text = printableText(fileNameOf(run.commandLine().listing));
  const bool several = view.tables > 1;
  if (several) {
    text += "  " + say(language, pagesBlocks(run) ? Message::StatusFrequency : Message::StatusTable,
                       {std::to_string(view.table + 1), std::to_string(view.tables)});
  }
  if (const std::optional<double> megahertz = frequencyShown(run, view.table)) {
    text += "  " + megahertzText(*megahertz);
  }
  const PictureView shown = pictureViewOf(view);
  if (shown == PictureView::Cut) {
    if (view.cutAngle)
      text += "  " + say(language, Message::StatusCutAt, {degrees(*view.cutAngle)});
  } else if (shown == PictureView::Side || shown == PictureView::Antenna) {
    text += "  " +
            say(language, Message::StatusViewPoint, {degrees(view.azimuth), degrees(view.theta)});
    if (view.azimuthStep != kViewStep) {
      text += "  " + say(language, Message::StatusStep, {degrees(view.azimuthStep)});
    }
  } else {
    text += "  " + std::string(wordsOf(Message::StatusFromAbove, language));
  }
  return text + "  " + std::string(wordsOf(Message::StatusKeys, language));
}

std::string keysText(PictureView view, bool severalTables, Language language, bool depthCue) {
  std::string text;
  for (const ViewActionSpec& spec : viewActionTable()) {
    if (spec.status.english.empty() || !spec.views.has(view)) continue;
    // With one table there is no other to page to.
    if (spec.action == ViewAction::Table && !severalTables) continue;
    if (spec.action == ViewAction::Depth && !depthCue) continue;
    text += std::string(spec.status.in(language)) + "  ";
  }
  return text + std::string(kOtherKeysStatus.in(language));
}

namespace {

Keyboard::Input waitForInput(Keyboard& keyboard) {
  for (;;) {
    Keyboard::Input input = keyboard.pollInput();
    if (!input.empty()) return input;
    keyboard.waitForInput();
  }
}

// Moves Page Up and Page Down past the tables without records, which have no picture; when no
// table with records lies that way, the view stays on the table it came from.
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

// Asks for the mouse's events while the view runs, and stops them however it ends.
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

// Saves the picture on screen as a new file named by snapshotName.
void saveSnapshot(const CommandLineRun& run, const CommandLineView& view,
                  std::optional<CutRequest::Kind> cut, const Screen& screen, StatusLine& status,
                  OutputFiles& files) {
  saveShownPicture(
      screen, run.commandLine().scale,
      [&](int copy) { return snapshotName(run.commandLine().listing, view, cut, copy); },
      statusText(run, view), status, files, run.language());
}

}  // namespace

void saveShownPicture(const Screen& screen, int scale,
                      const std::function<std::string(int copy)>& nameFor,
                      std::string_view statusAfter, StatusLine& status, OutputFiles& files,
                      Language language) {
  std::string said;
  try {
    said = say(language, Message::Saved,
               {files.createNewFile(nameFor, kSnapshotNames, encodePng(screen.picture(), scale))});
  } catch (const WriteFailure& failure) {
    said = say(language, Message::CannotSave, {nameFor(0), failure.reason()});
  } catch (const std::exception& failure) {
    said = say(language, Message::CannotSave, {nameFor(0), failure.what()});
  }
  status.show(printableText(said) + "  " + std::string(statusAfter));
}

EndKind runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                           StatusLine& status, OutputFiles& files) {
  const CommandLine& line = run.commandLine();
  CommandLineView view{
      .table = run.firstTable(),
      .tables = pageCount(run),
      .projection = line.projection,
      .azimuth = line.azimuth,
      .cut = false,
      .cutAngle = std::nullopt,
      .cutStep = 0,
      .cutStepped = false,
      .theta = line.tilt,
      .azimuthStep = kViewStep,
      .mesh = line.mesh,
      .depth = line.depth,
      .dragFrom = std::nullopt,
      .structure = line.structure || line.currents,
      .structureOnly = line.structureOnly,
  };
  const PointerReports pointer(keyboard);
  // An input met while gathering mouse motion that is not mouse motion; it is handled next.
  std::optional<Keyboard::Input> held;
  std::string shownTitle;
  std::optional<CutRequest::Kind> drawnKind;
  // The grid of the table shown, read when another table is shown: one in memory at a time.
  std::optional<PatternGrid> grid;
  std::size_t gridTable = 0;
  for (;;) {
    const bool blocks = pagesBlocks(run);
    if (!blocks && (!grid || gridTable != view.table)) {
      grid.reset();
      grid.emplace(run.gridOf(run.tables()[view.table]));
      gridTable = view.table;
    }
    std::string title = windowTitle(
        fileNameOf(line.listing), {static_cast<int>(view.table) + 1, static_cast<int>(view.tables),
                                   frequencyShown(run, view.table)});
    // Set only when it changes: setting it costs the window system a round of property changes,
    // which a drag would otherwise pay on every picture.
    if (title != shownTitle) {
      screen.setTitle(title);
      shownTitle = std::move(title);
    }
    TablePicture picture =
        blocks ? run.blockPictureOf(view.table) : run.pictureOf(run.tables()[view.table], *grid);
    picture.azimuth = view.azimuth;
    picture.theta = view.theta;
    picture.mesh = view.mesh;
    picture.depth = view.depth;
    picture.showStructure = view.structure;
    // The angle drawn last is a theta for an azimuth cut and a phi for an elevation cut, so it
    // carries over only to a cut of the same kind (tables of one cut each may differ in kind).
    if (picture.cut && view.cutAngle && picture.cut->kind == drawnKind) {
      picture.cut->angle = view.cutAngle;
    }
    std::optional<DrawnCut> drawn;
    if (blocks) {
      drawAntennaAlone(screen, picture);
    } else {
      drawn = drawTablePicture(screen, *grid, picture);
    }
    view.cut = drawn.has_value();
    if (drawn) {
      view.cutAngle = drawn->angle;
      view.cutStep = drawn->stepAcross;
      drawnKind = picture.cut->kind;
    }
    screen.present();
    // A table paged to whose picture draws no line is not shown silently empty: the status
    // line says why, and what to use instead.
    const std::optional<Message> why = blocks ? std::nullopt : whyNoPatternLine(*grid, picture);
    if (why) {
      status.show(say(run.language(), Message::StatusNoLine,
                      {std::to_string(run.tables()[view.table].number), insteadOf(*why)}));
    } else {
      status.show(statusText(run, view));
    }

    bool redraw = false;
    while (!redraw) {
      Keyboard::Input input = held ? std::move(*held) : waitForInput(keyboard);
      held.reset();
      if (input.ended) return EndKind::Normal;
      if (input.resumed) {
        // The shell had the terminal meanwhile: show the picture and the status line again.
        redraw = true;
        continue;
      }
      if (input.pointer) {
        const float step = view.azimuthStep;
        redraw = stepOfPointer(view, *input.pointer) == ViewStep::Redraw;
        // Apply everything already waiting before the picture is drawn again.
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
          return EndKind::Normal;
        case ViewStep::Interrupt:
          return EndKind::Interrupt;
        case ViewStep::Suspend:
          // Once the program is continued, the keyboard reports it (resumed) and the view is
          // shown again.
          keyboard.suspend();
          break;
        case ViewStep::Redraw:
          redraw = true;
          break;
        case ViewStep::Snapshot:
          saveSnapshot(run, view, view.cut ? drawnKind : std::nullopt, screen, status, files);
          break;
        case ViewStep::Keys:
          status.show(keysText(pictureViewOf(view), view.tables > 1, run.language()));
          break;
        case ViewStep::Stay:
          break;
      }
    }
  }
}

}  // namespace radview
