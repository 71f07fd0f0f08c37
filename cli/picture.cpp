#include "cli/picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {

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

namespace {

DrawnCut drawCut(Screen& screen, const PatternGrid& grid, const TablePicture& picture) {
  const ListedTable& listed = *picture.table;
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

std::optional<DrawnCut> drawTablePicture(Screen& screen, const PatternGrid& grid,
                                         const TablePicture& picture) {
  if (picture.cut) return drawCut(screen, grid, picture);
  const ListedTable& listed = *picture.table;
  drawFrame(screen, picture.projection, listed.peakGain, picture.azimuth, picture.theta);
  const GridTarget target{grid, screen};
  if (picture.projection == Projection::Horizontal) {
    const HorizontalRules rules{.everyThetaRow = true, .closeRings = grid.closesWithStep()};
    traceHorizontal(target, listed.peakGain, rules);
  } else {
    const SideViewRules rules{
        .parallels = picture.mesh,
        .closeRings = picture.mesh && grid.closesWithStep(),
        .depthCue = picture.depth,
    };
    traceFromViewPoint(target, listed.peakGain, {picture.azimuth, picture.theta}, rules);
  }
  printFrameTexts(screen, picture.projection, listed.peakGain, picture.azimuth, picture.theta);
  if (const std::optional<float> megahertz = listed.frequencyAsFloat();
      picture.showFrequency && megahertz) {
    printFrequencyCaption(screen, *megahertz);
  }
  return std::nullopt;
}

}  // namespace radview
