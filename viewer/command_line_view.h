// The tables of a listing in the window, from the command line: the dialogue's keys, plus Page
// Up and Page Down for the previous and next table, with the window's title and a status line
// on the terminal saying what is shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "services/key_press.h"
#include "viewer/command_line.h"

namespace radview {

class CommandLineRun;
class Keyboard;
class Screen;
class StatusLine;

struct CommandLineView {
  std::size_t table = 0;  // 0-based
  std::size_t tables = 1;
  Projection projection = Projection::Vertical;
  float azimuth = 0;  // 0 ≤ azimuth < 360
  // Showing a polar cut: the angle of the one drawn last (none: the default, the peak's) and
  // the grid's step across cuts.
  bool cut = false;
  std::optional<float> cutAngle;
  float cutStep = 0;
};

// What a key does: the arrows turn the side view 5° (left +5, right −5, modulo 360), or step a
// cut's angle by one grid step (right on, left back); Page Up and Page Down step the table
// (staying at the first and the last); any other extended key redraws the side view; a plain
// key, and in the view from above or a cut any other key, ends it. True when the picture is to
// be drawn again.
bool applyCommandLineKey(CommandLineView& view, const KeyPress& key);

// The status line's text for what is shown.
std::string statusText(const CommandLineRun& run, const CommandLineView& view);

// Shows the tables until a key ends the view; ends the program (endProgram), never returns.
// Nothing is written on standard error meanwhile: it would land on the terminal's status line,
// or over a picture in the terminal.
[[noreturn]] void runCommandLineView(CommandLineRun& run, Screen& screen, Keyboard& keyboard,
                                     StatusLine& status);

}  // namespace radview
