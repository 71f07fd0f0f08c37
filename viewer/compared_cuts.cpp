#include "viewer/compared_cuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "viewer/plot_style.h"

namespace radview {

namespace {

using palette::kBrightWhite;
using palette::kGreen;
using palette::kLightGrey;

constexpr std::int16_t kCellWidth = 8;
constexpr std::int16_t kCellHeight = 16;
constexpr std::int16_t kAxisRow = 15;  // just above the horizontal axis
// The ring labels keep right of the centre's axis letter and left of the 0° label.
constexpr int kFirstLabelColumn = 42;
constexpr int kLastLabelColumn = 66;
constexpr std::int16_t kTitleRow = 1, kTitleColumn = 14;
constexpr std::int16_t kAngleRow = 2, kAngleColumn = 50;
constexpr std::int16_t kReferenceRow = 28, kReferenceColumn = 2;
constexpr std::int16_t kFigureRow = 28, kFigureColumn = 46;
// The room of the top right and bottom right captions, and of the bottom left ones (clear of
// the label of 180 degrees).
constexpr std::size_t kCaptionRoom = 30;
constexpr std::size_t kBottomLeftRoom = 36;
// The swatch before each legend line: a short stroke of the pattern's colour.
constexpr int kSwatchLength = 12;

void printAt(Screen& screen, std::int16_t row, std::int16_t column, std::string_view text) {
  if (text.empty()) return;
  screen.locate(row, column);
  screen.printText(text, false);
}

void drawCurve(Screen& screen, const ComparedCut& compared, const RingScale& scale) {
  const PolarCut& cut = compared.cut;
  screen.setColor(compared.colour);
  const std::size_t n = cut.points.size();
  if (n < 2) return;
  std::vector<FloatPoint> at(n);
  for (std::size_t i = 0; i < n; ++i) at[i] = scaledCutPosition(cut, cut.points[i], scale);
  for (std::size_t i = 0; i < n; ++i) {
    if (cut.joinsNext[i]) screen.drawLine(at[i], at[(i + 1) % n]);
  }
}

}  // namespace

FloatPoint scaledCutPosition(const PolarCut& cut, const CutPoint& point, const RingScale& scale) {
  const double rr = static_cast<float>(kPlotRadius * scale.fraction(point.gain));
  const double radians = static_cast<double>(point.angle) * std::numbers::pi / 180;
  if (cut.kind == CutKind::Azimuth) {
    return FloatPoint{static_cast<float>(kPlotCentre.x + rr * std::cos(radians)),
                      static_cast<float>(kPlotCentre.y - rr * std::sin(radians))};
  }
  return FloatPoint{static_cast<float>(kPlotCentre.x + rr * std::sin(radians)),
                    static_cast<float>(kPlotCentre.y - rr * std::cos(radians))};
}

void printLegend(Screen& screen, std::span<const ComparedCut> cuts) {
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const auto row = static_cast<std::int16_t>(kLegendRow + k);
    // The text first: it repaints its cells, the swatch is drawn over the blank before it.
    screen.setColor(kLightGrey);
    const std::string detail = fittedCaption(cuts[k].detail, kLegendRoom - 2);
    const std::size_t nameRoom = kLegendRoom - 2 - std::min(detail.size(), kLegendRoom - 2);
    printAt(screen, row, kLegendColumn + 2,
            (nameRoom > 0 ? fittedCaption(cuts[k].name, nameRoom) : std::string()) + detail);
    const int y = (row - 1) * kCellHeight + kCellHeight / 2;
    const int x = (kLegendColumn - 1) * kCellWidth;
    screen.setColor(cuts[k].colour);
    screen.drawLine(
        IntPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
        IntPoint{static_cast<std::int16_t>(x + kSwatchLength), static_cast<std::int16_t>(y)});
  }
}

void drawRings(Screen& screen, const RingScale& scale) {
  screen.setColor(kLightGrey);
  screen.drawCircle(kPlotCentre, kPlotRadius);
  screen.setColor(kGreen);
  for (const Ring& ring : ringsOf(scale)) {
    if (ring.radius >= 1) screen.drawCircle(kPlotCentre, ring.radius);
  }
}

void printRingLabels(Screen& screen, const RingScale& scale) {
  screen.setColor(kGreen);
  // From the outermost in, each label left of the one before with a blank between; one that
  // has no room is left out.
  int limit = kLastLabelColumn + 1;
  for (const Ring& ring : ringsOf(scale)) {
    const int crossing = static_cast<int>(std::floor((kPlotCentre.x + ring.radius) / kCellWidth));
    const int column = crossing + 2;
    const int end = column + static_cast<int>(ring.label.size()) - 1;
    if (column < kFirstLabelColumn || end >= limit) continue;
    printAt(screen, kAxisRow, static_cast<std::int16_t>(column), ring.label);
    limit = column - 1;
  }
}

void drawComparedCuts(Screen& screen, std::span<const ComparedCut> cuts, const RingScale& scale,
                      const ComparedCaptions& captions) {
  screen.clear();
  screen.setMode();
  drawRings(screen, scale);
  screen.setColor(kGreen);
  for (const PlotSegment& axis : kAxes) screen.drawLine(axis.from, axis.to);
  for (const PlotSegment& spoke : kSpokes) screen.drawLine(spoke.from, spoke.to);
  for (const ComparedCut& cut : cuts) drawCurve(screen, cut, scale);
  // Texts repaint their cells whole: printed last, no curve covers them.
  screen.setColor(kLightGrey);
  printAt(screen, kTitleRow, kTitleColumn, captions.title);
  printAt(screen, kAngleRow, kAngleColumn, fittedCaption(captions.cutAngle, kCaptionRoom));
  printAt(screen, kAngleRow + 1, kAngleColumn, fittedCaption(captions.cutReason, kCaptionRoom));
  printAt(screen, kReferenceRow, kReferenceColumn,
          fittedCaption(captions.reference, kBottomLeftRoom));
  printAt(screen, kReferenceRow + 1, kReferenceColumn,
          fittedCaption(captions.beyond, kBottomLeftRoom));
  printAt(screen, kFigureRow, kFigureColumn, fittedCaption(captions.figure, kCaptionRoom));
  printRingLabels(screen, scale);
  if (!cuts.empty()) printCutAngleLabels(screen, cuts.front().cut);
  // Last: where the eighth line meets the label of 150 degrees, the legend is kept.
  printLegend(screen, cuts);
  screen.setColor(kBrightWhite);
}

}  // namespace radview
