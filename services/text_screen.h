// The start-up text screen: a model of cells and a cursor, mirrored onto the terminal the
// program was started from. The model is the truth; the terminal follows it.
#pragma once

namespace radview {

class TextScreen {
 public:
  // Blanks every cell (bottom row included) and moves the cursor to row 1, column 1.
  void clear();
  // (The keyboard dialogue's helper extends this class: cells, cursor, writing, scrolling,
  // the function-key line and the mirror onto the terminal.)
};

}  // namespace radview
