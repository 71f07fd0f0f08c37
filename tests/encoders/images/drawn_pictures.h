// Small pictures drawn with the real screen, as the encoders' fixtures.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "console/text_screen.h"
#include "raster/picture.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"

namespace radview::testing {

// A screen in mode 12 over an in-memory window.
struct DrawingScreen {
  TextScreen text;
  FakeDisplay display;
  Screen screen{text, display};
  DrawingScreen() {
    screen.clear();
    screen.setMode();
  }
};

// Every colour, in lines, circles and a caption, with ink in all four corners: a rectangle or
// a scaling that loses an edge row or column shows.
inline Picture everyColourPicture() {
  DrawingScreen s;
  Screen& screen = s.screen;
  for (std::int16_t colour = 1; colour < 16; ++colour) {
    screen.setColor(colour);
    const auto y = static_cast<std::int16_t>(40 + 20 * colour);
    screen.drawLine(IntPoint{20, y}, IntPoint{300, static_cast<std::int16_t>(y + colour)});
    screen.drawCircle(IntPoint{460, 240}, static_cast<float>(8 * colour));
  }
  screen.setColor(14);
  screen.drawLine(IntPoint{0, 0}, IntPoint{639, 479});
  screen.drawLine(IntPoint{639, 0}, IntPoint{0, 479});
  screen.setColor(11);
  screen.locate(30, 60);
  screen.printText("gain 3.61 dBi", false);
  return screen.picture();
}

// The side view of a turning object, as the animation's fixture: a fixed frame (a circle and
// a caption) and a spoke and a square that turn by `degrees`, with the angle in the caption.
inline Picture turningPicture(int degrees) {
  DrawingScreen s;
  Screen& screen = s.screen;
  screen.setColor(2);
  screen.drawCircle(IntPoint{320, 240}, 150);
  const double radians = degrees * 3.14159265358979 / 180;
  screen.setColor(15);
  const float c = static_cast<float>(std::cos(radians));
  const float d = static_cast<float>(std::sin(radians));
  screen.drawLine(FloatPoint{320, 240}, FloatPoint{320 + 140 * c, 240 - 140 * d});
  screen.setColor(12);
  for (int corner = 0; corner < 4; ++corner) {
    const double a = radians + corner * 3.14159265358979 / 2;
    const double b = a + 3.14159265358979 / 2;
    screen.drawLine(FloatPoint{static_cast<float>(320 + 60 * std::cos(a)),
                               static_cast<float>(240 - 60 * std::sin(a))},
                    FloatPoint{static_cast<float>(320 + 60 * std::cos(b)),
                               static_cast<float>(240 - 60 * std::sin(b))});
  }
  screen.setColor(7);
  screen.locate(29, 1);
  screen.printText("Punto de Vista: phi= " + std::to_string(degrees), false);
  return screen.picture();
}

}  // namespace radview::testing
