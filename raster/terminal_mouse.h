// The mouse in a terminal, as xterm and its kin report it once asked: button-event tracking
// (1000: presses and releases, 1002: motion while a button is held) in the SGR form (1006),
// CSI < b ; column ; row M for a press or motion and the same ending in m for a release.
#pragma once

#include <string_view>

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

// Asks for the reports, and stops them (in the reverse order).
inline constexpr std::string_view kMouseReportsOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseReportsOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

}  // namespace radview
