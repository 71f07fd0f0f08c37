/*
 * Runs a comparison from the command line without a window: it lists or sums up the listings one
 * by one, picks the first view of the picture, and writes that picture to a file. The list and
 * summary build a separate single-listing run for each listing and column, while the picture needs
 * a ComparedListings that has already been prepared. Failures of a listing become an exit status
 * there; those of the picture come back as a Result.
 */
#include "cli/compared_run.h"

#include <string>
#include <vector>

#include "cli/diagnostics.h"
#include "cli/file_column.h"
#include "cli/run.h"
#include "console/console_streams.h"
#include "console/text_screen.h"
#include "encoders/png_image.h"
#include "encoders/svg_drawing.h"
#include "listing/output_file.h"
#include "listing/text_file.h"
#include "raster/drawing.h"
#include "raster/offscreen_display.h"
#include "raster/screen.h"
#include "runtime/printable_text.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

// JSON wins when both flags are set.
RowForm formOf(const CommandLine& line) {
  if (line.json) return RowForm::Json;
  return line.csv ? RowForm::Csv : RowForm::Text;
}

}  // namespace

int listEachListing(const CommandLine& line, FileSystem& files, ConsoleStreams& console,
                    const Diagnostics& diagnostics) {
  const bool fileColumn = line.listings.size() > 1;
  const std::size_t width = fileColumnWidth(line.listings);
  // Each column --gain names is summed up in turn, the table's gain column saying which (the
  // list takes one).
  std::vector<GainChoice> columns =
      line.gains.empty() ? std::vector<GainChoice>{line.gain} : line.gains;
  // The pair replaces any columns chosen above, and each of the two is then summed up as an
  // ordinary column.
  if (line.coCross) columns = {GainChoice::Vertical, GainChoice::Horizontal};
  // Holds the first failure only: if the second of three listings fails, the third still runs and
  // the second's status is returned.
  std::optional<int> status;
  // The first run that yields a compare base supplies it to every later run, across columns and
  // listings alike.
  SummaryEntry base;
  bool haveBase = false;
  bool first = true;
  for (std::size_t k = 0; k < line.listings.size(); ++k) {
    for (const GainChoice column : columns) {
      // Each run gets a command line cut down to one listing and one column, with the lists
      // cleared so that it does not see a comparison again.
      CommandLine one = line;
      one.listing = line.listings[k];
      one.listings = {one.listing};
      one.gain = column;
      one.gains.clear();
      one.coCross = false;
      FileColumnStreams rows(console, fileColumn ? one.listing : std::string(), formOf(line),
                             fileColumn ? width : 0, first);
      first = false;
      TextFile file(files);
      CommandLineRun run(one, file, rows);
      if (haveBase) run.setCompareBase(base);
      Result<> done = run.prepare();
      if (done) done = line.list ? run.list() : run.summary();
      // Taken before the failure check, so a run that fails after finding its base still passes it
      // on.
      if (!haveBase && run.compareBase()) {
        base = *run.compareBase();
        haveBase = true;
      }
      if (!done) {
        const int failed = diagnostics.report(done.error());
        if (!status) status = failed;
        // Leaves the column loop only: the listing's remaining columns are skipped and the next
        // listing follows.
        break;
      }
    }
  }
  return status.value_or(kExitSuccess);
}

ComparedView firstComparedView(const ComparedListings& listings) {
  const CommandLine& line = listings.commandLine();
  ComparedView view{.projection = line.projection,
                    .azimuth = line.azimuth,
                    .theta = line.tilt,
                    .mesh = line.mesh,
                    .cut = line.cut,
                    .structure = line.structure || line.currents};
  // A turning GIF needs a spherical view, so it is never switched to a cut.
  const bool turning = line.output && line.outputFormat == OutputFormat::Gif;
  if (!view.cut && !line.projectionGiven && !turning && !listings.patterns().empty()) {
    // The first pattern alone decides. The cut gets no angle, which leaves the drawing to use that
    // pattern's peak.
    if (const std::optional<CutKind> single = listings.patterns().front().grid.singleCut()) {
      view.cut = CutRequest{
          *single == CutKind::Azimuth ? CutRequest::Kind::Azimuth : CutRequest::Kind::Elevation,
          std::nullopt};
    }
  }
  return view;
}

// The caller must have made sure that an output path is set, as it is dereferenced unchecked.
Result<> writeComparedOutput(ComparedListings& listings, OutputFiles& outputs) {
  const CommandLine& line = listings.commandLine();
  // Checked before anything is drawn or written, since writing would replace a listing that was
  // read as input.
  if (listings.landsOnAListing(outputs, *line.output)) {
    return failure(say(line.language, Message::IsTheListing, {printableText(*line.output)}));
  }
  TextScreen textScreen;
  OffscreenDisplay display;
  Screen screen{textScreen, display};
  const ComparedView view = firstComparedView(listings);
  std::string bytes;
  try {
    if (line.outputFormat == OutputFormat::Svg) {
      Drawing drawing;
      // Attached before drawing, because the SVG is made from what was recorded and not from the
      // pixels.
      screen.recordDrawing(&drawing);
      drawComparedPicture(screen, listings, view);
      bytes = writeSvg(drawing);
    } else {
      drawComparedPicture(screen, listings, view);
      bytes = encodePng(screen.picture(), line.scale);
    }
  } catch (const RuntimeError& error) {
    // What a picture raises (a gain or an angle beyond a float's range), as a failure of the
    // first listing's.
    return failure(say(line.language, Message::PathSays,
                       {printableText(line.listings.front()), errorMessage(error.code())}));
  }
  // The bytes are complete by now, so a picture that fails to draw never touches the output file.
  try {
    outputs.writeFile(*line.output, bytes);
  } catch (const WriteFailure& refused) {
    return failure(printableText(refused.path()) + ": " + printableText(refused.reason()));
  }
  return {};
}

}  // namespace radview
