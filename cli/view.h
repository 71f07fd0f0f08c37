// The command line's view of a listing's tables, in the window or in the terminal. The keys and
// mouse gestures are those of cli/view_actions.h; the window's title and a status line on the
// terminal show which table and viewpoint are on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/command_line.h"
#include "cli/picture_view.h"
#include "raster/display.h"
#include "raster/key_press.h"
#include "runtime/program_end.h"

namespace radview {

class CommandLineRun;
class Keyboard;
class OutputFiles;
class Screen;
class StatusLine;

struct CommandLineView {
  std::size_t table = 0;  // 0-based
  std::size_t tables = 1;
  Projection projection = Projection::Vertical;
  float azimuth = 0;  // 0 ≤ azimuth < 360
  // For a polar cut: the angle of the cut drawn last (none means the peak's), the grid's step
  // between cuts, and whether the arrows chose the angle. Only a chosen angle is kept when
  // another table is shown; otherwise that table starts from its own default.
  bool cut = false;
  std::optional<float> cutAngle;
  float cutStep = 0;
  bool cutStepped = false;
  // The side view's elevation (0 from above to 180 from below), the step of the left and right
  // arrows (1, 5 or 15, set by the wheel), and whether the parallels and the depth cue are on.
  float theta = 90;
  float azimuthStep = 5;
  bool mesh = false;
  bool depth = false;
  // While the left button drags: the pointer's last position, in picture pixels.
  std::optional<std::pair<int, int>> dragFrom;
  // The antenna inside the spherical views (w), or alone.
  bool structure = false;
  bool structureOnly = false;
};

// What an input does to the view.
enum class ViewStep {
  End,        // the view ends
  Redraw,     // the picture is to be drawn again
  Snapshot,   // the picture on screen is to be saved
  Stay,       // nothing changes
  Interrupt,  // the program ends as by the interrupt signal (Ctrl-C)
  Suspend,    // the program stops until the shell continues it (Ctrl-Z)
  Keys,       // the status line is to show the keys' words
};

// Applies a key to the view and returns what follows from it. The key's action comes from the
// view actions' table for the view shown: Left and Right turn the side view's azimuth by the
// step (Left +, Right -, modulo 360) or step a cut's angle by one grid step (Right on, Left
// back); Up and Down move the side view's theta 5 degrees towards 0 or 180, stopping there;
// Page Up and Page Down step the table, stopping at the first and the last; Ctrl-C and Ctrl-Z,
// which raw mode delivers as keys, interrupt and suspend as a cooked terminal would. A key
// without an action redraws the side view if it is an extended key and ends the view otherwise.
ViewStep stepOfKey(CommandLineView& view, const KeyPress& key);

// Applies a mouse event to the side view (other views ignore the mouse). A drag with the left
// button turns the azimuth 0.5 degrees per pixel of horizontal motion, so that the pattern
// follows the pointer, and theta 0.5 degrees per pixel of vertical motion (moving down tilts
// the top of the pattern towards the viewer), keeping theta within 0 to 180. The wheel steps
// the arrows' step through 1, 5 and 15 degrees, larger away from the user.
ViewStep stepOfPointer(CommandLineView& view, const PointerEvent& pointer);

// Returns the name of the file that s writes in the current folder: NAME, the listing's file
// name without its extension; "-tT" for table T when the listing has several; then for a
// spherical view "-AZ-THETA", the viewpoint's azimuth (0 to 359) and theta (0 and 0 for the
// view from above), or for a polar cut of kind `cut` "-az-THETA" or "-el-PHI". Angles are
// rounded to whole degrees, halves away from zero. A `copy` above 0 appends "-copy", for the
// names tried when the first one is taken.
std::string snapshotName(std::string_view listing, const CommandLineView& view,
                         std::optional<CutRequest::Kind> cut = std::nullopt, int copy = 0);

// How many names s tries, the first and its copies, before it reports that the file exists.
inline constexpr int kSnapshotNames = 1000;

// Saves the picture on screen as a new file, enlarged `scale` times as --output is, never
// replacing another file: the first of the names nameFor(0), nameFor(1), ... that is free. The
// status line shows the name it took, or why it could not be saved, then `statusAfter`.
void saveShownPicture(const Screen& screen, int scale,
                      const std::function<std::string(int copy)>& nameFor,
                      std::string_view statusAfter, StatusLine& status, OutputFiles& files,
                      Language language);

// Applies a key as stepOfKey does and returns whether the view goes on: false after a key that
// ends it or Ctrl-C, true otherwise (Ctrl-Z included).
bool applyCommandLineKey(CommandLineView& view, const KeyPress& key);

// Returns the status line for what is on screen: the file, the table and frequency, the
// viewpoint or the cut's angle, and "? keys".
std::string statusText(const CommandLineRun& run, const CommandLineView& view);

// Returns what ? shows on the status line: the words of the keys that work in `view` (paging
// only with several tables, the depth cue only when it can be drawn), then "other keys end". At
// most 80 columns in either language.
std::string keysText(PictureView view, bool severalTables, Language language, bool depthCue = true);

// Shows the tables until a key or the window's close button ends the view, and returns how it
// ended: Normal, or Interrupt for Ctrl-C. Errors the reader raises while drawing propagate.
// After a stop and continue, the picture and the status line are shown again. Nothing is
// written to standard error meanwhile, since it would land on the status line or over a picture
// in the terminal. All mouse events already waiting are applied before the next redraw, so the
// picture is never more than one redraw behind the pointer. Snapshots are written to `files`.
EndKind runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                           StatusLine& status, OutputFiles& files);

}  // namespace radview
