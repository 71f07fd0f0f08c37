#include "console/status_line.h"

#include <algorithm>
#include <string>

#include "console/escape_sequences.h"
#include "console/terminal.h"
#include "runtime/printable_text.h"

namespace radview {

StatusLine::StatusLine(Terminal& terminal, Placement placement) {
  if (!terminal.hasScreen()) return;
  terminal_ = &terminal;
  if (placement == Placement::BottomRow) {
    start_ = escape::cursorTo(std::max(1, terminal.rows()), 1);
  } else {
    erasedAtRestore_ = true;
  }
  // One column short of the width: a character in the last column would leave the cursor
  // pending a wrap on some terminals.
  width_ = static_cast<std::size_t>(std::max(1, terminal.columns() - 1));
}

void StatusLine::show(std::string_view text) {
  const std::string printable = printableText(text);
  text_ = std::string(firstCharacters(printable, width_));
  shown_ = true;
  if (terminal_ == nullptr) return;
  // Set every time: a stop's restore has written it and taken it away.
  if (erasedAtRestore_) terminal_->setScreenCleanup(start_ + std::string(escape::kEraseToLineEnd));
  terminal_->writeScreen(start_ + std::string(escape::kEraseToLineEnd) + text_);
}

void StatusLine::clear() {
  if (!shown_) return;
  text_.clear();
  shown_ = false;
  if (terminal_ == nullptr) return;
  terminal_->writeScreen(start_ + std::string(escape::kEraseToLineEnd));
  if (erasedAtRestore_) terminal_->setScreenCleanup({});
}

}  // namespace radview
