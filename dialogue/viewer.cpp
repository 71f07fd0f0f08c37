#include "dialogue/viewer.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "dialogue/view_keys.h"
#include "dialogue/viewer_state.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

// Returns the name of the file the dialogue opens, for the window's title: the typed name's
// last component with ".OUT", in upper case as the file-name rules make it.
std::string openedFileName(std::string_view typed) {
  const std::size_t separator = typed.find_last_of("/\\:");
  std::string name(separator == std::string_view::npos ? typed : typed.substr(separator + 1));
  name += ".OUT";
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

void runViewer(TextFile& file, Screen& screen, Keyboard& keyboard) {
  ViewerState state;

  screen.clear();
  state.baseName = keyboard.promptLine("Archivo de entrada:");
  const std::int16_t thetaCount =
      keyboard.promptInteger("Cantidad de valores de Theta computados:");
  state.projection =
      projectionOfAnswer(keyboard.promptInteger("Diagrama (1)-Horizontal (2)-Vertical:"));
  // The answers are used as typed, not checked against each other or the file.
  state.thetaSpan = std::int32_t{thetaCount} - 1;

  file.open(state.baseName + ".OUT");
  screen.setTitle(windowTitle(openedFileName(state.baseName)));
  PatternTable table(file);
  const std::optional<TableExtent> extent = table.locatePatternTable();
  // Without a table, end quietly and leave the dialogue on the text screen.
  if (!extent) endProgram();
  state.extent = *extent;
  state.peakGain = table.findPeakGain(state.extent);
  state.viewAzimuth = 0;

  const TraceTarget target{table, screen};
  do {
    file.seek(state.extent.firstRecord);
    drawFrame(screen, state.projection, state.peakGain, state.viewAzimuth);
    if (state.projection == Projection::Horizontal) {
      traceHorizontal(target, state.extent, state.thetaSpan, state.peakGain);
    } else {
      traceVertical(target, state.extent, state.thetaSpan, state.peakGain, state.viewAzimuth);
    }
    // Presented even when a key is already waiting, so that the window never lags the picture.
    screen.present();
    state.key = waitForKey(keyboard);
  } while (applyViewKey(state));

  file.close();
  endProgram();
}

}  // namespace radview
