// A source's match against the feed line: reflection, SWR and return loss of impedances whose
// answers are known.
#include "viewer/feed_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace radview {
namespace {

// Each row goes through feedMatchOf and an empty optional demands an empty result: zero reflection
// has no finite return loss, and full reflection no finite SWR.
TEST(FeedMatch, KnownImpedances) {
  struct Row {
    const char* name;
    double resistance, reactance, z0;
    double reflection;
    std::optional<double> swr, returnLoss;
  };
  // For 50 + 50j on 50 ohm this is about 0.447, which makes the SWR 1.447 / 0.553, about 2.62, and
  // the return loss about 7 dB.
  const double rootFifth = std::sqrt(0.2);  // |50j / (100 + 50j)|
  const Row rows[] = {
      {"matched", 50, 0, 50, 0, 1, std::nullopt},
      {"matched to 75", 75, 0, 75, 0, 1, std::nullopt},
      {"twice Z0", 100, 0, 50, 1.0 / 3, 2, -20 * std::log10(1.0 / 3)},
      {"half Z0", 25, 0, 50, 1.0 / 3, 2, -20 * std::log10(1.0 / 3)},
      {"reactive", 50, 50, 50, rootFifth, (1 + rootFifth) / (1 - rootFifth),
       -20 * std::log10(rootFifth)},
      {"capacitive, the same", 50, -50, 50, rootFifth, (1 + rootFifth) / (1 - rootFifth),
       -20 * std::log10(rootFifth)},
      {"no resistance", 0, 30, 50, 1, std::nullopt, 0},
      {"a short", 0, 0, 50, 1, std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FeedMatch match = feedMatchOf(row.resistance, row.reactance, row.z0);
    EXPECT_NEAR(match.reflection, row.reflection, 1e-12);
    // Stops the test on a mismatch, so the dereference below can't meet an empty optional.
    ASSERT_EQ(match.swr.has_value(), row.swr.has_value());
    if (row.swr) {
      EXPECT_NEAR(*match.swr, *row.swr, 1e-9);
    }
    ASSERT_EQ(match.returnLossDb.has_value(), row.returnLoss.has_value());
    if (row.returnLoss) {
      EXPECT_NEAR(*match.returnLossDb, *row.returnLoss, 1e-9);
    }
  }
  // A negative resistance reflects more than it takes.
  const FeedMatch negative = feedMatchOf(-10, 0, 50);
  // (-10 - 50) / (-10 + 50) is -1.5, magnitude 1.5; the SWR formula would then give -5, so no SWR
  // is expected.
  EXPECT_GT(negative.reflection, 1);
  EXPECT_FALSE(negative.swr);
}

}  // namespace
}  // namespace radview
