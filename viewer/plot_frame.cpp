#include "viewer/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "raster/screen.h"
#include "runtime/number_format.h"
#include "viewer/compared_cuts.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_style.h"
#include "viewer/window_title.h"

namespace radview {

namespace {

using palette::kBrightWhite;
using palette::kGreen;
using palette::kLightGrey;

using Cell = TextCell;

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

// The same without the line end, which on row 29 would scroll the picture: the command line's.
void printInCell(Screen& screen, Cell cell, std::string_view text) {
  screen.locate(cell.row, cell.column);
  screen.printText(text, false);
}

// The command line's caption cells, clear of every cell an axis letter can take.
constexpr Cell kFrequencyCell{28, 2};
constexpr Cell kRelativeCell{29, 2};
constexpr Cell kViewThetaCell{29, 50};
constexpr Cell kViewPhiCell{28, 66};
constexpr Cell kFirstNoteCell{2, 2};
constexpr Cell kCentreCell{15, 40};

// Pixels from the centre within which an axis's end counts as at the centre: a fifth of the
// radius.
constexpr double kCentreReach = kPlotRadius / 5;
// From the outer ring to a letter's cell, besides half the cell's extent along the axis.
constexpr double kLabelGap = 6;

Cell labelCell(FloatPoint end) {
  const double dx = static_cast<double>(end.x) - kPlotCentre.x;
  const double dy = static_cast<double>(end.y) - kPlotCentre.y;
  const double length = std::hypot(dx, dy);
  if (length < kCentreReach) return kCentreCell;
  const double ux = dx / length, uy = dy / length;
  const double reach = kPlotRadius + kLabelGap + Screen::kCellWidth / 2.0 * std::fabs(ux) +
                       Screen::kCellHeight / 2.0 * std::fabs(uy);
  const double x = kPlotCentre.x + reach * ux;
  const double y = kPlotCentre.y + reach * uy;
  return {static_cast<std::int16_t>(std::floor((y - 0.5) / Screen::kCellHeight) + 1),
          static_cast<std::int16_t>(std::floor((x - 0.5) / Screen::kCellWidth) + 1)};
}

// The end of an axis as the pattern's projection draws it: a record in its direction at the
// peak gain.
FloatPoint axisEnd(Projection projection, float theta, float phi, float viewAzimuth,
                   float viewTheta) {
  const PatternRecord record{theta, phi, 0};
  if (projection == Projection::Horizontal) return projectHorizontal(record, 0);
  return projectFromViewPoint(record, 0, {viewAzimuth, viewTheta}).point;
}

}  // namespace

std::vector<AxisLabel> axisLabels(Projection projection, float viewAzimuth, float viewTheta) {
  struct Axis {
    std::string_view letter;
    float theta, phi;
  };
  constexpr Axis kAxisDirections[] = {{"X", 90, 0}, {"Y", 90, 90}, {"Z", 0, 0}};
  std::vector<AxisLabel> labels;
  for (const Axis& axis : kAxisDirections) {
    const Cell cell = labelCell(axisEnd(projection, axis.theta, axis.phi, viewAzimuth, viewTheta));
    const auto same = std::find_if(labels.begin(), labels.end(),
                                   [&](const AxisLabel& label) { return label.cell == cell; });
    if (same != labels.end()) {
      same->text += axis.letter;
    } else {
      labels.push_back({std::string(axis.letter), cell});
    }
  }
  return labels;
}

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

bool commandLine(const FrameRules& rules) {
  return rules.captions == FrameCaptions::CommandLine;
}

void printTitle(Screen& screen, bool horizontal, const FrameRules& rules) {
  const FrameWords& words = *rules.words;
  screen.setColor(kLightGrey);
  screen.locate(1, 14);
  screen.printText(words.title, false);
  screen.printText(horizontal ? words.horizontal : words.vertical, true);
}

void printAxisLetters(Screen& screen, Projection projection, float viewAzimuth, float viewTheta,
                      const FrameRules& rules) {
  screen.setColor(kGreen);
  if (commandLine(rules)) {
    for (const AxisLabel& label : axisLabels(projection, viewAzimuth, viewTheta)) {
      printInCell(screen, label.cell, label.text);
    }
    return;
  }
  const bool horizontal = projection == Projection::Horizontal;
  for (const AxisLetter& letter : kAxisLetters) {
    printAt(screen, letter.cell, horizontal ? letter.horizontal : letter.vertical);
  }
}

void printCircleLabels(Screen& screen, const FrameRules& rules) {
  if (rules.rings != nullptr) {
    printRingLabels(screen, *rules.rings);
    return;
  }
  screen.setColor(kGreen);
  for (std::size_t k = 0; k < std::size(kReferenceCircles); ++k) {
    printAt(screen, kCircleLabelCells[k], kReferenceCircles[k].label);
  }
}

void printDialogueCaptions(Screen& screen, bool horizontal, float peakGain, float viewAzimuth,
                           float viewTheta, const FrameWords& words) {
  screen.setColor(kLightGrey);
  screen.locate(28, 2);
  screen.printText(words.relativeTo, false);
  screen.printNumber(captionGain(peakGain), false);
  screen.printText("dBi", true);

  screen.locate(28, 50);
  screen.printText(words.viewPoint, false);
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

void printCommandLineCaptions(Screen& screen, bool horizontal, float peakGain, float viewAzimuth,
                              float viewTheta, const FrameRules& rules) {
  const FrameWords& words = *rules.words;
  screen.setColor(kLightGrey);
  printInCell(
      screen, kRelativeCell,
      std::string(words.relativeTo) + " " + fixedDecimals(captionGain(peakGain), 2) + " dBi");
  printInCell(screen, kViewThetaCell,
              std::string(words.viewPoint) + fixedDecimals(horizontal ? 0.0 : viewTheta, 1));
  if (!horizontal) printInCell(screen, kViewPhiCell, "phi=" + fixedDecimals(viewAzimuth, 1));
  Cell note = kFirstNoteCell;
  for (const std::string& text : rules.notes) {
    printInCell(screen, note, text);
    ++note.row;
  }
}

void printCaptions(Screen& screen, bool horizontal, float peakGain, float viewAzimuth,
                   float viewTheta, const FrameRules& rules) {
  if (commandLine(rules)) {
    printCommandLineCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta, rules);
  } else {
    printDialogueCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta, *rules.words);
  }
}

}  // namespace

void drawFrame(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
               float viewTheta, const FrameRules& rules) {
  const bool horizontal = projection == Projection::Horizontal;

  screen.clear();
  screen.setMode();
  printTitle(screen, horizontal, rules);
  printAxisLetters(screen, projection, viewAzimuth, viewTheta, rules);

  screen.setColor(kLightGrey);
  screen.drawCircle(kPlotCentre, kPlotRadius);

  printCircleLabels(screen, rules);

  // Lines and circles come after the texts, so they cross the letters and labels.
  for (const PlotSegment& axis : kAxes) screen.drawLine(axis.from, axis.to);
  if (rules.rings != nullptr) {
    for (const Ring& ring : ringsOf(*rules.rings)) {
      if (ring.radius >= 1) screen.drawCircle(kPlotCentre, ring.radius);
    }
  } else {
    for (const ReferenceCircle& circle : kReferenceCircles) {
      screen.drawCircle(kPlotCentre, referenceCircleRadius(circle.a));
    }
  }
  for (const PlotSegment& spoke : kSpokes) screen.drawLine(spoke.from, spoke.to);

  printCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta, rules);
  screen.setColor(kBrightWhite);
}

void printFrameTexts(Screen& screen, Projection projection, float peakGain, float viewAzimuth,
                     float viewTheta, const FrameRules& rules) {
  const bool horizontal = projection == Projection::Horizontal;
  printTitle(screen, horizontal, rules);
  printAxisLetters(screen, projection, viewAzimuth, viewTheta, rules);
  printCircleLabels(screen, rules);
  printCaptions(screen, horizontal, peakGain, viewAzimuth, viewTheta, rules);
  screen.setColor(kBrightWhite);
}

void printFrequencyCaption(Screen& screen, float megahertz, const FrameRules& rules) {
  screen.setColor(kLightGrey);
  if (commandLine(rules)) {
    printInCell(screen, kFrequencyCell,
                std::string(rules.words->frequency) + " " + megahertzText(megahertz));
  } else {
    screen.locate(27, 2);
    screen.printText(rules.words->frequency, false);
    screen.printNumber(megahertz, false);
    screen.printText("MHz", true);
  }
  screen.setColor(kBrightWhite);
}

}  // namespace radview
