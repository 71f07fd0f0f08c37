#include "cli/picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {

namespace {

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
  return stepClosesTheCircle(first, second, last);
}

PatternGrid gridOf(PatternTable& table, const ListedTable& listed, std::int32_t thetaCount) {
  std::vector<GridRecord> records;
  records.reserve(static_cast<std::size_t>(std::max(listed.records, 0)));
  RecordStart at = table.firstRecord(listed.extent);
  while (PatternTable::hasRecord(listed.extent, at)) {
    RecordStart next;
    const PatternRecord record = table.readRecord(at, next);
    records.push_back({record.theta, record.phi, record.totalGain});
    at = next;
  }
  return PatternGrid(std::move(records), thetaCount);
}

std::optional<CutRequest> singleCutOf(const ListedTable& listed, std::int32_t thetaCount) {
  if (listed.records < 2) return std::nullopt;
  if (thetaCount == 1) return CutRequest{CutRequest::Kind::Azimuth, std::nullopt};
  if (listed.records <= thetaCount) return CutRequest{CutRequest::Kind::Elevation, std::nullopt};
  return std::nullopt;
}

namespace {

DrawnCut drawCut(Screen& screen, PatternTable& table, const TablePicture& picture) {
  const ListedTable& listed = *picture.table;
  const PatternGrid grid = gridOf(table, listed, picture.thetaCount);
  const bool azimuth = picture.cut->kind == CutRequest::Kind::Azimuth;
  const PolarCut cut =
      makeCut(grid, azimuth ? CutKind::Azimuth : CutKind::Elevation, picture.cut->angle);
  const CutCaptions captions{
      .file = std::string(picture.fileName),
      .frequencyMHz = listed.frequencyAsFloat(),
      .gainColumn = listed.gainName,
  };
  drawPolarCut(screen, cut, captions);
  return {cut.angle, azimuth ? grid.thetaStep() : grid.phiStep()};
}

}  // namespace

std::optional<DrawnCut> drawTablePicture(Screen& screen, PatternTable& table,
                                         const TablePicture& picture) {
  if (picture.cut) return drawCut(screen, table, picture);
  const ListedTable& listed = *picture.table;
  const std::int32_t thetaSpan = picture.thetaCount - 1;
  drawFrame(screen, picture.projection, listed.peakGain, picture.azimuth, picture.theta);
  const TraceTarget target{table, screen};
  if (picture.projection == Projection::Horizontal) {
    const HorizontalRules rules{
        .everyThetaRow = true,
        .closeRings = phiGoesRoundTheCircle(table, listed, picture.thetaCount),
    };
    traceHorizontal(target, listed.extent, thetaSpan, listed.peakGain, rules);
  } else {
    const SideViewRules rules{
        .parallels = picture.mesh,
        .closeRings = picture.mesh && phiGoesRoundTheCircle(table, listed, picture.thetaCount),
        .depthCue = picture.depth,
    };
    traceFromViewPoint(target, listed.extent, thetaSpan, listed.peakGain,
                       {picture.azimuth, picture.theta}, rules);
  }
  printFrameTexts(screen, picture.projection, listed.peakGain, picture.azimuth, picture.theta);
  if (const std::optional<float> megahertz = listed.frequencyAsFloat();
      picture.showFrequency && megahertz) {
    printFrequencyCaption(screen, *megahertz);
  }
  return std::nullopt;
}

}  // namespace radview
