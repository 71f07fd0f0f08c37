// radview --output FILE: the picture drawn in memory only and written whole, as PNG, SVG or an
// animated GIF of the side view turning.
#include <cmath>
#include <string>

#include "cli/picture.h"
#include "cli/run.h"
#include "console/console_streams.h"
#include "console/text_screen.h"
#include "encoders/gif_animation.h"
#include "encoders/png_image.h"
#include "encoders/svg_drawing.h"
#include "listing/output_file.h"
#include "raster/drawing.h"
#include "raster/offscreen_display.h"
#include "raster/screen.h"
#include "runtime/printable_text.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

// The frames of a .gif: the side view turned 5° a frame, a full circle from the azimuth asked.
constexpr int kTurnFrames = 72;
constexpr float kTurnStep = 5;

struct OffscreenPicture {
  TextScreen textScreen;
  OffscreenDisplay display;
  Screen screen{textScreen, display};
};

// Every frame is drawn from the one grid.
std::string encodedPicture(const CommandLine& line, const PatternGrid& grid, TablePicture picture) {
  OffscreenPicture canvas;
  switch (line.outputFormat) {
    case OutputFormat::Png:
      drawTablePicture(canvas.screen, grid, picture);
      return encodePng(canvas.screen.picture(), line.scale);
    case OutputFormat::Svg: {
      Drawing drawing;
      canvas.screen.recordDrawing(&drawing);
      drawTablePicture(canvas.screen, grid, picture);
      return writeSvg(drawing);
    }
    case OutputFormat::Gif:
      break;
  }
  GifAnimation animation(line.scale);
  const float start = picture.azimuth;
  for (int k = 0; k < kTurnFrames; ++k) {
    picture.azimuth = static_cast<float>(std::fmod(start + kTurnStep * k, 360.0));
    drawTablePicture(canvas.screen, grid, picture);
    animation.addFrame(canvas.screen.picture());
  }
  return animation.finish();
}

}  // namespace

int CommandLineRun::writeOutput(OutputFiles& outputs) {
  // Told before anything is drawn: the picture would take the listing's place.
  if (landsOn(outputs.identityOf(*line_.output), file_.identity())) {
    console_.writeError("radview: " + printableText(*line_.output) +
                        ": is the listing being read\n");
    return kExitFailure;
  }
  const ListedTable& listed = tables_[firstTable()];
  warnAboutGroups(listed);
  std::string bytes;
  try {
    const PatternGrid grid = gridOf(listed);
    bytes = encodedPicture(line_, grid, pictureOf(listed, grid));
  } catch (const RuntimeError& error) {
    return reportListingError(error);
  }
  try {
    outputs.writeFile(*line_.output, bytes);
  } catch (const WriteFailure& failure) {
    console_.writeError("radview: " + printableText(failure.path()) + ": " +
                        printableText(failure.reason()) + "\n");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace radview
