// The start-up text screen as the graphics screen sees it: the graphics screen only blanks it,
// when it is cleared outside the graphics mode and when the graphics mode ends, and shows it
// again after a stop.
#pragma once

namespace radview {

class TextMode {
 public:
  // Blanks the text screen and homes its cursor.
  virtual void clear() = 0;
  // Writes the text screen anew on the terminal, after the program was stopped and continued.
  virtual void showAgain() = 0;

 protected:
  ~TextMode() = default;
};

}  // namespace radview
