// The mouse in a terminal, as xterm and its kin report it once asked: button-event tracking
// (1000: presses and releases, 1002: motion while a button is held) in the SGR form (1006),
// CSI < b ; column ; row M for a press or motion and the same ending in m for a release.
#pragma once

namespace radview {

// One report: the button code b (0 left, 1 middle, 2 right, +32 motion, 64 and 65 the wheel,
// +4 Shift, +8 Meta, +16 Ctrl), and the cell, from 1.
struct TerminalMouse {
  int button = 0;
  int column = 1;
  int row = 1;
  bool released = false;
  friend bool operator==(const TerminalMouse&, const TerminalMouse&) = default;
};

}  // namespace radview
