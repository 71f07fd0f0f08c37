// The picture of a polar cut, drawn with the screen's operations alone.
#include "viewer/polar_cut.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "runtime/filled_text.h"
#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "viewer/angles.h"
#include "viewer/plot_frame.h"
#include "viewer/plot_style.h"
#include "viewer/window_title.h"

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

// Caption cells and the room each has, in characters, clear of the degree labels and the
// outer circle.
constexpr Cell kTitleCell{1, 14};
constexpr Cell kFileCell{2, 2};
constexpr std::size_t kFileRoom = 34;  // clear of the label at the top
constexpr Cell kFrequencyCell{3, 2};
constexpr Cell kColumnCell{4, 2};
constexpr std::size_t kColumnRoom = 24;
constexpr Cell kCutAngleCell{2, 50};
constexpr Cell kNearestCell{3, 50};
constexpr std::size_t kTopRightRoom = 31;
constexpr Cell kRelativeCell{28, 2};
constexpr Cell kPeakCell{29, 2};
constexpr std::size_t kBottomLeftRoom = 36;  // clear of the label at the bottom
// The cut's own figures, one a row from the heading down, each ending in this column; the
// first column each row leaves them, clear of the outer circle and the degree labels.
constexpr std::int16_t kCutFiguresEnd = 79;
constexpr Cell kCutFigureStarts[] = {{26, 57}, {27, 57}, {28, 49}, {29, 43}};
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

// Returns a caption cut to its room, should its values be unusually long.
std::string clipped(std::string text, std::size_t room) {
  if (text.size() > room) text.resize(room);
  return text;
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
  const CutWords& words = *captions.words;
  const bool azimuth = cut.kind == CutKind::Azimuth;
  screen.setColor(kLightGrey);
  printAt(screen, kTitleCell, azimuth ? words.azimuthTitle : words.elevationTitle);

  const std::size_t fileRoom = kFileRoom - (words.file.size() - 3);
  printAt(screen, kFileCell, filledText(words.file, {fitted(captions.file, fileRoom)}));
  if (captions.frequencyMHz) {
    printAt(screen, kFrequencyCell,
            filledText(words.frequency, {megahertzText(*captions.frequencyMHz)}));
  }
  const std::size_t columnRoom = kColumnRoom - (words.gain.size() - 3);
  printAt(screen, kColumnCell, filledText(words.gain, {fitted(captions.gainColumn, columnRoom)}));

  printAt(screen, kCutAngleCell,
          clipped(filledText(azimuth ? words.cutAtTheta : words.cutAtPhi,
                             {fixedDecimals(cut.angle, 1)}),
                  kTopRightRoom));
  if (cut.asked) {
    printAt(screen, kNearestCell,
            clipped(filledText(words.nearest, {fixedDecimals(*cut.asked, 1)}), kTopRightRoom));
  }

  if (cut.tablePeak) {
    printAt(
        screen, kRelativeCell,
        clipped(filledText(words.relativeTo, {fixedDecimals(captionGain(cut.tablePeak->gain), 2)}),
                kBottomLeftRoom));
    printAt(screen, kPeakCell,
            clipped(filledText(words.peakAt, {fixedDecimals(cut.tablePeak->theta, 1),
                                              fixedDecimals(cut.tablePeak->phi, 1)}),
                    kBottomLeftRoom));
  }
  // The heading, the front-to-back ratio, the maximum and the beamwidth, right-aligned.
  const CutFigures figures = cutFiguresOf(cut);
  std::string maximum;
  if (cut.maximum && isNoSignal(cut.points[*cut.maximum].gain)) {
    // NEC's floor throughout: no maximum to name.
    maximum = std::string(words.noSignal);
  } else if (cut.maximum) {
    const CutPoint& top = cut.points[*cut.maximum];
    maximum =
        filledText(words.cutMaximum, {fixedDecimals(captionGain(top.gain), 2),
                                      azimuth ? "phi" : "theta", fixedDecimals(top.angle, 1)});
  }
  const std::string lines[] = {
      std::string(words.cutHeading),
      filledText(words.cutFrontToBack,
                 {figures.frontToBack ? fixedDecimals(*figures.frontToBack, 2) + " dB"
                                      : std::string("-")}),
      maximum,
      filledText(
          words.cutBeamwidth,
          {figures.beamwidth ? filledText(words.degrees, {fixedDecimals(*figures.beamwidth, 1)})
                             : std::string("-")}),
  };
  static_assert(std::size(lines) == std::size(kCutFigureStarts));
  for (std::size_t k = 0; k < std::size(lines); ++k) {
    const Cell start = kCutFigureStarts[k];
    const std::string text =
        clipped(lines[k], static_cast<std::size_t>(kCutFiguresEnd - start.column + 1));
    if (text.empty()) continue;
    printAt(screen, Cell{start.row, static_cast<std::int16_t>(kCutFiguresEnd + 1 - text.size())},
            text);
  }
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
    const std::string right = "phi=" + fixedDecimals(cut.angle, 1);
    const std::string left = "phi=" + fixedDecimals(oppositePhi(cut.angle), 1);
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
