// The tables of a listing in the window, from the command line: the dialogue's keys, plus Page
// Up and Page Down for the previous and next table, with the window's title and a status line
// on the terminal saying what is shown. The side view turns freely: the arrows and a drag with
// the left button move the viewpoint in azimuth and elevation, the wheel sets the arrows' step,
// m adds the parallels, d the depth cue, and s saves the picture as a PNG.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/command_line.h"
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
  // Showing a polar cut: the angle of the one drawn last (none: the default, the peak's), the
  // grid's step across cuts, and whether the arrows chose the angle: only then does another
  // table keep it, and starts from its own default otherwise.
  bool cut = false;
  std::optional<float> cutAngle;
  float cutStep = 0;
  bool cutStepped = false;
  // The side view's elevation (0 from above … 180 from below), the step of the left and right
  // arrows (1, 5 or 15, set by the wheel), the parallels and the depth cue.
  float theta = 90;
  float azimuthStep = 5;
  bool mesh = false;
  bool depth = false;
  // During a drag with the left button: where the pointer was last, in picture pixels.
  std::optional<std::pair<int, int>> dragFrom;
};

// What an input does to the view.
enum class ViewStep {
  End,        // the view ends
  Redraw,     // the picture is to be drawn again
  Snapshot,   // the picture on screen is to be saved
  Stay,       // nothing changes
  Interrupt,  // the program ends as by the interrupt signal (Ctrl-C)
  Suspend,    // the program stops until the shell continues it (Ctrl-Z)
};

// What a key does. In every view Ctrl-C and Ctrl-Z, which the terminal in raw mode (and the
// window) give as keys, do what they do in a terminal's own mode: interrupt and suspend. The
// view from above and a cut otherwise: as applyCommandLineKey. The side view: Left
// and Right turn the azimuth by the step (left +, right -, modulo 360), Up and Down move the
// viewpoint's theta 5° up (towards 0, from above) and down (towards 180), stopping at both
// ends, Home goes back to azimuth 0 and theta 90, m and d switch the parallels and the depth
// cue, and any other extended key redraws. In both spherical views s saves the picture; a plain
// key otherwise ends the view.
ViewStep stepOfKey(CommandLineView& view, const KeyPress& key);

// What the mouse does, in the side view only: a drag with the left button turns the azimuth
// 0.5° per pixel of horizontal motion (the pattern follows the pointer: rightwards lowers the
// azimuth) and the elevation 0.5° per pixel of vertical motion (downwards brings the top of
// the pattern towards the viewer: theta falls), theta staying within 0 … 180; the wheel steps
// the arrows' azimuth step through 1°, 5° and 15° (away from the user: larger).
ViewStep stepOfPointer(CommandLineView& view, const PointerEvent& pointer);

// The name of the file that s writes in the current folder, at the --scale enlargement: NAME the
// listing's file name without its extension, then "-tT" for table T when the listing has
// several, then for a spherical view "-AZ-THETA", the viewpoint's azimuth (0 … 359) and theta,
// the view from above being 0 and 0; for a polar cut (`cut` its kind) "-az-THETA" or "-el-PHI",
// the cut's angle. Angles are rounded to whole degrees, halves away from zero. A `copy` above 0
// adds "-copy": the names tried in turn when the first is taken.
std::string snapshotName(std::string_view listing, const CommandLineView& view,
                         std::optional<CutRequest::Kind> cut = std::nullopt, int copy = 0);

// How many names s tries (the first and its copies) before it gives up.
inline constexpr int kSnapshotNames = 1000;

// stepOfKey, told as whether the view goes on (Ctrl-C ends it, Ctrl-Z does not): in a cut the
// arrows step the cut's angle by one grid step (right on, left back); in every view Page Up and
// Page Down step the table (staying at the first and the last); any other key but s in the view
// from above, any other key in a cut, and in the side view a plain key other than m, d and s, ends
// the view (false).
bool applyCommandLineKey(CommandLineView& view, const KeyPress& key);

// The status line's text for what is shown.
std::string statusText(const CommandLineRun& run, const CommandLineView& view);

// Shows the tables until a key, or the window's close button, ends the view, and returns how:
// Normal, or Interrupt for Ctrl-C. What the reader raises while a picture is drawn is not
// caught. After a stop the picture and the status line are shown again.
// Nothing is written on standard error meanwhile: it would land on the terminal's status line,
// or over a picture in the terminal. Mouse motion that arrives faster than the picture can be
// drawn is gathered: every event already waiting is taken before the next picture is drawn, so
// that at most one redraw is ever behind. Saved pictures go to `files`.
EndKind runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                           StatusLine& status, OutputFiles& files);

}  // namespace radview
