// radview --output FILE: the picture drawn in memory and written whole, as PNG, SVG or an
// animated GIF of the side view turning; or the sweep chart, as PNG or SVG.
#include <cmath>
#include <string>

#include "cli/antenna_views.h"
#include "cli/chart.h"
#include "cli/picture.h"
#include "cli/run.h"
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
#include "viewer/angles.h"

namespace radview {

namespace {

// The frames of a .gif: the side view turned 5 degrees a frame, a full circle from the starting
// azimuth.
constexpr int kTurnFrames = 72;
constexpr float kTurnStep = 5;

struct OffscreenPicture {
  TextScreen textScreen;
  OffscreenDisplay display;
  Screen screen{textScreen, display};
};

std::string encodedChart(const CommandLineRun& run) {
  const CommandLine& line = run.commandLine();
  OffscreenPicture canvas;
  if (line.outputFormat == OutputFormat::Svg) {
    Drawing drawing;
    canvas.screen.recordDrawing(&drawing);
    drawChart(canvas.screen, run);
    return writeSvg(drawing);
  }
  drawChart(canvas.screen, run);
  return encodePng(canvas.screen.picture(), line.scale);
}

// Every frame is drawn by `draw` from the one picture, turned for a .gif.
template <class Draw>
std::string encodedPicture(const CommandLine& line, TablePicture picture, Draw&& draw) {
  OffscreenPicture canvas;
  switch (line.outputFormat) {
    case OutputFormat::Png:
      draw(canvas.screen, picture);
      return encodePng(canvas.screen.picture(), line.scale);
    case OutputFormat::Svg: {
      Drawing drawing;
      canvas.screen.recordDrawing(&drawing);
      draw(canvas.screen, picture);
      return writeSvg(drawing);
    }
    case OutputFormat::Gif:
      break;
  }
  GifAnimation animation(line.scale);
  const float start = picture.azimuth;
  for (int k = 0; k < kTurnFrames; ++k) {
    picture.azimuth = static_cast<float>(degreesInCircle(start + kTurnStep * k));
    draw(canvas.screen, picture);
    animation.addFrame(canvas.screen.picture());
  }
  return animation.finish();
}

// Writes the file whole, or returns the failure the file system reports.
Result<> writtenWhole(OutputFiles& outputs, const std::string& path, std::string_view bytes) {
  try {
    outputs.writeFile(path, bytes);
  } catch (const WriteFailure& refused) {
    return failure(printableText(refused.path()) + ": " + printableText(refused.reason()));
  }
  return {};
}

}  // namespace

Result<> CommandLineRun::writeOutput(OutputFiles& outputs) {
  // Checked before anything is drawn: the picture would replace the listing.
  if (landsOn(outputs.identityOf(*line_.output), file_.identity())) {
    return failure(say(language(), Message::IsTheListing, {printableText(*line_.output)}));
  }
  if (line_.chart) {
    const Result<std::string> chart = reading([&] { return encodedChart(*this); });
    if (!chart) return unexpected(chart.error());
    return writtenWhole(outputs, *line_.output, *chart);
  }
  if (tables_.empty()) {
    // The antenna alone of a listing without pattern tables.
    const std::string bytes = encodedPicture(line_, blockPictureOf(firstTable()), drawAntennaAlone);
    return writtenWhole(outputs, *line_.output, bytes);
  }
  const ListedTable& listed = tables_[firstTable()];
  warnAboutGroups(listed);
  const Result<std::string> bytes = reading([&] {
    const PatternGrid grid = gridOf(listed);
    return encodedPicture(line_, pictureOf(listed, grid),
                          [&](Screen& screen, const TablePicture& picture) {
                            drawTablePicture(screen, grid, picture);
                          });
  });
  if (!bytes) return unexpected(bytes.error());
  return writtenWhole(outputs, *line_.output, *bytes);
}

}  // namespace radview
