// The picture the viewer should show for a listing: the frame and the pattern, drawn directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "raster/picture.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/screen_fixture.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview::testing {

// The picture the viewer should show: the frame and the pattern, drawn here directly.
inline Picture expectedPicture(const std::string& bytes, Projection projection,
                               std::int32_t thetaSpan, float viewAzimuth) {
  OpenListing open(bytes);
  ScreenFixture fixture;
  const std::optional<TableExtent> extent = open.table.locatePatternTable();
  EXPECT_TRUE(extent.has_value());
  if (!extent) return {};
  const float peak = open.table.findPeakGain(*extent);
  open.file.seek(extent->firstRecord);
  drawFrame(fixture.screen, projection, peak, viewAzimuth);
  const TraceTarget target{open.table, fixture.screen};
  if (projection == Projection::Horizontal) {
    traceHorizontal(target, *extent, thetaSpan, peak);
  } else {
    traceVertical(target, *extent, thetaSpan, peak, viewAzimuth);
  }
  return fixture.screen.picture();
}

}  // namespace radview::testing
