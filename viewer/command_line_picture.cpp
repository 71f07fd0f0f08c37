#include "viewer/command_line_picture.h"

#include <cmath>

#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {

namespace {

constexpr double kSamePhi = 0.01;

std::int16_t diagramKindOf(Projection projection) {
  return projection == Projection::Horizontal ? kHorizontalDiagram : std::int16_t{2};
}

// Walks from the extent's first record on every call, so the caller must keep the number below the
// table's record count.
float phiOfRecord(PatternTable& table, const TableExtent& extent, RecordNumber number) {
  const RecordStart at =
      table.skipRecords(table.firstRecord(extent), static_cast<std::int32_t>(number));
  RecordStart next;
  return table.readRecord(at, next).phi;
}

}  // namespace

bool phiGoesRoundTheCircle(PatternTable& table, const ListedTable& listed,
                           std::int32_t thetaCount) {
  if (thetaCount < 1 || listed.records % thetaCount != 0) return false;
  const std::int32_t groups = listed.records / thetaCount;
  if (groups < 2) return false;
  const double first = phiOfRecord(table, listed.extent, 0);
  const double second = phiOfRecord(table, listed.extent, thetaCount);
  const double last =
      phiOfRecord(table, listed.extent, static_cast<RecordNumber>(groups - 1) * thetaCount);
  return std::fabs(last + (second - first) - (first + 360.0)) <= kSamePhi;
}

void drawTablePicture(Screen& screen, PatternTable& table, const TablePicture& picture) {
  const ListedTable& listed = *picture.table;
  const std::int16_t kind = diagramKindOf(picture.projection);
  const std::int32_t thetaSpan = picture.thetaCount - 1;
  drawFrame(screen, kind, listed.peakGain, picture.azimuth);
  const TraceTarget target{table, screen};
  if (picture.projection == Projection::Horizontal) {
    const HorizontalRules rules{
        .everyThetaRow = true,
        .closeRings = phiGoesRoundTheCircle(table, listed, picture.thetaCount),
    };
    traceHorizontal(target, listed.extent, thetaSpan, listed.peakGain, rules);
  } else {
    traceVertical(target, listed.extent, thetaSpan, listed.peakGain, picture.azimuth);
  }
  printFrameTexts(screen, kind, listed.peakGain, picture.azimuth);
  if (picture.showFrequency && listed.frequencyMHz) {
    printFrequencyCaption(screen, static_cast<float>(*listed.frequencyMHz));
  }
}

}  // namespace radview
