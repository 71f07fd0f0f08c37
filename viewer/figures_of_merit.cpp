/*
 * Fills the figures in stages, leaving empty what cannot be measured. The grid supplies the peak,
 * backRecordOf finds the record behind it, and two cuts supply the widths, edges and lobe levels.
 * A grid without records returns at once, while a peak without signal returns after the beamwidths
 * are copied.
 */
#include "viewer/figures_of_merit.h"

#include <cmath>

#include "viewer/angles.h"
#include "viewer/polar_cut.h"

namespace radview {

std::optional<std::int32_t> backRecordOf(const PatternGrid& grid, float theta, float phi) {
  const double t = theta, p = phi;
  if (const std::optional<std::int32_t> group = grid.groupNear(p + 180)) {
    if (const std::optional<std::int32_t> record = grid.recordNear(*group, t)) return record;
  }
  // This is reached also when a group lies near phi + 180 but has no row near theta. With phi
  // 0…180 in steps of 10, a peak at (60, 30) finds no group near 210, so (-60, 30) is tried.
  if (const std::optional<std::int32_t> group = grid.groupNear(p)) {
    if (const std::optional<std::int32_t> record = grid.recordNear(*group, -t)) return record;
  }
  return std::nullopt;
}

FiguresOfMerit figuresOf(const PatternGrid& grid) {
  FiguresOfMerit figures;
  figures.peak = grid.peak();
  if (!figures.peak) return figures;
  const Peak& peak = *figures.peak;
  if (!isNoSignal(peak.gain)) {
    figures.backRecord = backRecordOf(grid, peak.theta, peak.phi);
    if (figures.backRecord) {
      const float back = grid.records()[static_cast<std::size_t>(*figures.backRecord)].gain;
      figures.frontToBack = frontToBackOf(peak.gain, back);
    }
  }
  const PolarCut azimuth = makeCut(grid, CutKind::Azimuth);
  const PolarCut elevation = makeCut(grid, CutKind::Elevation);
  const CutFigures inAzimuth = cutFiguresOf(azimuth);
  const CutFigures inElevation = cutFiguresOf(elevation);
  figures.azimuthBeamwidth = inAzimuth.beamwidth;
  figures.elevationBeamwidth = inElevation.beamwidth;
  if (isNoSignal(peak.gain)) return figures;
  // The absolute value makes theta 70 and -70 both give 20.
  figures.takeOff = static_cast<float>(90 - std::fabs(signedDegrees(peak.theta)));
  if (inAzimuth.leftEdge && inAzimuth.rightEdge) {
    figures.azimuthLowEdge = static_cast<float>(degreesInCircle(*inAzimuth.leftEdge));
    figures.azimuthHighEdge = static_cast<float>(degreesInCircle(*inAzimuth.rightEdge));
  }
  if (inElevation.leftEdge && inElevation.rightEdge) {
    // Elevation falls as theta rises, so the edges swap: left 50 and right 80 give low 10 and high
    // 40.
    figures.elevationLowEdge = static_cast<float>(90 - static_cast<double>(*inElevation.rightEdge));
    figures.elevationHighEdge = static_cast<float>(90 - static_cast<double>(*inElevation.leftEdge));
  }
  figures.frontToRear = frontToRearOf(azimuth);
  figures.azimuthSideLobe = inAzimuth.sideLobe;
  figures.elevationSideLobe = inElevation.sideLobe;
  return figures;
}

}  // namespace radview
