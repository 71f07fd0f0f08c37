// The sweep chart in the window or in the terminal: drawn once, and again after a stop and
// continue; s saves it, and any other key, or the window's close button, ends the view.
#pragma once

#include <string>
#include <string_view>

#include "runtime/program_end.h"

namespace radview {

class CommandLineRun;
class Keyboard;
class OutputFiles;
class Screen;
class StatusLine;

// Returns the name of the file that s writes in the current folder: NAME-chart.png, NAME the
// listing's file name without its extension; a `copy` above 0 appends "-copy".
std::string chartSnapshotName(std::string_view listing, int copy = 0);

// Returns the status line of the chart: the file and the keys that work on it.
std::string chartStatusText(const CommandLineRun& run);

// Shows the chart that the run's prepare() read and returns how the view ended: Normal, or
// Interrupt for Ctrl-C.
EndKind runChartView(CommandLineRun& run, Screen& screen, Keyboard& keyboard, StatusLine& status,
                     OutputFiles& files);

}  // namespace radview
