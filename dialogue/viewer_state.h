// The dialogue's variables for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "raster/key_press.h"
#include "viewer/pattern_table.h"
#include "viewer/projection.h"

namespace radview {

struct ViewerState {
  std::string baseName;  // the first answer, as typed
  // The typed theta count minus one. 32-bit, so that neither -32768 - 1 nor the tracer's group
  // size (span + 1) for a count of 32767 overflows.
  std::int32_t thetaSpan = 0;
  Projection projection = Projection::Vertical;
  TableExtent extent;
  float peakGain = 0;     // dB, never below 0
  float viewAzimuth = 0;  // degrees, a multiple of 5 from 0 to 360
  KeyPress key;           // the last key of the draw loop
  std::int16_t scanCode = 0;
};

// Returns the projection the third answer asks for: 1 the horizontal one, any other number the
// vertical one.
inline Projection projectionOfAnswer(std::int16_t answer) {
  return answer == 1 ? Projection::Horizontal : Projection::Vertical;
}

}  // namespace radview
