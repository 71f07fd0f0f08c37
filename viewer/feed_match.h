// How well a source's impedance matches a feed line of real impedance Z0: the reflection
// coefficient G = (Z - Z0) / (Z + Z0) with Z = R + jX, its magnitude, the SWR
// (1 + |G|) / (1 - |G|) and the return loss -20 log10 |G| dB.
#pragma once

#include <optional>

namespace radview {

inline constexpr double kDefaultZ0 = 50;  // ohms

struct FeedMatch {
  double reflection = 0;  // |G|
  // None when |G| is 1 or more (no resistance, or a negative one): no standing-wave ratio.
  std::optional<double> swr;
  // None for a perfect match, |G| = 0.
  std::optional<double> returnLossDb;
};

// `z0` is positive.
FeedMatch feedMatchOf(double resistance, double reactance, double z0);

}  // namespace radview
