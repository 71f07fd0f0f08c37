// The sines, cosines and gain scales a walk needs over and over: a table's theta and phi values
// repeat in every group and every row, and its gains, printed to two decimals, repeat too.
// Each value is kept with the exact argument it was computed from, so a value taken from here is
// the one computing it again would give, and a computation that fails is never kept: it fails
// again, in the same place, the next time it is asked for.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace radview {

// Direct-mapped: a new argument takes the place of the one before it with the same hash.
template <class Value, std::size_t kPlaces>
class ArgumentMemo {
  static_assert(std::has_single_bit(kPlaces));

 public:
  ArgumentMemo() : places_(kPlaces) {}

  // compute(argument) on a miss; its exceptions pass through and nothing is kept.
  template <class Argument, class Compute>
  Value operator()(Argument argument, Compute compute) {
    static_assert(sizeof(Argument) <= 4 || sizeof(Argument) == 8);
    std::uint64_t key = 0;
    if constexpr (sizeof(Argument) == 8) {
      key = std::bit_cast<std::uint64_t>(argument);
    } else {
      key = std::bit_cast<std::uint32_t>(argument);
    }
    Place& place = places_[(key * 0x9E3779B97F4A7C15u) >> (64 - std::countr_zero(kPlaces))];
    if (place.filled && place.key == key) return place.value;
    const Value value = compute(argument);
    place = {key, value, true};
    return value;
  }

 private:
  struct Place {
    std::uint64_t key = 0;
    Value value{};
    bool filled = false;
  };
  std::vector<Place> places_;
};

}  // namespace radview
