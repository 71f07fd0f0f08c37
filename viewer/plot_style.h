// The layout and colours that every picture of a pattern shares: the palette indices, the plot's
// centre and radius, the gain scale, the reference circles and the spokes. The spherical views'
// frame, the tracers and the polar cuts all draw with these.
#pragma once

#include <cstdint>
#include <string_view>

#include "raster/points.h"

namespace radview {

// Indices into the 16-colour palette.
namespace palette {
inline constexpr std::int16_t kGreen = 2;
inline constexpr std::int16_t kRed = 4;
inline constexpr std::int16_t kLightGrey = 7;
inline constexpr std::int16_t kDarkGrey = 8;
inline constexpr std::int16_t kLightBlue = 9;
inline constexpr std::int16_t kLightGreen = 10;
inline constexpr std::int16_t kLightCyan = 11;
inline constexpr std::int16_t kLightRed = 12;
inline constexpr std::int16_t kLightMagenta = 13;
inline constexpr std::int16_t kYellow = 14;
inline constexpr std::int16_t kBrightWhite = 15;
}  // namespace palette

inline constexpr IntPoint kPlotCentre{320, 240};
// Pixels from the centre to the outer circle, where the peak gain lies.
inline constexpr float kPlotRadius = 200;
// A gain lies kPlotRadius × 10^((gain - peak) / kDbDivisor) from the centre.
inline constexpr double kDbDivisor = 40;

// A circle at 40 × a dB below the peak, and its label.
struct ReferenceCircle {
  float a;
  std::string_view label;
};
inline constexpr ReferenceCircle kReferenceCircles[] = {
    {0.075f, "-3"},
    {0.15f, "-6"},
    {0.3f, "-12"},
    {0.6f, "-24"},
};

struct PlotSegment {
  IntPoint from, to;
};

// The vertical and the horizontal diameter.
inline constexpr PlotSegment kAxes[] = {
    {{320, 40}, {320, 440}},
    {{120, 240}, {520, 240}},
};

// Diameters 30° and 60° either side of the horizontal axis.
inline constexpr PlotSegment kSpokes[] = {
    {{420, 413}, {220, 67}},
    {{420, 67}, {220, 413}},
    {{493, 340}, {147, 140}},
    {{493, 140}, {147, 340}},
};

}  // namespace radview
