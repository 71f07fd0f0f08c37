// The viewer's output device: the start-up text screen, and the 640 × 480, 16-colour graphics
// mode (VGA mode 12h) with 80 × 30 text cells of 8 × 16 pixels on the same picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "raster/picture.h"
#include "raster/points.h"

namespace radview {

class Display;
class TextMode;
struct Drawing;
struct DrawnLine;

class Screen {
 public:
  static constexpr int kRows = 30;
  static constexpr int kColumns = 80;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  // `textMode` is the start-up text screen that shows outside the graphics mode.
  Screen(TextMode& textMode, Display& display);

  // Blanks the picture (in text mode, the text screen) and homes the text cursor.
  void clear();
  // Opens the window and enters the graphics mode; throws IllegalFunctionCall when no window
  // opens.
  void setMode();
  // The colour and the cursor position throw IllegalFunctionCall for values out of range.
  void setColor(std::int16_t colour);
  void locate(std::int16_t row, std::int16_t column);
  // Graphics mode only: the start-up text screen belongs to the keyboard dialogue. A text that
  // fits on a row never breaks across two; a number prints with a trailing blank.
  void printText(std::string_view text, bool endLine);
  void printNumber(float value, bool endLine);
  void drawLine(IntPoint p1, IntPoint p2);
  // Coordinates round to the nearest pixel, halves to the even one; a coordinate that rounds
  // outside -32768…32767, or NaN, throws Overflow.
  void drawLine(FloatPoint p1, FloatPoint p2);
  void drawCircle(IntPoint centre, float radius);

  // From now on every line, circle and text drawn is also recorded, as vector elements, into
  // `drawing` (a clear of the picture empties it); nullptr stops the recording.
  void recordDrawing(Drawing* drawing) { recording_ = drawing; }
  // Sets the window's title, which is not part of the picture.
  void setTitle(std::string_view title);
  // Hands the finished picture to the window; called whenever the program waits for input.
  // Only a picture that changed since the last time is handed over.
  void present();
  // Sends the text screen again whole, and the picture at the next present, after the program
  // was stopped and continued and the terminal may have lost them.
  void showAgain();
  // Returns to the start-up text mode at the end of the program, closing the window.
  void leaveGraphicsMode();

  bool inGraphicsMode() const { return graphics_; }
  const Picture& picture() const { return picture_; }

  // Row 1–30 and column 1–81 (81: the last character went into column 80).
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  std::uint8_t currentColor() const { return colour_; }
  IntPoint lastPoint() const { return lastPoint_; }

 private:
  void requireGraphics() const;
  void endLine();
  void paintCell(int row, int column, unsigned char character);
  void plotLine(int x1, int y1, int x2, int y2);
  void plotCircle(int cx, int cy, int r);

  void record(const DrawnLine& line);

  TextMode& textMode_;
  Display& display_;
  Drawing* recording_ = nullptr;
  Picture picture_;
  bool graphics_ = false;
  bool changed_ = false;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t colour_ = 15;
  IntPoint lastPoint_{320, 240};
  // The end of the last line drawn from float coordinates, as given and as rounded: the next
  // segment of a polyline starts there and is not rounded again.
  FloatPoint lastEnd_{};
  IntPoint lastEndRounded_{};
  bool lastEndKnown_ = false;
};

}  // namespace radview
