/*
 * Computes the figures from a grid: the peak first, then the record behind it and the two
 * beamwidths, which all rest on that peak.
 */
#include "viewer/figures_of_merit.h"

#include "viewer/polar_cut.h"

namespace radview {

std::optional<std::int32_t> backRecordOf(const PatternGrid& grid, float theta, float phi) {
  const double t = theta, p = phi;
  // For a peak at phi 270 this asks for 450, which is 90 on the circle.
  if (const std::optional<std::int32_t> group = grid.groupNear(p + 180)) {
    if (const std::optional<std::int32_t> record = grid.recordNear(*group, t)) return record;
  }
  if (const std::optional<std::int32_t> group = grid.groupNear(p)) {
    if (const std::optional<std::int32_t> record = grid.recordNear(*group, -t)) return record;
  }
  return std::nullopt;
}

FiguresOfMerit figuresOf(const PatternGrid& grid) {
  FiguresOfMerit figures;
  figures.peak = grid.peak();
  // An empty grid stops here, before a cut is made from it.
  if (!figures.peak) return figures;
  const Peak& peak = *figures.peak;
  // A peak without signal gets no ratio, but the beamwidths are still asked for.
  if (!isNoSignal(peak.gain)) {
    figures.backRecord = backRecordOf(grid, peak.theta, peak.phi);
    if (figures.backRecord) {
      const float back = grid.records()[static_cast<std::size_t>(*figures.backRecord)].gain;
      figures.frontToBack = frontToBackOf(peak.gain, back);
    }
  }
  figures.azimuthBeamwidth = cutFiguresOf(makeCut(grid, CutKind::Azimuth)).beamwidth;
  figures.elevationBeamwidth = cutFiguresOf(makeCut(grid, CutKind::Elevation)).beamwidth;
  return figures;
}

}  // namespace radview
