// A cache of the sines, cosines and gain scales a walk needs over and over: a table's theta and
// phi values repeat in every group and every row, and its gains, printed to two decimals,
// repeat too. Entries are keyed by the argument's exact bits, so a hit returns what computing
// it again would; a computation that throws is not cached, so it throws again, at the same
// step, the next time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radview {

// 4-way set-associative, FIFO replacement within a set. With fewer ways, a few of a table's
// arguments that map to the same set would keep evicting each other (conflict misses) every
// time the walk comes round to them.
template <class Value, std::size_t kPlaces>
class ArgumentMemo {
  static constexpr std::size_t kWays = 4;
  static_assert(std::has_single_bit(kPlaces) && kPlaces >= 2 * kWays);
  static constexpr int kSetBits = std::countr_zero(kPlaces / kWays);
  // The key of an empty way, the bits of a NaN. An argument with these bits is computed every
  // time and never cached, so that an empty way never matches it.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

 public:
  ArgumentMemo() : sets_(kPlaces / kWays) {}

  // compute(argument) on a miss; its exceptions pass through and nothing is kept.
  template <class Argument, class Compute>
  Value operator()(Argument argument, Compute compute) {
    static_assert(sizeof(Argument) == sizeof(std::uint32_t));
    const auto key = std::bit_cast<std::uint32_t>(argument);
    if (key == kEmpty) return compute(argument);
    Set& set = sets_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSetBits)];
    // All four ways compared with one SIMD compare: which way hits varies from key to key, so a
    // loop with an early exit would often be mispredicted.
    const unsigned hits = waysHolding(set, key);
    if (hits != 0) return set.values[static_cast<std::size_t>(std::countr_zero(hits))];
    const Value value = compute(argument);
    for (std::size_t k = kWays - 1; k > 0; --k) {
      set.keys[k] = set.keys[k - 1];
      set.values[k] = set.values[k - 1];
    }
    set.keys[0] = key;
    set.values[0] = value;
    return value;
  }

 private:
  struct Set {
    alignas(16) std::array<std::uint32_t, kWays> keys{kEmpty, kEmpty, kEmpty, kEmpty};
    std::array<Value, kWays> values{};
  };

  // Bit k set when way k holds the key.
  static unsigned waysHolding(const Set& set, std::uint32_t key) {
#if defined(__SSE2__)
    const __m128i keys = _mm_load_si128(reinterpret_cast<const __m128i*>(set.keys.data()));
    const __m128i same = _mm_cmpeq_epi32(keys, _mm_set1_epi32(static_cast<int>(key)));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same)));
#else
    unsigned hits = 0;
    for (std::size_t k = 0; k < kWays; ++k) hits |= static_cast<unsigned>(set.keys[k] == key) << k;
    return hits;
#endif
  }
  std::vector<Set> sets_;
};

}  // namespace radview
