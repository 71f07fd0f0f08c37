// One line on the terminal the program was started from, rewritten in place while the command
// line shows a picture: what is shown and which keys do what. The text is the model; the
// terminal gets a carriage return, the text and an erase to the end of the line, so the line
// never wraps, scrolls or touches the user's other lines. On the cursor's line, erasing the
// line is also the terminal's screen cleanup while it shows (Terminal::setScreenCleanup), so
// that an end or a stop by a signal erases it too; on the bottom row, below a picture in the
// terminal, the picture's own cleanup clears the screen.
#pragma once

#include <string>
#include <string_view>

namespace radview {

class Terminal;

class StatusLine {
 public:
  // Where the line is: the line the cursor is on, or the screen's bottom row, below a picture
  // drawn in the terminal itself.
  enum class Placement { CursorLine, BottomRow };

  // A model alone, for a terminal without a screen.
  StatusLine() = default;
  explicit StatusLine(Terminal& terminal, Placement placement = Placement::CursorLine);

  // Shows `text`, control characters replaced by '?' (a file name may hold escape sequences)
  // and cut to fit the terminal's width without wrapping.
  void show(std::string_view text);
  // Erases the line, leaving the cursor at its start; nothing when nothing was shown.
  void clear();

  const std::string& text() const { return text_; }

 private:
  Terminal* terminal_ = nullptr;
  std::size_t width_ = 79;
  std::string start_ = "\r";  // the bytes that put the cursor at the line's start
  std::string text_;
  bool shown_ = false;
  bool erasedAtRestore_ = false;  // the line is the terminal's screen cleanup
};

}  // namespace radview
