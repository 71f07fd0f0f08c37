// Everything on the screen but the pattern: title, axis letters, reference circles for 0, -3,
// -6, -12 and -24 dB, axes and spokes, and the captions of the gain and the viewpoint.
#pragma once

#include <cstdint>

namespace radview {

class Screen;

inline constexpr std::int16_t kHorizontalDiagram = 1;  // any other kind is the vertical one

// Clears the screen, enters the graphics mode and draws the frame from scratch. Leaves colour
// 15 current for the pattern.
void drawFrame(Screen& screen, std::int16_t diagramKind, float peakGain, float viewAzimuth);

// Radius of the reference circle 40 × a dB below the peak: 200 / 10^a, a as a 32-bit float.
float referenceCircleRadius(float a);

// The gain shown in the caption: rounded down to hundredths.
float captionGain(float peakGain);

}  // namespace radview
