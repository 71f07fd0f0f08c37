// The start-up text screen as the graphics screen sees it: all it does to it is blank it, when
// it is cleared outside the graphics mode and when the graphics mode ends.
#pragma once

namespace radview {

class TextMode {
 public:
  // Blanks the text screen and homes its cursor.
  virtual void clear() = 0;

 protected:
  ~TextMode() = default;
};

}  // namespace radview
