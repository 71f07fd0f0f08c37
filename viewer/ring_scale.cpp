/*
 * Maps a gain, in dB relative to the reference, to a fraction of the outer ring's radius, and
 * lists the labelled rings to draw inside that ring. The rings of every kind but Sqrt take their
 * radius from fractionOfRelative, which also places the gains, so the two agree; the Sqrt rings
 * come from the table of reference circles.
 */
#include "viewer/ring_scale.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

#include "viewer/plot_frame.h"
#include "viewer/plot_style.h"

namespace radview {

namespace {

constexpr float kArrlRings[] = {-3, -6, -10, -20, -30};
constexpr float kFieldRings[] = {-3, -6, -10, -20};
constexpr float kLinearStep = 10;

std::string labelOf(float dB) {
  return std::to_string(static_cast<int>(std::lround(dB)));
}

}  // namespace

double RingScale::fractionOfRelative(double dB) const {
  double fraction = 0;
  switch (kind) {
    case RingKind::Sqrt:
      fraction = std::pow(10.0, dB / kDbDivisor);
      break;
    case RingKind::Arrl:
      // At -6 dB this is 0.89^3, about 0.70.
      fraction = std::pow(0.89, -dB / 2);
      break;
    case RingKind::Linear:
      // With a range of 40, -10 dB gives 0.75. Gains below the range stay at the centre, since a
      // negative radius would land on the opposite side.
      fraction = std::max(0.0, 1 + dB / static_cast<double>(range));
      break;
    case RingKind::Field:
      fraction = std::pow(10.0, dB / 20);
      break;
  }
  return std::min(fraction, kLargestFraction);
}

double RingScale::fraction(float gain) const {
  return fractionOfRelative(static_cast<double>(gain) - static_cast<double>(reference));
}

std::vector<Ring> ringsOf(const RingScale& scale) {
  std::vector<Ring> rings;
  const auto add = [&](float dB) {
    rings.push_back(
        {dB, static_cast<float>(kPlotRadius * scale.fractionOfRelative(dB)), labelOf(dB)});
  };
  switch (scale.kind) {
    case RingKind::Sqrt:
      for (const ReferenceCircle& circle : kReferenceCircles) {
        rings.push_back({circle.a * -static_cast<float>(kDbDivisor),
                         referenceCircleRadius(circle.a), std::string(circle.label)});
      }
      break;
    case RingKind::Arrl:
      for (const float dB : kArrlRings) add(dB);
      break;
    case RingKind::Linear:
      // The small margin leaves out a ring at the centre itself: a range of 40 gives -10, -20 and
      // -30, and a range of 10 gives none.
      for (float dB = -kLinearStep; dB > -scale.range + 1e-3f; dB -= kLinearStep) add(dB);
      break;
    case RingKind::Field:
      for (const float dB : kFieldRings) add(dB);
      break;
  }
  return rings;
}

std::string_view ringWord(RingKind kind) {
  // Relies on kRingWords keeping the order of RingKind.
  return kRingWords[static_cast<std::size_t>(kind)];
}

std::optional<RingKind> ringKindOf(std::string_view word) {
  for (std::size_t k = 0; k < std::size(kRingWords); ++k) {
    if (kRingWords[k] == word) return static_cast<RingKind>(k);
  }
  return std::nullopt;
}

}  // namespace radview
