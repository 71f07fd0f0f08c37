/*
 * Takes |G| as a ratio of two hypotenuses, then fills in the figures that stay finite for it.
 */
#include "viewer/feed_match.h"

#include <cmath>

namespace radview {

FeedMatch feedMatchOf(double resistance, double reactance, double z0) {
  FeedMatch match;
  const double numerator = std::hypot(resistance - z0, reactance);
  const double denominator = std::hypot(resistance + z0, reactance);
  // A zero denominator (Z = -Z0) counts as full reflection.
  match.reflection = denominator > 0 ? numerator / denominator : 1;
  if (match.reflection < 1) match.swr = (1 + match.reflection) / (1 - match.reflection);
  if (match.reflection > 0) match.returnLossDb = -20 * std::log10(match.reflection);
  return match;
}

}  // namespace radview
