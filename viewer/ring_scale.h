// How far from the centre a gain lies in the pictures: the ring scale (--rings), the gain at
// the outer ring (the peak, or --ref) and, for the linear scale, how far below it the centre
// lies (--range); and the rings drawn inside the outer one, each labelled in dB.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radview {

enum class RingKind {
  Sqrt,    // radius 10^(dB/40): the spherical views' own scale, the default
  Arrl,    // radius 0.89^(-dB/2): the log-periodic scale of amateur-radio pattern charts
  Linear,  // radius linear in dB from the outer ring down to the centre, `range` below it
  Field,   // radius linear in field strength: 10^(dB/20)
};

// The scales' words as --rings takes them, in the order of RingKind.
inline constexpr std::string_view kRingWords[] = {"sqrt", "arrl", "linear", "field"};

inline constexpr float kDefaultLinearRange = 40;
// A gain above the reference is drawn beyond the outer ring, up to the picture's edge: 240
// pixels from the centre, where the outer ring is 200.
inline constexpr double kLargestFraction = 1.2;

struct RingScale {
  RingKind kind = RingKind::Sqrt;
  float reference = 0;  // dBi at the outer ring
  float range = kDefaultLinearRange;

  // The radius of a gain as a fraction of the outer ring's: 1 at the reference, 0 at the
  // centre, at most kLargestFraction above it. Relative gains in dB (negative below the
  // reference).
  double fractionOfRelative(double dB) const;
  double fraction(float gain) const;
  // Whether a gain lies beyond the outer ring.
  bool beyondOuterRing(float gain) const { return gain > reference; }
};

struct Ring {
  float dB = 0;      // below the reference
  float radius = 0;  // pixels
  std::string label;
};

// The rings inside the outer one, from the outermost in: sqrt at -3, -6, -12 and -24 dB (the
// spherical views' circles, radius 200 / 10^a for a = dB / -40); arrl at -3, -6, -10, -20 and
// -30; linear every 10 dB down to the centre; field at -3, -6, -10 and -20.
std::vector<Ring> ringsOf(const RingScale& scale);

// The ring scale's word as --rings takes it, and back.
std::string_view ringWord(RingKind kind);
std::optional<RingKind> ringKindOf(std::string_view word);

}  // namespace radview
