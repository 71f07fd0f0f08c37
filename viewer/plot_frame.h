// Everything on the screen but the pattern: title, axis letters, reference circles for 0, -3,
// -6, -12 and -24 dB, axes and spokes, and the captions of the gain and the viewpoint.
#pragma once

#include "viewer/projection.h"
#include "viewer/ring_scale.h"

namespace radview {

class Screen;

// Clears the screen, enters the graphics mode and draws the frame from scratch, leaving colour
// 15 current for the pattern. The vertical frame's caption shows the viewpoint's theta: " 90"
// for the side view, the value in the printed number format for the command line's views from
// other elevations.
void drawFrame(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
               float viewTheta = 90);

// Prints the frame's texts alone again (title, axis letters, circle labels, captions), so that a
// pattern drawn over them leaves them readable: the command line's rule. Leaves colour 15.
void printFrameTexts(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                     float viewTheta = 90);

// The same on the rings of `scale` (labelled in dB), the caption's gain its reference.
void drawFrame(Screen& screen, Projection projection, const RingScale& scale, float viewAzimuth,
               float viewTheta = 90);
void printFrameTexts(Screen& screen, Projection projection, const RingScale& scale,
                     float viewAzimuth, float viewTheta = 90);

// Prints "Frecuencia:", the frequency in the printed number format and "MHz" at row 27, column
// 2 in colour 7, for a listing of several tables. Leaves colour 15.
void printFrequencyCaption(Screen& screen, float megahertz);

// Returns the radius of the reference circle 40 × a dB below the peak: 200 / 10^a, as a 32-bit
// float.
float referenceCircleRadius(float a);

// Returns the gain shown in the caption: rounded down to hundredths.
float captionGain(float peakGain);

}  // namespace radview
