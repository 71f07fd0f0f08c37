/*
 * Makes a full-sphere listing in memory, finds its pattern table and peak gain with the viewer's
 * own reader, and draws the frame and then the trace on a screen that shows on a fake display.
 */
#include "tests/support/full_sphere_picture.h"

#include <stdexcept>

#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview::testing {

Picture fullSpherePicture(int stepDegrees, float viewAzimuth) {
  FakeFileSystem files;
  files.addFile("/WORK/GRID.OUT", makeListing(ListingShape::fullSphere(stepDegrees)));
  TextFile file(files);
  file.open("GRID.OUT");
  PatternTable table(file);
  const std::optional<TableExtent> extent = table.locatePatternTable();
  if (!extent) throw std::logic_error("no table in the generated listing");
  const float peak = table.findPeakGain(*extent);

  TextScreen text;
  FakeDisplay display;
  Screen screen(text, display);
  // The trace starts at the first record, wherever the peak search left the file.
  file.seek(extent->firstRecord);
  drawFrame(screen, Projection::Vertical, peak, viewAzimuth);
  // Integer division: a step of 5 gives 36 theta intervals for 37 angles, so the step should
  // divide 180 exactly.
  traceVertical({table, screen}, *extent, 180 / stepDegrees, peak, viewAzimuth);
  Picture picture = screen.picture();
  file.close();
  return picture;
}

}  // namespace radview::testing
