// The viewer's variables for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "raster/key_press.h"
#include "viewer/pattern_table.h"

namespace radview {

struct ViewerState {
  std::string baseName;  // the first answer, as typed
  // The typed theta count minus one. 32-bit, so that neither -32768 - 1 nor the tracer's group
  // size (span + 1) for a count of 32767 overflows.
  std::int32_t thetaSpan = 0;
  std::int16_t diagramKind = 0;  // 1 horizontal projection, anything else vertical
  TableExtent extent;
  float peakGain = 0;     // dB, never below 0
  float viewAzimuth = 0;  // degrees, a multiple of 5 from 0 to 360
  KeyPress key;           // the last key of the draw loop
  std::int16_t scanCode = 0;
};

}  // namespace radview
