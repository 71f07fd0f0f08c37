/*
 * Lays a flat list of records out as phi groups by index arithmetic and answers questions about
 * the grid from it. The constructor finds the peak once; the other facts are worked out on each
 * call. The steps come from the first two groups and the first two records, so they describe the
 * whole table only when its spacing is even. groupNear and recordNear are used in turn to go from
 * a direction to a record, each allowing half a step.
 */
#include "viewer/pattern_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace radview {

namespace {

// The strict comparison keeps the first of equal gains. Ranks are compared instead of gains so
// that a NaN in the first record cannot block later ones.
std::optional<Peak> peakOf(std::span<const GridRecord> records) {
  if (records.empty()) return std::nullopt;
  std::size_t best = 0;
  double bestRank = peakRank(records[0].gain);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const double rank = peakRank(records[i].gain);
    if (rank > bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  const GridRecord& r = records[best];
  return Peak{r.gain, r.theta, r.phi, static_cast<std::int32_t>(best)};
}

// A step of 0, as with a single group or row, falls back to kSameAngle.
double toleranceOf(float step) {
  return std::max(static_cast<double>(step) / 2, kSameAngle);
}

}  // namespace

bool isNoSignal(float gain) {
  // Written as a negation so that a NaN, which fails every comparison, counts as no signal.
  return !(gain > kNoSignal);
}

std::optional<float> frontToBackOf(float front, float back) {
  if (isNoSignal(front) || isNoSignal(back)) return std::nullopt;
  return static_cast<float>(static_cast<double>(front) - static_cast<double>(back));
}

double circularDistance(double a, double b) {
  // The remainder drops whole turns, and the next line takes the shorter way round: 350 and 10
  // differ by 340, which becomes 20.
  double d = std::fmod(std::fabs(a - b), 360.0);
  if (d > 180) d = 360 - d;
  return d;
}

PatternGrid::PatternGrid(std::vector<GridRecord> records, std::int32_t thetaCount)
    : records_(std::move(records)), thetaCount_(std::max<std::int32_t>(thetaCount, 1)) {
  // The peak is taken from the member, as the parameter has been moved from by now.
  peak_ = peakOf(records_);
}

std::int32_t PatternGrid::groupCount() const {
  const std::int64_t n = recordCount();
  // Rounds up to count a short last group: 10 records with a theta count of 4 give 13 / 4 = 3
  // groups. The sum is 64-bit so that it cannot overflow.
  return static_cast<std::int32_t>((n + thetaCount_ - 1) / thetaCount_);
}

std::span<const GridRecord> PatternGrid::group(std::int32_t index) const {
  if (index < 0 || index >= groupCount()) return {};
  const std::size_t first = static_cast<std::size_t>(index) * static_cast<std::size_t>(thetaCount_);
  // In that example group 2 starts at record 8 and holds min(4, 2) = 2 records.
  const std::size_t count =
      std::min(static_cast<std::size_t>(thetaCount_), records_.size() - first);
  return std::span<const GridRecord>(records_).subspan(first, count);
}

float PatternGrid::phiOfGroup(std::int32_t index) const {
  const std::span<const GridRecord> rows = group(index);
  return rows.empty() ? 0 : rows.front().phi;
}

std::vector<float> PatternGrid::thetaValues() const {
  std::vector<float> values;
  if (records_.empty()) return values;
  for (const GridRecord& r : group(0)) values.push_back(r.theta);
  return values;
}

float PatternGrid::phiStep() const {
  if (groupCount() < 2) return 0;
  return static_cast<float>(
      std::fabs(static_cast<double>(phiOfGroup(1)) - static_cast<double>(phiOfGroup(0))));
}

float PatternGrid::thetaStep() const {
  if (thetaCount_ < 2 || records_.size() < 2) return 0;
  return static_cast<float>(
      std::fabs(static_cast<double>(records_[1].theta) - static_cast<double>(records_[0].theta)));
}

bool stepClosesTheCircle(double first, double second, double last) {
  const double step = second - first;
  if (step == 0) return false;
  // The turn follows the sign of the step. For phi 0, 10, … 350, 350 + 10 meets 0 + 360; for 0,
  // -10, … -350, the sum meets -360.
  const double turn = step > 0 ? 360 : -360;
  return std::fabs(last + step - (first + turn)) <= kSameAngle;
}

bool PatternGrid::closesWithStep() const {
  const std::int32_t groups = groupCount();
  // With a short last group, some theta rows would have no record at the last phi and could not
  // close.
  if (groups < 2 || recordCount() % thetaCount_ != 0) return false;
  return stepClosesTheCircle(phiOfGroup(0), phiOfGroup(1), phiOfGroup(groups - 1));
}

bool PatternGrid::endsOnFirstPhi() const {
  const std::int32_t groups = groupCount();
  if (groups < 2) return false;
  const double first = phiOfGroup(0);
  const double step = static_cast<double>(phiOfGroup(1)) - first;
  if (step == 0) return false;
  const double turn = step > 0 ? 360 : -360;
  // Unlike closesWithStep, no step is added: phi 0…360 matches here because 360 itself is in the
  // table.
  return std::fabs(phiOfGroup(groups - 1) - (first + turn)) <= kSameAngle;
}

std::optional<CutKind> PatternGrid::singleCut() const {
  if (records_.size() < 2) return std::nullopt;
  if (thetaCount_ == 1) return CutKind::Azimuth;
  if (groupCount() == 1) return CutKind::Elevation;
  return std::nullopt;
}

std::optional<std::int32_t> PatternGrid::groupNear(double phi) const {
  const std::int32_t groups = groupCount();
  std::optional<std::int32_t> best;
  double bestDistance = 0;
  for (std::int32_t g = 0; g < groups; ++g) {
    const double d = circularDistance(phiOfGroup(g), phi);
    if (!best || d < bestDistance) {
      best = g;
      bestDistance = d;
    }
  }
  // With a phi step of 10, a group 5 degrees away is still accepted and one 6 degrees away is not.
  if (!best || bestDistance > toleranceOf(phiStep())) return std::nullopt;
  return best;
}

std::optional<std::int32_t> PatternGrid::recordNear(std::int32_t groupIndex, double theta) const {
  const std::span<const GridRecord> rows = group(groupIndex);
  std::optional<std::size_t> best;
  double bestDistance = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Distance on the circle lets theta -10 match a row written as 350.
    const double d = circularDistance(rows[i].theta, theta);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  if (!best || bestDistance > toleranceOf(thetaStep())) return std::nullopt;
  // Turns the row within the group into a table index: row 4 of group 3 with 19 thetas is 3 * 19 +
  // 4 = 61.
  return groupIndex * thetaCount_ + static_cast<std::int32_t>(*best);
}

}  // namespace radview
