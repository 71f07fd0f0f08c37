// A radiation-pattern table as the figures of merit and the polar cuts see it: its records in
// table order, theta varying fastest, so that the table is a run of phi groups of `thetaCount`
// records each; and the facts that follow from that grid.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace radview {

struct GridRecord {
  float theta = 0;  // degrees from the +Z axis
  float phi = 0;    // degrees from the +X axis, counterclockwise seen from above
  float gain = 0;   // dB, of the gain column chosen (total, vertical or horizontal)
  friend bool operator==(const GridRecord&, const GridRecord&) = default;
};

// NEC writes -999.99 dB where a field vanishes: no signal at all in that direction.
inline constexpr float kNoSignal = -999.99f;
// A gain of -999.99 dB or below (or a NaN, which no listing holds).
bool isNoSignal(float gain);
// The order in which gains compete for a peak: every gain with no signal below every real one,
// equal among themselves, so that of records without a signal the first wins.
inline double peakRank(float gain) {
  return isNoSignal(gain) ? -std::numeric_limits<double>::infinity() : gain;
}
// Front minus back in dB; none when either has no signal, where the difference would measure
// NEC's floor rather than the antenna.
std::optional<float> frontToBackOf(float front, float back);

enum class CutKind {
  Azimuth,    // along phi at one theta row, seen from above
  Elevation,  // along theta in the plane of one phi and phi + 180, seen from the side
};

// The first record holding the largest gain of the table. A record with no signal is below
// every real gain, so it is the peak only when every record has no signal.
struct Peak {
  float gain = 0;
  float theta = 0;
  float phi = 0;
  std::int32_t record = 0;  // index in table order
  friend bool operator==(const Peak&, const Peak&) = default;
};

// Angles compared on the circle: the distance in degrees between a and b, 0…180.
double circularDistance(double a, double b);

// Angles within 0.01° of each other are the same angle; the hair more lets two-decimal values
// held as 32-bit floats (354.99 is 354.98999...) count as what the listing wrote.
inline constexpr double kSameAngle = 0.01 + 1e-4;

// Phi groups at first, second, ..., last go round the circle: one more step (second - first)
// after the last comes to the first plus a full turn (within kSameAngle), phi rising or
// falling.
bool stepClosesTheCircle(double first, double second, double last);

class PatternGrid {
 public:
  // A theta count below 1 counts as 1. The last group may be short when the record count is not
  // a multiple of the theta count.
  PatternGrid(std::vector<GridRecord> records, std::int32_t thetaCount);

  std::span<const GridRecord> records() const { return records_; }
  std::int32_t recordCount() const { return static_cast<std::int32_t>(records_.size()); }
  std::int32_t thetaCount() const { return thetaCount_; }
  // Phi groups, a short last one included.
  std::int32_t groupCount() const;
  // Empty for an index outside 0 … groupCount() - 1.
  std::span<const GridRecord> group(std::int32_t index) const;
  // The phi of a group: that of its first record (0 for an index outside the groups).
  float phiOfGroup(std::int32_t index) const;
  // The theta values of the first group, in table order.
  std::vector<float> thetaValues() const;

  // |phi of group 1 − phi of group 0|, 0 with fewer than two groups.
  float phiStep() const;
  // |theta of record 1 − theta of record 0| of the first group, 0 with fewer than two rows.
  float thetaStep() const;

  // The groups are whole, and the last phi plus the step between the first two groups is the
  // first phi plus 360 (within 0.01°): every theta row goes round the circle, and its last
  // record is next to its first. The command line closes the rings of its pictures by this.
  bool closesWithStep() const;
  // The last phi is the first plus 360 (within 0.01°): the last group repeats the first
  // direction, as in a table of phi 0…360.
  bool endsOnFirstPhi() const;
  bool coversFullCircle() const { return closesWithStep() || endsOnFirstPhi(); }

  // A table that is one cut: one theta row across several phi (theta count 1) is an azimuth
  // cut; one phi group of several theta is an elevation cut. A single record is neither: a
  // direction, not a curve. The command line draws such a table as its cut.
  std::optional<CutKind> singleCut() const;

  // None for a table without records.
  const std::optional<Peak>& peak() const { return peak_; }

  // The group whose phi is nearest `phi` on the circle (the first of equals), when it lies
  // within half a phi step (0.01° with one group).
  std::optional<std::int32_t> groupNear(double phi) const;
  // The record of a group whose theta is nearest `theta` on the circle (the first of equals),
  // when it lies within half a theta step (0.01° with one row); its index in table order.
  std::optional<std::int32_t> recordNear(std::int32_t group, double theta) const;

 private:
  std::vector<GridRecord> records_;
  std::int32_t thetaCount_;
  std::optional<Peak> peak_;
};

}  // namespace radview
