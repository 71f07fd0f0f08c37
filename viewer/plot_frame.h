// Everything on the screen but the pattern: title, axis letters, reference circles for 0, -3,
// -6, -12 and -24 dB, axes and spokes, and the captions of the gain and the viewpoint. The
// dialogue's frame is the default; the command line's differs by the named rules of FrameRules.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/projection.h"
#include "viewer/ring_scale.h"

namespace radview {

class Screen;

// The words of the frame's texts.
struct FrameWords {
  std::string_view title;       // before the projection's name
  std::string_view horizontal;  // the projection's names
  std::string_view vertical;
  std::string_view relativeTo;  // before the peak gain
  std::string_view viewPoint;   // before the viewpoint's theta
  std::string_view frequency;   // before a sweep's frequency
};

// The dialogue's, which the command line's Spanish keeps.
inline constexpr FrameWords kDialogueFrameWords{
    .title = "POST-PROCESADOR DE NEC2 - ",
    .horizontal = "Proyeccion Esferica Horizontal",
    .vertical = "Proyeccion Esferica Vertical",
    .relativeTo = "Diagrama relativo a:",
    .viewPoint = "Punto de Vista: theta=",
    .frequency = "Frecuencia:",
};

// A character cell of the 80 × 30 text grid, from 1.
struct TextCell {
  std::int16_t row = 1;
  std::int16_t column = 1;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// Where the frame's texts go and how they write their numbers.
enum class FrameCaptions {
  // The dialogue's: numbers in the printed number format, the axis letters in fixed cells.
  Dialogue,
  // The command line's: gains with two decimals and angles with one ("Diagrama relativo a:
  // 9.81 dBi", "theta=60.0"), the frequency with three ("14.100 MHz"); the axis letters at the
  // projected ends of the axes (axisLabels); the captions in cells no axis letter can reach:
  // the frequency at row 28, the peak gain at row 29 from column 2, the viewpoint's theta at
  // row 29 from column 50 and its phi at row 28 from column 66; and the notes, one a row from
  // row 2, column 2.
  CommandLine,
};

// The frame's rules; the defaults are the dialogue's.
struct FrameRules {
  FrameCaptions captions = FrameCaptions::Dialogue;
  const FrameWords* words = &kDialogueFrameWords;
  // Lines of printable ASCII that the command line adds (the gain column drawn, the curves
  // left out), one a row from row 2, column 2: at most 32, 26 and 23 characters, the room that
  // rows 2, 3 and 4 have clear of the axis letters.
  std::span<const std::string> notes{};
  // The rings of this scale, labelled in dB, instead of the reference circles; the caption's
  // gain is then its reference.
  const RingScale* rings = nullptr;
};

// An axis letter and its cell. Letters that fall in one cell share it, in the order X, Y, Z.
struct AxisLabel {
  std::string text;
  TextCell cell;
  friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

// The command line's axis letters for the view: each of +X, +Y and +Z is projected as the
// pattern is (from above down the Z axis, or from the viewpoint of `viewAzimuth` and
// `viewTheta`), a record at the peak gain in its direction, whose point E lies at most 200
// pixels from the centre C = (320, 240). When |E - C| < 40 (the axis points at the viewer
// within about 11.5 degrees) the letter takes the centre's cell, row 15, column 40. Otherwise,
// with u = (E - C) / |E - C| the axis's direction on the screen (y downwards), the letter stands
// at P = C + (206 + 4 |u.x| + 8 |u.y|) u, just outside the outer ring (200 pixels, then 6
// pixels and half the cell's extent along u), in the cell holding the point half a pixel above
// and left of P: row floor((P.y - 0.5) / 16) + 1, column floor((P.x - 0.5) / 8) + 1. Cells are
// 8 × 16 pixels; row 1, column 1 is the top left one.
std::vector<AxisLabel> axisLabels(Projection projection, float viewAzimuth, float viewTheta);

// Clears the screen, enters the graphics mode and draws the frame from scratch, leaving colour
// 15 current for the pattern. The vertical frame's caption shows the viewpoint's theta: " 90"
// for the side view, the value in the printed number format for the command line's views from
// other elevations.
void drawFrame(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
               float viewTheta = 90, const FrameRules& rules = {});

// Prints the frame's texts alone again (title, axis letters, circle labels, captions), so that a
// pattern drawn over them leaves them readable: the command line's rule. Leaves colour 15.
void printFrameTexts(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                     float viewTheta = 90, const FrameRules& rules = {});

// Prints the frame's word for the frequency, then the frequency and "MHz", in colour 7, for a
// listing of several tables: the dialogue's "Frecuencia:" and the printed number format at row
// 27, column 2, or the command line's caption. Leaves colour 15.
void printFrequencyCaption(Screen& screen, float megahertz, const FrameRules& rules = {});

// Returns the radius of the reference circle 40 × a dB below the peak: 200 / 10^a, as a 32-bit
// float.
float referenceCircleRadius(float a);

// Returns the gain shown in the caption: rounded down to hundredths.
float captionGain(float peakGain);

}  // namespace radview
