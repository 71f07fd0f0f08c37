// Points of the screen: whole pixels, and coordinates before they are rounded to pixels.
#pragma once

#include <cstdint>

namespace radview {

struct IntPoint {
  std::int16_t x, y;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};
struct FloatPoint {
  float x, y;
};

}  // namespace radview
