// The viewer's output device: the start-up text screen, and graphics mode 12 (640 × 480 in 16
// colours with 80 × 30 text cells over the same picture).
#pragma once

#include <cstdint>
#include <string_view>

#include "services/picture.h"

namespace radview {

class Display;
class TextScreen;

struct IntPoint {
  std::int16_t x, y;
};
struct FloatPoint {
  float x, y;
};

class Screen {
 public:
  Screen(TextScreen& textScreen, Display& display);

  void clear();
  void setMode();
  void setColor(std::int16_t colour);
  void locate(std::int16_t row, std::int16_t column);
  void printText(std::string_view text, bool endLine);
  void printNumber(float value, bool endLine);
  void drawLine(IntPoint p1, IntPoint p2);
  void drawLine(FloatPoint p1, FloatPoint p2);
  void drawCircle(IntPoint centre, float radius);

  // Hands the finished picture to the window; called whenever the program waits for input.
  void present();
  // Back to the start-up text mode at the end of the program: closes the window.
  void leaveGraphicsMode();

  bool inGraphicsMode() const;
  const Picture& picture() const;
  // (The screen's helper adds what tests need to see: cursor, current colour, last point.)
};

}  // namespace radview
