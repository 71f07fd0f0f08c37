#include "viewer/plot_frame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "raster/screen.h"
#include "runtime/number_format.h"
#include "viewer/compared_cuts.h"
#include "viewer/plot_style.h"

namespace radview {

namespace {

using palette::kBrightWhite;
using palette::kGreen;
using palette::kLightGrey;

struct Cell {
  std::int16_t row, column;
};

struct AxisLetter {
  Cell cell;
  std::string_view horizontal, vertical;
};

// In the order they are printed: top, right, centre.
constexpr AxisLetter kAxisLetters[] = {
    {{2, 40}, "Y", "Z"},
    {{15, 67}, "X", "Y"},
    {{15, 40}, "Z", "X"},
};

// The reference circles' labels, in their order: just above the axis, where each circle crosses
// it on the right.
constexpr Cell kCircleLabelCells[] = {{15, 62}, {15, 59}, {15, 54}, {15, 47}};
static_assert(std::size(kCircleLabelCells) == std::size(kReferenceCircles));

void printAt(Screen& screen, Cell cell, std::string_view text) {
  screen.locate(cell.row, cell.column);
  screen.printText(text, true);
}

}  // namespace

float referenceCircleRadius(float a) {
  return static_cast<float>(kPlotRadius / std::pow(10.0, static_cast<double>(a)));
}

// Rounds down to hundredths from the value as the listing wrote it (its 7 significant digits),
// not from its binary neighbour: 1.92 is held as 1.91999995..., and flooring that would show a
// peak of 1.92 dB as 1.91.
float captionGain(float peakGain) {
  if (peakGain == 0 || !std::isfinite(peakGain)) return peakGain;
  char text[32];
  // d.dddddde±XX: seven significant digits, correctly rounded.
  std::snprintf(text, sizeof text, "%.6e", std::fabs(static_cast<double>(peakGain)));
  std::int64_t digits = text[0] - '0';
  for (int i = 2; i < 8; ++i) digits = digits * 10 + (text[i] - '0');
  const int exponent = std::atoi(text + 9);
  const bool negative = peakGain < 0;
  // Decimal places of the seven digits that lie below the hundredths.
  const int below = 4 - exponent;
  if (below <= 0) return peakGain;  // nothing below the hundredths
  std::int64_t hundredths = 0;
  bool dropped = true;
  if (below <= 7) {
    std::int64_t scale = 1;
    for (int i = 0; i < below; ++i) scale *= 10;
    hundredths = digits / scale;
    dropped = digits % scale != 0;
  }
  // Towards minus infinity: a dropped fraction of a negative value takes it one further down.
  if (negative) hundredths = -hundredths - (dropped ? 1 : 0);
  std::snprintf(text, sizeof text, "%lldE-2", static_cast<long long>(hundredths));
  return std::strtof(text, nullptr);
}

namespace {

void printTitle(Screen& screen, bool horizontal) {
  screen.setColor(kLightGrey);
  screen.locate(1, 14);
  screen.printText("POST-PROCESADOR DE NEC2 - ", false);
  screen.printText(horizontal ? "Proyeccion Esferica Horizontal" : "Proyeccion Esferica Vertical",
                   true);
}

void printAxisLetters(Screen& screen, bool horizontal) {
  screen.setColor(kGreen);
  for (const AxisLetter& letter : kAxisLetters) {
    printAt(screen, letter.cell, horizontal ? letter.horizontal : letter.vertical);
  }
}

void printCircleLabels(Screen& screen) {
  screen.setColor(kGreen);
  for (std::size_t k = 0; k < std::size(kReferenceCircles); ++k) {
    printAt(screen, kCircleLabelCells[k], kReferenceCircles[k].label);
  }
}

void printCaptions(Screen& screen, bool horizontal, float peakGain, float viewAzimuth,
                   float viewTheta) {
  screen.setColor(kLightGrey);
  screen.locate(28, 2);
  screen.printText("Diagrama relativo a:", false);
  screen.printNumber(captionGain(peakGain), false);
  screen.printText("dBi", true);

  screen.locate(28, 50);
  screen.printText("Punto de Vista: theta=", false);
  if (horizontal) {
    screen.printText(" 0", true);
  } else {
    // Like a printed number, but without its trailing blank.
    screen.printText(viewTheta == 90 ? std::string(" 90") : formatNumber(viewTheta), true);
    screen.locate(27, 66);
    screen.printText("phi=", false);
    screen.printNumber(viewAzimuth, true);
  }
}

}  // namespace

namespace {

// The frame on today's circles when `scale` is none, else on the rings of `scale`.
void drawFrameOn(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                 float viewTheta, const RingScale* scale) {
  const bool horizontal = projection == Projection::Horizontal;

  screen.clear();
  screen.setMode();
  printTitle(screen, horizontal);
  printAxisLetters(screen, horizontal);

  screen.setColor(kLightGrey);
  screen.drawCircle(kPlotCentre, kPlotRadius);

  if (scale == nullptr) {
    printCircleLabels(screen);
  } else {
    printRingLabels(screen, *scale);
  }

  // Lines and circles come after the texts, so they cross the letters and labels: in the
  // labels' colour.
  for (const PlotSegment& axis : kAxes) screen.drawLine(axis.from, axis.to);
  if (scale == nullptr) {
    for (const ReferenceCircle& circle : kReferenceCircles) {
      screen.drawCircle(kPlotCentre, referenceCircleRadius(circle.a));
    }
  } else {
    for (const Ring& ring : ringsOf(*scale)) {
      if (ring.radius >= 1) screen.drawCircle(kPlotCentre, ring.radius);
    }
  }
  for (const PlotSegment& spoke : kSpokes) screen.drawLine(spoke.from, spoke.to);

  printCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta);
  screen.setColor(kBrightWhite);
}

void printFrameTextsOn(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                       float viewTheta, const RingScale* scale) {
  const bool horizontal = projection == Projection::Horizontal;
  printTitle(screen, horizontal);
  printAxisLetters(screen, horizontal);
  if (scale == nullptr) {
    printCircleLabels(screen);
  } else {
    printRingLabels(screen, *scale);
  }
  printCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta);
  screen.setColor(kBrightWhite);
}

}  // namespace

void drawFrame(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
               float viewTheta) {
  drawFrameOn(screen, projection, peakGain, viewAzimuth, viewTheta, nullptr);
}

void printFrameTexts(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                     float viewTheta) {
  printFrameTextsOn(screen, projection, peakGain, viewAzimuth, viewTheta, nullptr);
}

void drawFrame(Screen& screen, Projection projection, const RingScale& scale, float viewAzimuth,
               float viewTheta) {
  drawFrameOn(screen, projection, scale.reference, viewAzimuth, viewTheta, &scale);
}

void printFrameTexts(Screen& screen, Projection projection, const RingScale& scale,
                     float viewAzimuth, float viewTheta) {
  printFrameTextsOn(screen, projection, scale.reference, viewAzimuth, viewTheta, &scale);
}

void printFrequencyCaption(Screen& screen, float megahertz) {
  screen.setColor(kLightGrey);
  screen.locate(27, 2);
  screen.printText("Frecuencia:", false);
  screen.printNumber(megahertz, false);
  screen.printText("MHz", true);
  screen.setColor(kBrightWhite);
}

}  // namespace radview
