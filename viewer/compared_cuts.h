// Several polar cuts on one picture: each pattern's curve in its own colour, all on one ring
// scale and one reference, with a legend line per pattern where the single cut's captions are.
// One cut on a ring scale other than the default, or on a fixed reference, is drawn this way
// too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "raster/screen.h"
#include "viewer/polar_cut.h"
#include "viewer/ring_scale.h"

namespace radview {

// The patterns' colours in the order they are given out: bright and far apart on black, none
// of them the rings' green, the frame's grey or the depth cue's dark grey.
inline constexpr std::int16_t kPatternColours[] = {15, 14, 11, 12, 13, 10, 9, 6};
inline constexpr std::size_t kMostPatterns = std::size(kPatternColours);

struct ComparedCut {
  PolarCut cut;
  std::int16_t colour = 15;
  // The legend line: the file's name (outside text, made safe and shortened from the left to
  // fit) and what follows it (table, frequency, column).
  std::string name;
  std::string detail;
};

// The captions, in the caller's language: none of them outside text but the legends.
struct ComparedCaptions {
  std::string title;      // row 1
  std::string cutAngle;   // "Corte en theta=90", top right
  std::string cutReason;  // below it: why the cut lies there, or the angle asked for
  std::string reference;  // bottom left: the gain at the outer ring
  std::string beyond;     // below it, when a pattern lies beyond the outer ring
  std::string figure;     // bottom right: a figure of the comparison, or empty
};

// The legend's place: its first row and column and the characters each line may take.
inline constexpr std::int16_t kLegendRow = 2;
inline constexpr std::int16_t kLegendColumn = 2;
inline constexpr std::size_t kLegendRoom = 24;

// Where a point of a cut lands on the scale.
FloatPoint scaledCutPosition(const PolarCut& cut, const CutPoint& point, const RingScale& scale);

// Clears the screen and draws the rings of `scale`, every cut's curve in its colour (in order,
// a later one over an earlier), the captions, the legend and the labels. The cuts share the
// kind of the first. Leaves colour 15 current.
void drawComparedCuts(Screen& screen, std::span<const ComparedCut> cuts, const RingScale& scale,
                      const ComparedCaptions& captions);

// Prints the legend: a line per cut in its colour, from the legend's first row down.
void printLegend(Screen& screen, std::span<const ComparedCut> cuts);

// Draws the rings of `scale` (the outer one in colour 7, the others in 2) and prints their
// labels in dB just above the horizontal axis, right of where each crosses it.
void drawRings(Screen& screen, const RingScale& scale);
void printRingLabels(Screen& screen, const RingScale& scale);

}  // namespace radview
