// The plot frame: every line and circle at its pixels, every text in its cells and colour, in
// both projections and for the captions' numbers.
#include "viewer/plot_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/picture_png.h"
#include "tests/support/raster.h"
#include "tests/support/screen_fixture.h"

namespace radview {
namespace {

using testing::PixelSet;
using testing::ScreenFixture;

// Checks drawFrame against a picture assembled without it. Line and circle pixels come from fixed
// coordinates as two sets, the texts from a second screen that prints them alone, and the
// comparison lays grey over text and green over grey before testing each pixel. The remaining
// tests cover redrawing over an old frame, the inner circles' radii, and the rounding of the gain
// in the caption.
constexpr std::uint8_t kGreen = 2, kGrey = 7;

struct PlacedText {
  int row, column;
  std::string text;
  std::uint8_t colour;
};

// The lines and circles of the frame, from their published pixels and radii.
struct Geometry {
  PixelSet grey;   // the outer circle
  PixelSet green;  // axes, inner circles, spokes
};

// Spoke ends are the centre (320, 240) plus or minus 200 times the cosine and sine of 30 or 60
// degrees, rounded: 200 * cos 60 = 100 and 200 * sin 60 = 173.2 give (420, 413).
Geometry frameGeometry() {
  Geometry g;
  testing::addCircle(g.grey, 320, 240, 200);
  testing::addLine(g.green, 320, 40, 320, 440);
  testing::addLine(g.green, 120, 240, 520, 240);
  for (int r : {168, 142, 100, 50}) testing::addCircle(g.green, 320, 240, r);
  testing::addLine(g.green, 420, 413, 220, 67);
  testing::addLine(g.green, 420, 67, 220, 413);
  testing::addLine(g.green, 493, 340, 147, 140);
  testing::addLine(g.green, 493, 140, 147, 340);
  return g;
}

std::vector<PlacedText> frameTexts(bool horizontal, const std::string& gain,
                                   const std::string& azimuth) {
  // Rows and columns count from 1. Each decibel label starts within a few pixels of where its
  // circle cuts the right half axis: "-3" in column 62 begins at x = 488, which is 320 + 168.
  std::vector<PlacedText> texts = {
      {1, 14,
       horizontal ? "POST-PROCESADOR DE NEC2 - Proyeccion Esferica Horizontal"
                  : "POST-PROCESADOR DE NEC2 - Proyeccion Esferica Vertical",
       kGrey},
      {2, 40, horizontal ? "Y" : "Z", kGreen},
      {15, 67, horizontal ? "X" : "Y", kGreen},
      {15, 40, horizontal ? "Z" : "X", kGreen},
      {15, 62, "-3", kGreen},
      {15, 59, "-6", kGreen},
      {15, 54, "-12", kGreen},
      {15, 47, "-24", kGreen},
      {28, 2, "Diagrama relativo a:" + gain + "dBi", kGrey},
      {28, 50, horizontal ? "Punto de Vista: theta= 0" : "Punto de Vista: theta= 90", kGrey},
  };
  if (!horizontal) texts.push_back({27, 66, "phi=" + azimuth, kGrey});
  return texts;
}

// Cells are 8 by 16 pixels, with the right and bottom edges excluded: "-3" at row 15, column 62
// covers x 488 to 503 and y 224 to 239, just above the axis at y = 240.
bool inCell(int x, int y, const PlacedText& text) {
  const int left = 8 * (text.column - 1);
  const int top = 16 * (text.row - 1);
  return y >= top && y < top + 16 && x >= left && x < left + 8 * static_cast<int>(text.text.size());
}

struct FrameRow {
  Projection projection;
  float peakGain;
  float viewAzimuth;
  std::string gainText;     // the printed number, blanks included
  // Left empty for the horizontal projection, where frameTexts ignores it.
  std::string azimuthText;  // the same, for the vertical projection
};

TEST(DrawFrame, EveryPixelOfTheFrame) {
  // A minus sign takes the place of the leading blank, so "-1.24 " is as long as " 2.15 ". The
  // horizontal row at azimuth 90 expects no phi text.
  const FrameRow rows[] = {
      {Projection::Horizontal, 0.0f, 0.0f, " 0 ", ""},
      {Projection::Horizontal, 2.157f, 90.0f, " 2.15 ", ""},
      {Projection::Vertical, 2.157f, 0.0f, " 2.15 ", " 0 "},
      {Projection::Vertical, 0.0f, 5.0f, " 0 ", " 5 "},
      {Projection::Vertical, 1.92f, 360.0f, " 1.92 ", " 360 "},
      {Projection::Vertical, -1.234f, 355.0f, "-1.24 ", " 355 "},
      {Projection::Vertical, 8.92f, 180.0f, " 8.92 ", " 180 "},
  };
  const Geometry geometry = frameGeometry();
  for (const FrameRow& row : rows) {
    const bool horizontal = row.projection == Projection::Horizontal;
    SCOPED_TRACE(::testing::Message() << (horizontal ? "horizontal" : "vertical") << ", peak "
                                      << row.peakGain << ", azimuth " << row.viewAzimuth);
    ScreenFixture frame;
    drawFrame(frame.screen, row.projection, row.peakGain, row.viewAzimuth);
    const Picture& picture = frame.screen.picture();

    // The texts as the screen prints them on an empty picture.
    const std::vector<PlacedText> texts = frameTexts(horizontal, row.gainText, row.azimuthText);
    ScreenFixture reference;
    reference.screen.clear();
    reference.screen.setMode();
    for (const PlacedText& text : texts) {
      reference.screen.setColor(text.colour);
      reference.screen.locate(static_cast<std::int16_t>(text.row),
                              static_cast<std::int16_t>(text.column));
      reference.screen.printText(text.text, false);
    }

    int wrong = 0;
    for (int y = 0; y < Picture::kHeight; ++y) {
      for (int x = 0; x < Picture::kWidth; ++x) {
        std::uint8_t expected = 0;
        bool inText = false;
        for (const PlacedText& text : texts) inText = inText || inCell(x, y, text);
        // Outside the text cells the background stays 0, so a text printed in the wrong place
        // fails as well.
        if (inText) expected = reference.screen.picture().at(x, y);
        // Lines and circles come after the texts and cross them; the green ones after the
        // grey circle.
        if (geometry.grey.count({x, y})) expected = kGrey;
        // The axis end (520, 240) also lies on the outer circle, and there green must win.
        if (geometry.green.count({x, y})) expected = kGreen;
        // The count rises on every mismatch, but only the first five are reported one by one.
        if (picture.at(x, y) != expected && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{picture.at(x, y)}
                        << ", expected " << int{expected};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    if (wrong != 0) {
      testing::writePicturePng(picture, testing::failurePicturePath("frame.png"));
    }

    EXPECT_EQ(frame.screen.currentColor(), 15);
    // One row below the last entry of frameTexts: the caption in row 28, or phi in row 27.
    EXPECT_EQ(frame.screen.cursorRow(), horizontal ? 29 : 28);
    EXPECT_EQ(frame.screen.cursorColumn(), 1);
  }
}

TEST(DrawFrame, RedrawStartsFromAClearPicture) {
  ScreenFixture once, twice;
  drawFrame(once.screen, Projection::Vertical, 2.157f, 0.0f);
  drawFrame(twice.screen, Projection::Vertical, 0.0f, 355.0f);
  // The corner-to-corner line reaches pixels the frame never draws, so only clearing removes it.
  twice.screen.drawLine(IntPoint{0, 0}, IntPoint{639, 479});
  drawFrame(twice.screen, Projection::Vertical, 2.157f, 0.0f);
  EXPECT_TRUE(once.screen.picture() == twice.screen.picture());
}

TEST(DrawFrame, ReferenceCircleRadii) {
  struct Row {
    float a;
    double radius;
    int drawn;
  };
  // Radii follow 200 * 10^-a: for a = 0.3, 200 * 0.5012 = 100.24. The rounded values are the inner
  // circles of frameGeometry.
  const Row rows[] = {
      {0.075f, 168.28, 168}, {0.15f, 141.59, 142}, {0.3f, 100.24, 100}, {0.6f, 50.24, 50}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a);
    EXPECT_NEAR(referenceCircleRadius(row.a), row.radius, 0.005);
    EXPECT_EQ(std::nearbyint(referenceCircleRadius(row.a)), row.drawn);
  }
}

TEST(DrawFrame, CaptionGainRoundsDownToHundredths) {
  struct Row {
    float peak;
    float shown;
  };
  // Rounding goes down, not towards zero: -0.004 becomes -0.01. 1e30 must come back unchanged,
  // though its hundredths would overflow a 64-bit integer.
  const Row rows[] = {
      {0.0f, 0.0f},
      {2.157f, 2.15f},
      {-1.234f, -1.24f},
      {0.004f, 0.0f},
      {-0.004f, -0.01f},
      {99.999f, 99.99f},
      {123456.7f, 123456.7f},
      {1e30f, 1e30f},
      // A value with two decimals shows as written, although its float lies just below it.
      {1.92f, 1.92f},
      {1.13f, 1.13f},
      {2.13f, 2.13f},
      {-1.24f, -1.24f},
      {0.01f, 0.01f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.peak);
    // Exact equality: the result must be the very float that the two-decimal literal denotes.
    EXPECT_EQ(captionGain(row.peak), row.shown);
  }
}

}  // namespace
}  // namespace radview
