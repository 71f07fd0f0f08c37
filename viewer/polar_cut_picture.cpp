// The picture of a polar cut, drawn with the screen's operations alone.
#include "viewer/polar_cut.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "viewer/angles.h"
#include "viewer/plot_frame.h"
#include "viewer/plot_style.h"

namespace radview {

namespace {

using palette::kBrightWhite;
using palette::kGreen;
using palette::kLightGrey;
using palette::kYellow;

constexpr std::int16_t kMarkerRadius = 3;

struct Cell {
  std::int16_t row, column;
};

struct Label {
  Cell cell;
  std::string_view text;
};

// The reference circles' labels, in their order, just above the horizontal axis in cells that no
// circle or spoke passes through.
constexpr Cell kCircleLabelCells[] = {{15, 63}, {15, 59}, {15, 54}, {15, 48}};
static_assert(std::size(kCircleLabelCells) == std::size(kReferenceCircles));

// The degrees at the end of each spoke, outside the outer circle, counterclockwise from the
// right: phi for an azimuth cut, theta from the zenith (either half-plane) for an elevation
// cut. The cells keep clear of the circles, the spokes and each other.
constexpr Label kAzimuthLabels[] = {
    {{15, 67}, "0"},   {{9, 63}, "30"},   {{4, 53}, "60"},   {{2, 40}, "90"},
    {{4, 26}, "120"},  {{9, 16}, "150"},  {{15, 13}, "180"}, {{22, 16}, "210"},
    {{27, 26}, "240"}, {{29, 39}, "270"}, {{27, 53}, "300"}, {{22, 63}, "330"},
};
constexpr Label kElevationLabels[] = {
    {{15, 67}, "90"},  {{9, 63}, "60"},   {{4, 53}, "30"},   {{2, 40}, "0"},
    {{4, 27}, "30"},   {{9, 17}, "60"},   {{15, 14}, "90"},  {{22, 16}, "120"},
    {{27, 26}, "150"}, {{29, 39}, "180"}, {{27, 53}, "150"}, {{22, 63}, "120"},
};

// Caption cells and the room each has, in characters.
constexpr Cell kTitleCell{1, 14};
constexpr Cell kFileCell{2, 2};
constexpr std::size_t kFileRoom = 34;  // clear of the label at the top
constexpr Cell kFrequencyCell{3, 2};
constexpr Cell kColumnCell{4, 2};
constexpr std::size_t kColumnRoom = 24;
constexpr Cell kCutAngleCell{2, 50};
constexpr Cell kNearestCell{3, 50};
constexpr Cell kRelativeCell{28, 2};
constexpr Cell kPeakCell{29, 2};
constexpr Cell kFrontToBackCell{28, 50};
constexpr Cell kBeamwidthCell{29, 46};
// The phi of each half-plane of an elevation cut, below the labels of the horizon: the right
// one starts at this cell, the left one ends just before the outer circle.
constexpr Cell kRightPlaneCell{16, 67};
constexpr std::int16_t kLeftPlaneEnd = 15;  // last column

// Returns what a caption may show of outside text: printable ASCII, one '?' for any other
// character, and when too long its end, after "...".
std::string fitted(std::string_view text, std::size_t room) {
  const std::string ascii = asciiText(printableText(text), '?');
  if (ascii.size() <= room) return ascii;
  if (room <= 3) return ascii.substr(ascii.size() - room);
  return "..." + ascii.substr(ascii.size() - (room - 3));
}

float roundedTo(double value, double scale) {
  return static_cast<float>(std::round(value * scale) / scale);
}

// Returns the phi of the left half-plane, in 0 … 360.
float oppositePhi(float phi) {
  return static_cast<float>(degreesInCircle(static_cast<double>(phi) + 180));
}

void printAt(Screen& screen, Cell cell, std::string_view text) {
  screen.locate(cell.row, cell.column);
  screen.printText(text, false);
}

IntPoint pixelOf(FloatPoint p) {
  // As the screen rounds: to the nearest, halves to the even neighbour.
  return IntPoint{static_cast<std::int16_t>(std::nearbyint(p.x)),
                  static_cast<std::int16_t>(std::nearbyint(p.y))};
}

void drawScale(Screen& screen) {
  screen.setColor(kLightGrey);
  screen.drawCircle(kPlotCentre, kPlotRadius);
  screen.setColor(kGreen);
  for (const ReferenceCircle& circle : kReferenceCircles) {
    screen.drawCircle(kPlotCentre, referenceCircleRadius(circle.a));
  }
  // The diameters every 30°, as in the spherical views: the two axes and four spokes.
  for (const PlotSegment& axis : kAxes) screen.drawLine(axis.from, axis.to);
  for (const PlotSegment& spoke : kSpokes) screen.drawLine(spoke.from, spoke.to);
}

void drawCurve(Screen& screen, const PolarCut& cut) {
  screen.setColor(kBrightWhite);
  const std::size_t n = cut.points.size();
  if (n < 2) return;
  std::vector<FloatPoint> at(n);
  for (std::size_t i = 0; i < n; ++i) at[i] = cutPointPosition(cut, cut.points[i]);
  for (std::size_t i = 0; i < n; ++i) {
    if (cut.joinsNext[i]) screen.drawLine(at[i], at[(i + 1) % n]);
  }
}

void drawMarker(Screen& screen, const PolarCut& cut) {
  if (!cut.maximum) return;
  screen.setColor(kYellow);
  screen.drawCircle(pixelOf(cutPointPosition(cut, cut.points[*cut.maximum])), kMarkerRadius);
}

void printLabels(Screen& screen, const PolarCut& cut) {
  screen.setColor(kGreen);
  for (std::size_t k = 0; k < std::size(kReferenceCircles); ++k) {
    printAt(screen, kCircleLabelCells[k], kReferenceCircles[k].label);
  }
  printCutAngleLabels(screen, cut);
}

void printCaptions(Screen& screen, const PolarCut& cut, const CutCaptions& captions) {
  const bool azimuth = cut.kind == CutKind::Azimuth;
  screen.setColor(kLightGrey);
  printAt(screen, kTitleCell,
          azimuth ? "POST-PROCESADOR DE NEC2 - Corte Azimutal"
                  : "POST-PROCESADOR DE NEC2 - Corte de Elevacion");

  const std::string fileLead = "Archivo: ";
  printAt(screen, kFileCell, fileLead + fitted(captions.file, kFileRoom - fileLead.size()));
  if (captions.frequencyMHz) {
    printAt(screen, kFrequencyCell, "Frecuencia:" + formatNumber(*captions.frequencyMHz) + " MHz");
  }
  const std::string columnLead = "Ganancia: ";
  printAt(screen, kColumnCell,
          columnLead + fitted(captions.gainColumn, kColumnRoom - columnLead.size()));

  printAt(screen, kCutAngleCell,
          (azimuth ? "Corte en theta=" : "Corte en phi=") + formatNumber(cut.angle));
  if (cut.asked) {
    printAt(screen, kNearestCell, "(el mas cercano a" + formatNumber(*cut.asked) + ")");
  }

  if (cut.tablePeak) {
    printAt(screen, kRelativeCell,
            "Diagrama relativo a:" + formatNumber(captionGain(cut.tablePeak->gain)) + " dBi");
    printAt(screen, kPeakCell,
            "Maximo en theta=" + formatNumber(cut.tablePeak->theta) +
                " phi=" + formatNumber(cut.tablePeak->phi));
  }
  const CutFigures figures = cutFiguresOf(cut);
  printAt(screen, kFrontToBackCell,
          figures.frontToBack
              ? "Relacion F/B:" + formatNumber(roundedTo(*figures.frontToBack, 100)) + " dB"
              : std::string("Relacion F/B: -"));
  printAt(screen, kBeamwidthCell,
          figures.beamwidth
              ? "Ancho de haz -3 dB:" + formatNumber(roundedTo(*figures.beamwidth, 10)) + " grados"
              : std::string("Ancho de haz -3 dB: -"));
}

}  // namespace

std::string fittedCaption(std::string_view text, std::size_t room) {
  return fitted(text, room);
}

void printCutAngleLabels(Screen& screen, const PolarCut& cut) {
  screen.setColor(kGreen);
  const bool azimuth = cut.kind == CutKind::Azimuth;
  for (const Label& label : azimuth ? std::span<const Label>(kAzimuthLabels)
                                    : std::span<const Label>(kElevationLabels)) {
    printAt(screen, label.cell, label.text);
  }
  if (!azimuth) {
    const std::string right = "phi=" + formatNumber(cut.angle);
    const std::string left = "phi=" + formatNumber(oppositePhi(cut.angle));
    printAt(screen, kRightPlaneCell, right);
    printAt(screen,
            Cell{kRightPlaneCell.row,
                 static_cast<std::int16_t>(kLeftPlaneEnd + 1 - static_cast<int>(left.size()))},
            left);
  }
}

FloatPoint cutPointPosition(const PolarCut& cut, const CutPoint& point) {
  const double peak = cut.tablePeak ? static_cast<double>(cut.tablePeak->gain) : 0.0;
  // The scale of the spherical views: stored as a 32-bit float, and so is the radius.
  const float scale =
      static_cast<float>(std::pow(10.0, (static_cast<double>(point.gain) - peak) / kDbDivisor));
  const float r = static_cast<float>(static_cast<double>(kPlotRadius) * static_cast<double>(scale));
  const double radians = static_cast<double>(point.angle) * std::numbers::pi / 180;
  const double rr = r;
  if (cut.kind == CutKind::Azimuth) {
    return FloatPoint{static_cast<float>(kPlotCentre.x + rr * std::cos(radians)),
                      static_cast<float>(kPlotCentre.y - rr * std::sin(radians))};
  }
  return FloatPoint{static_cast<float>(kPlotCentre.x + rr * std::sin(radians)),
                    static_cast<float>(kPlotCentre.y - rr * std::cos(radians))};
}

void drawPolarCut(Screen& screen, const PolarCut& cut, const CutCaptions& captions) {
  screen.clear();
  screen.setMode();
  drawScale(screen);
  drawCurve(screen, cut);
  drawMarker(screen, cut);
  // Texts repaint their cells whole: printed last, the curve never covers them.
  printCaptions(screen, cut, captions);
  printLabels(screen, cut);
  screen.setColor(kBrightWhite);
}

}  // namespace radview
