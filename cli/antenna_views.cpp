/*
 * Draws an antenna's structure in two settings: over a pattern that is already on the screen, and
 * alone in four quadrants. Both entry points turn the picture into an AntennaLook (what to draw
 * and how to colour it), pair it with a SpaceView (the direction) and an AntennaPlace (pixels),
 * and hand all three to drawAntenna. The legend of currents follows the drawing, and only if the
 * look is really coloured by current. Nothing is kept between calls.
 */
#include "cli/antenna_views.h"

#include <cmath>
#include <span>
#include <string>

#include "cli/messages.h"
#include "raster/screen.h"
#include "runtime/number_format.h"
#include "viewer/antenna_picture.h"
#include "viewer/plot_style.h"

namespace radview {

namespace {

// The legend's place: right of the outer circle, clear of the axis letters.
constexpr int kLegendRow = 3;
constexpr int kLegendColumn = 70;

// The fed segments, the currents and the ground are set only if the picture has a table's antenna;
// without one they keep AntennaLook's defaults and just the structure is described.
AntennaLook lookOf(const TablePicture& picture) {
  AntennaLook look;
  look.structure = picture.structure;
  look.colourByCurrent = picture.currents;
  if (const TableAntenna* table = picture.tableAntenna) {
    look.fedSegments = table->fedSegments;
    look.currents = table->currents;
    look.ground = table->ground;
  }
  return look;
}

// A null structure and an empty one count alike as no structure, so callers need only this one
// test.
bool hasStructure(const TablePicture& picture) {
  return picture.structure != nullptr && !picture.structure->empty();
}

void printIn(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
  screen.printText(text, false);
}

}  // namespace

void drawAntennaInPattern(Screen& screen, const TablePicture& picture) {
  if (!hasStructure(picture)) return;
  const SpaceView view(picture.projection, {picture.azimuth, picture.theta});
  // The default origin puts the listing's own origin at the plot's centre. Only the antenna
  // shrinks with structureSize: at a share of 1/3 it reaches a third of kPlotRadius, while the
  // ground still fills the whole circle.
  const AntennaPlace place{
      .origin = {},
      .centre = {static_cast<float>(kPlotCentre.x), static_cast<float>(kPlotCentre.y)},
      .radius = picture.structureSize * kPlotRadius,
      .groundRadius = kPlotRadius,
  };
  const AntennaLook look = lookOf(picture);
  drawAntenna(screen, look, view, place);
  if (colouredByCurrent(look)) {
    printCurrentLegend(screen, wordsOf(Message::CurrentLegend, picture.language), kLegendRow,
                       kLegendColumn);
  }
}

void drawAntennaAlone(Screen& screen, const TablePicture& picture) {
  screen.clear();
  screen.setMode();
  const Language language = picture.language;
  screen.setColor(palette::kLightGrey);
  printIn(screen, 1, 2, wordsOf(Message::AntennaTitle, language));
  // The quadrants: 320 by 224 pixels below the title, each with its name in its first row.
  constexpr int kTop = 16;
  constexpr float kWidth = 320, kHeight = 224, kRadius = 90;
  struct Quadrant {
    Projection projection;
    ViewPoint view;
    std::string name;
  };
  // The order fixes the places: the loop below puts entries 0 and 1 in the upper row and 2 and 3
  // in the lower. Only the last one depends on the picture's angles.
  const Quadrant quadrants[] = {
      {Projection::Horizontal, {}, std::string(wordsOf(Message::AntennaFromAbove, language))},
      {Projection::Vertical, {0, 90}, std::string(wordsOf(Message::AntennaFromFront, language))},
      {Projection::Vertical, {270, 90}, std::string(wordsOf(Message::AntennaFromSide, language))},
      {Projection::Vertical,
       {picture.azimuth, picture.theta},
       say(language, Message::AntennaFreeView,
           {fixedDecimals(picture.theta, 1), fixedDecimals(picture.azimuth, 1)})},
  };
  // Stays empty without a structure, and then the middle falls back to the origin and the caption
  // with the lengths is left out.
  const std::optional<StructureExtent> extent =
      picture.structure ? extentOf(*picture.structure) : std::nullopt;
  const Point3 middle =
      extent ? Point3{(extent->low.x + extent->high.x) / 2, (extent->low.y + extent->high.y) / 2,
                      (extent->low.z + extent->high.z) / 2}
             : Point3{};
  // The dividing lines.
  screen.setColor(palette::kDarkGrey);
  screen.drawLine(FloatPoint{0, kTop + kHeight}, FloatPoint{639, kTop + kHeight});
  screen.drawLine(FloatPoint{kWidth, kTop}, FloatPoint{kWidth, kTop + 2 * kHeight});
  for (int k = 0; k < 4; ++k) {
    // The remainder picks the column and the integer division the row: k = 3 gives left = 320 and
    // top = 16 + 224 = 240.
    const float left = (k % 2) * kWidth;
    const float top = kTop + (k / 2) * kHeight;
    const Quadrant& quadrant = quadrants[k];
    screen.setColor(palette::kLightGrey);
    // The division turns pixels into whole text cells; the added 1 and 2 move on to the screen's
    // own row numbering and leave a small margin at the left.
    printIn(screen, static_cast<int>(top) / Screen::kCellHeight + 1,
            static_cast<int>(left) / Screen::kCellWidth + 2, quadrant.name);
    // Skipped only after the name is printed, so a picture without a structure still shows four
    // titled quadrants.
    if (!hasStructure(picture)) continue;
    // The centre lies 8 pixels below the quadrant's middle to leave room for the name. In the
    // first quadrant it is (160, 136), so a radius of 90 spans rows 46 to 226, inside the
    // quadrant's 16 to 240.
    const AntennaPlace place{
        .origin = middle,
        .centre = {left + kWidth / 2, top + kHeight / 2 + 8},
        .radius = kRadius,
        .groundRadius = kRadius,
    };
    drawAntenna(screen, lookOf(picture), SpaceView(quadrant.projection, quadrant.view), place);
  }
  if (extent) {
    screen.setColor(palette::kLightGrey);
    printIn(screen, 30, 2,
            say(language, Message::AntennaLengths,
                {fixedDecimals(extent->high.x - extent->low.x, 3),
                 fixedDecimals(extent->high.y - extent->low.y, 3),
                 fixedDecimals(extent->high.z - extent->low.z, 3)}));
  }
  // In the free view's quadrant, below its name.
  if (hasStructure(picture) && colouredByCurrent(lookOf(picture))) {
    printCurrentLegend(screen, wordsOf(Message::CurrentLegend, language), kLegendRow + 14,
                       kLegendColumn);
  }
  screen.setColor(palette::kBrightWhite);
}

}  // namespace radview
