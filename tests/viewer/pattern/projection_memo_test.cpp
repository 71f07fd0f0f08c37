// The walks' memo of computed values: whatever it keeps, a value taken from it is the one
// computing it again would give, and a computation that fails is never kept.
#include "viewer/projection_memo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace radview {
namespace {

// A value that tells which argument it was computed from.
double tagOf(float argument) {
  return static_cast<double>(std::bit_cast<std::uint32_t>(argument)) * 3 + 1;
}

TEST(ArgumentMemoTest, EveryValueIsTheOneItsArgumentGives) {
  ArgumentMemo<double, 64> memo;  // small, so that arguments keep putting each other out
  std::mt19937 random(7);
  std::vector<float> arguments;
  for (int k = 0; k < 300; ++k) arguments.push_back(static_cast<float>(random() % 100000) / 8);
  int computed = 0;
  for (int round = 0; round < 20000; ++round) {
    const float argument = arguments[random() % arguments.size()];
    const double value = memo(argument, [&](float a) {
      ++computed;
      return tagOf(a);
    });
    ASSERT_EQ(value, tagOf(argument)) << argument;
  }
  // Most lookups miss in a memo this small; the point is that none gives another's value.
  EXPECT_GT(computed, 1000);
}

TEST(ArgumentMemoTest, AWalksArgumentsAreComputedOnceEach) {
  // The theta values of a one-degree table, met over and over in the same order: after the
  // first round nothing is computed again. Of a few thousand gains, a handful may share a set
  // of places with more than it holds.
  ArgumentMemo<double, 1024> angles;
  ArgumentMemo<double, 8192> gains;
  int computed = 0;
  auto compute = [&](float a) {
    ++computed;
    return tagOf(a);
  };
  for (int round = 0; round < 3; ++round) {
    for (int theta = 0; theta <= 180; ++theta) angles(static_cast<float>(theta), compute);
  }
  EXPECT_EQ(computed, 181);
  computed = 0;
  for (int round = 0; round < 3; ++round) {
    for (int gain = -99999; gain <= 1000; gain += 37) gains(gain / 100.0f, compute);
  }
  const int distinct = (1000 + 99999) / 37 + 1;
  EXPECT_GE(computed, distinct);
  EXPECT_LT(computed, distinct + distinct / 20);
}

TEST(ArgumentMemoTest, AFailedComputationIsNotKept) {
  ArgumentMemo<double, 64> memo;
  int calls = 0;
  auto failing = [&](float) -> double {
    ++calls;
    throw std::runtime_error("refused");
  };
  EXPECT_THROW(memo(2.5f, failing), std::runtime_error);
  EXPECT_THROW(memo(2.5f, failing), std::runtime_error);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(memo(2.5f, tagOf), tagOf(2.5f));
}

TEST(ArgumentMemoTest, TheArgumentThatMarksAnEmptyPlaceIsAlwaysComputed) {
  // The NaN whose bits are all ones marks the empty places: asked for, it must not be taken for
  // one of them.
  const float marked = std::bit_cast<float>(std::uint32_t{0xFFFFFFFFu});
  ArgumentMemo<double, 64> memo;
  int calls = 0;
  auto compute = [&](float a) {
    ++calls;
    return tagOf(a);
  };
  EXPECT_EQ(memo(marked, compute), tagOf(marked));
  EXPECT_EQ(memo(marked, compute), tagOf(marked));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace radview
