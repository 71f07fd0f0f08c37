#include "viewer/polar_cut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "viewer/angles.h"

namespace radview {

namespace {

// Returns whether `a` is kept over `b`: the larger gain, the first in table order among equals.
bool better(const CutPoint& a, const CutPoint& b) {
  const double ra = peakRank(a.gain), rb = peakRank(b.gain);
  if (ra != rb) return ra > rb;
  return a.record < b.record;
}

// Sorts by angle, merges points on one angle into one, and works out the joins and the maximum.
void finish(PolarCut& cut) {
  std::vector<CutPoint>& points = cut.points;
  std::stable_sort(points.begin(), points.end(),
                   [](const CutPoint& a, const CutPoint& b) { return a.angle < b.angle; });
  std::vector<CutPoint> merged;
  merged.reserve(points.size());
  for (const CutPoint& p : points) {
    if (!merged.empty() &&
        static_cast<double>(p.angle) - static_cast<double>(merged.back().angle) <= kSameAngle) {
      if (better(p, merged.back())) merged.back() = p;
      continue;
    }
    merged.push_back(p);
  }
  // Across the seam: 359.995 and 0, or 179.995 and -179.995.
  if (merged.size() > 1 &&
      circularDistance(merged.front().angle, merged.back().angle) <= kSameAngle) {
    // At the front's angle, so that the points stay in order.
    if (better(merged.back(), merged.front())) {
      merged.front().gain = merged.back().gain;
      merged.front().record = merged.back().record;
    }
    merged.pop_back();
  }
  points = std::move(merged);

  const std::size_t n = points.size();
  cut.joinsNext.assign(n, false);
  const double reach = static_cast<double>(cut.step) + kSameAngle;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double gap =
        static_cast<double>(points[i + 1].angle) - static_cast<double>(points[i].angle);
    cut.joinsNext[i] = gap <= reach;
  }
  if (n >= 2) {
    const double wrap =
        static_cast<double>(points.front().angle) + 360 - static_cast<double>(points.back().angle);
    cut.joinsNext[n - 1] = wrap <= reach;
  }
  cut.fullCircle = n >= 2 && std::all_of(cut.joinsNext.begin(), cut.joinsNext.end(),
                                         [](bool joined) { return joined; });

  cut.maximum.reset();
  for (std::size_t i = 0; i < n; ++i) {
    if (!cut.maximum || better(points[i], points[*cut.maximum])) cut.maximum = i;
  }
}

void addPoint(PolarCut& cut, double angle, const GridRecord& record, std::int32_t index) {
  cut.points.push_back(CutPoint{static_cast<float>(angle), record.gain, index});
}

// Adds the points of one theta row across the groups, each record where the view from above
// shows it.
void addRow(PolarCut& cut, const PatternGrid& grid, std::int32_t row) {
  const std::span<const GridRecord> records = grid.records();
  for (std::int32_t g = 0; g < grid.groupCount(); ++g) {
    const std::int32_t index = g * grid.thetaCount() + row;
    if (index >= grid.recordCount()) break;
    const GridRecord& r = records[static_cast<std::size_t>(index)];
    if (!std::isfinite(r.phi) || !std::isfinite(r.theta)) continue;
    const bool beyondPole = signedDegrees(r.theta) < 0;
    addPoint(cut, degreesInCircle(static_cast<double>(r.phi) + (beyondPole ? 180 : 0)), r, index);
  }
}

PolarCut azimuthCut(const PatternGrid& grid, std::optional<float> angle,
                    const std::optional<Peak>& reference) {
  PolarCut cut;
  cut.kind = CutKind::Azimuth;
  cut.tablePeak = reference;
  cut.step = grid.phiStep();
  if (!cut.tablePeak) return cut;
  const std::int32_t thetaCount = grid.thetaCount();
  std::int32_t row = 0;
  if (!angle) {
    row = cut.tablePeak->record % thetaCount;
    cut.angle = cut.tablePeak->theta;
  } else {
    // A row of -theta is the same cone as one of theta, drawn from the far side; the row of
    // theta itself wins a tie.
    const std::vector<float> thetas = grid.thetaValues();
    double nearest = std::numeric_limits<double>::infinity();
    for (double sign : {1.0, -1.0}) {
      for (std::size_t i = 0; i < thetas.size(); ++i) {
        const double d = circularDistance(sign * thetas[i], *angle);
        if (d < nearest) {
          nearest = d;
          row = static_cast<std::int32_t>(i);
        }
      }
    }
    cut.angle = thetas[static_cast<std::size_t>(row)];
    if (nearest > kSameAngle) cut.asked = *angle;
  }
  cut.farSide = signedDegrees(cut.angle) < 0;
  addRow(cut, grid, row);
  // The row of -theta is the same cone seen from the far side: a grid of theta -90…90 over phi
  // 0…175 holds half of each azimuth circle in either row.
  if (const std::optional<std::int32_t> mirror =
          grid.recordNear(0, -static_cast<double>(cut.angle))) {
    if (*mirror != row) addRow(cut, grid, *mirror);
  }
  finish(cut);
  return cut;
}

void addHalfPlane(PolarCut& cut, const PatternGrid& grid, std::int32_t group, bool mirrored) {
  const std::int32_t first = group * grid.thetaCount();
  const std::span<const GridRecord> rows = grid.group(group);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GridRecord& r = rows[i];
    if (!std::isfinite(r.theta)) continue;
    const double theta = r.theta;
    addPoint(cut, signedDegrees(mirrored ? -theta : theta), r,
             first + static_cast<std::int32_t>(i));
  }
}

PolarCut elevationCut(const PatternGrid& grid, std::optional<float> angle,
                      const std::optional<Peak>& reference) {
  PolarCut cut;
  cut.kind = CutKind::Elevation;
  cut.tablePeak = reference;
  cut.step = grid.thetaStep();
  if (!cut.tablePeak) return cut;
  std::int32_t chosen = 0;
  bool chosenIsLeft = false;
  if (!angle) {
    // A peak beyond the pole (theta -60 at phi 210 is theta 60 at phi 30) looks into the plane
    // of phi + 180: its group becomes the left half, so that the peak is drawn on the right.
    chosen = cut.tablePeak->record / grid.thetaCount();
    chosenIsLeft = signedDegrees(cut.tablePeak->theta) < 0;
    const double phi = grid.phiOfGroup(chosen);
    cut.angle =
        chosenIsLeft ? static_cast<float>(degreesInCircle(phi + 180)) : static_cast<float>(phi);
  } else {
    // A group as the right half-plane wins a tie with one as the left.
    double nearest = std::numeric_limits<double>::infinity();
    for (bool left : {false, true}) {
      for (std::int32_t g = 0; g < grid.groupCount(); ++g) {
        const double d = circularDistance(grid.phiOfGroup(g) + (left ? 180.0 : 0.0), *angle);
        if (d < nearest) {
          nearest = d;
          chosen = g;
          chosenIsLeft = left;
        }
      }
    }
    const double phi = grid.phiOfGroup(chosen);
    cut.angle =
        chosenIsLeft ? static_cast<float>(degreesInCircle(phi + 180)) : static_cast<float>(phi);
    if (nearest > kSameAngle) cut.asked = *angle;
  }
  const double plane = cut.angle;
  const std::optional<std::int32_t> other = grid.groupNear(chosenIsLeft ? plane : plane + 180);
  addHalfPlane(cut, grid, chosen, chosenIsLeft);
  if (other && *other != chosen) addHalfPlane(cut, grid, *other, !chosenIsLeft);
  finish(cut);
  return cut;
}

}  // namespace

PolarCut makeCut(const PatternGrid& grid, CutKind kind, std::optional<float> angle,
                 const std::optional<Peak>& reference) {
  // A reference outside the grid (of another table) would leave the default cut nowhere.
  const bool inGrid = reference && reference->record >= 0 && reference->record < grid.recordCount();
  const std::optional<Peak>& peak = inGrid ? reference : grid.peak();
  return kind == CutKind::Azimuth ? azimuthCut(grid, angle, peak) : elevationCut(grid, angle, peak);
}

namespace {

// Walks from the maximum over joined neighbours, one way (+1) or the other (-1), to where the
// gain falls to `level`, and returns the angle there on the circle unrolled from the maximum's
// angle.
std::optional<double> halfPowerEdge(const PolarCut& cut, std::size_t from, double level,
                                    int direction) {
  const std::vector<CutPoint>& points = cut.points;
  const std::size_t n = points.size();
  std::size_t at = from;
  double angle = points[from].angle;
  for (std::size_t steps = 1; steps < n; ++steps) {
    const std::size_t next = direction > 0 ? (at + 1) % n : (at + n - 1) % n;
    const std::size_t join = direction > 0 ? at : next;  // joinsNext of the lower of the two
    if (!cut.joinsNext[join]) return std::nullopt;
    double gap = static_cast<double>(points[next].angle) - static_cast<double>(points[at].angle);
    if (direction > 0 && gap < 0) gap += 360;
    if (direction < 0 && gap > 0) gap -= 360;
    const double g0 = points[at].gain, g1 = points[next].gain;
    if (g1 <= level) {
      if (isNoSignal(points[next].gain)) return std::nullopt;
      return angle + gap * (g0 - level) / (g0 - g1);
    }
    angle += gap;
    at = next;
  }
  return std::nullopt;
}

// The neighbours of point i that the curve joins it to, either way round.
std::optional<std::size_t> joinedNext(const PolarCut& cut, std::size_t i) {
  const std::size_t n = cut.points.size();
  if (!cut.joinsNext[i]) return std::nullopt;
  return (i + 1) % n;
}

std::optional<std::size_t> joinedPrevious(const PolarCut& cut, std::size_t i) {
  const std::size_t n = cut.points.size();
  const std::size_t previous = (i + n - 1) % n;
  if (!cut.joinsNext[previous]) return std::nullopt;
  return previous;
}

std::optional<float> sideLobeOf(const PolarCut& cut, std::size_t m) {
  const std::vector<CutPoint>& points = cut.points;
  const std::size_t n = points.size();
  if (isNoSignal(points[m].gain) || n < 3) return std::nullopt;
  // The main lobe: from the maximum downhill each way to the first local minimum.
  std::vector<bool> mainLobe(n, false);
  mainLobe[m] = true;
  for (const bool forward : {true, false}) {
    std::size_t at = m;
    for (std::size_t steps = 1; steps < n; ++steps) {
      const std::optional<std::size_t> next =
          forward ? joinedNext(cut, at) : joinedPrevious(cut, at);
      if (!next || mainLobe[*next] || points[*next].gain > points[at].gain) break;
      at = *next;
      mainLobe[at] = true;
    }
  }
  std::optional<float> largest;
  for (std::size_t i = 0; i < n; ++i) {
    if (mainLobe[i]) continue;
    // A run of equal gains that starts at i, rising from the point before it.
    const std::optional<std::size_t> before = joinedPrevious(cut, i);
    if (!before || !(points[*before].gain < points[i].gain)) continue;
    std::size_t last = i;
    std::optional<std::size_t> after = joinedNext(cut, last);
    while (after && *after != i && !mainLobe[*after] && points[*after].gain == points[i].gain) {
      last = *after;
      after = joinedNext(cut, last);
    }
    if (!after || !(points[*after].gain < points[i].gain)) continue;
    if (!largest || points[i].gain > *largest) largest = points[i].gain;
  }
  if (!largest) return std::nullopt;
  return static_cast<float>(static_cast<double>(*largest) - static_cast<double>(points[m].gain));
}

}  // namespace

std::optional<float> frontToRearOf(const PolarCut& cut) {
  if (!cut.maximum) return std::nullopt;
  const CutPoint& top = cut.points[*cut.maximum];
  if (isNoSignal(top.gain)) return std::nullopt;
  std::optional<float> rear;
  for (const CutPoint& point : cut.points) {
    if (circularDistance(point.angle, top.angle) < 90 - kSameAngle) continue;
    if (!rear || peakRank(point.gain) > peakRank(*rear)) rear = point.gain;
  }
  if (!rear) return std::nullopt;
  return frontToBackOf(top.gain, *rear);
}

CutFigures cutFiguresOf(const PolarCut& cut) {
  CutFigures figures;
  if (!cut.maximum) return figures;
  const std::size_t m = *cut.maximum;
  const CutPoint& top = cut.points[m];

  if (!isNoSignal(top.gain)) {
    const double opposite = cut.kind == CutKind::Azimuth ? static_cast<double>(top.angle) + 180
                                                         : -static_cast<double>(top.angle);
    const double tolerance = std::max(static_cast<double>(cut.step) / 2, kSameAngle);
    std::optional<std::size_t> back;
    double nearest = 0;
    for (std::size_t i = 0; i < cut.points.size(); ++i) {
      const double d = circularDistance(cut.points[i].angle, opposite);
      if (!back || d < nearest) {
        back = i;
        nearest = d;
      }
    }
    if (back && nearest <= tolerance) {
      figures.frontToBack = frontToBackOf(top.gain, cut.points[*back].gain);
    }
  }

  const double level = static_cast<double>(top.gain) - 3;
  const std::optional<double> right = halfPowerEdge(cut, m, level, +1);
  const std::optional<double> left = halfPowerEdge(cut, m, level, -1);
  if (left && right) {
    figures.leftEdge = static_cast<float>(*left);
    figures.rightEdge = static_cast<float>(*right);
    figures.beamwidth = static_cast<float>(*right - *left);
  }
  figures.sideLobe = sideLobeOf(cut, m);
  return figures;
}

}  // namespace radview
