/*
 * Picks one display when the picture opens, then routes presenting, events and closing to it.
 * open() tries the window first, asks the terminal only when the window did not open, and lets
 * chooseGraphicsMode() turn both results into a mode; that mode decides what active() returns. The
 * two sizing functions merge the terminal's answers with the system's window size to give the
 * terminal display its cell and scale. While no mode is chosen, the forwarding calls do nothing,
 * return empty or fall back on the terminal's input.
 */
#include "console/picture_display.h"

#include <algorithm>

#include "console/graphics_query_terminal.h"
#include "console/terminal_picture_display.h"

namespace radview {

TerminalGeometry terminalGeometry(const TerminalGraphics& answers,
                                  const Terminal::WindowSize& size) {
  TerminalGeometry geometry = geometryOf(
      answers, geometryFromWindowSize(size.rows, size.columns, size.pixelWidth, size.pixelHeight));
  const PixelSize area = geometry.textArea;
  // Reached when the terminal reported its text area but nobody gave a cell size. An area of 800
  // by 480 on 25 rows of 80 columns gives cells of 10 by 19, rounded down.
  if (!geometry.cell.known() && area.known() && size.rows > 0 && size.columns > 0) {
    geometry.cell = {area.width / size.columns, area.height / size.rows};
  }
  return geometry;
}

int terminalPictureScale(const TerminalGraphics& answers, const Terminal::WindowSize& size) {
  TerminalGeometry geometry = terminalGeometry(answers, size);
  PixelSize& area = geometry.textArea;
  if (area.known()) {
    // pictureScale() takes off a spare row of its own, so two rows are kept free in all: 480
    // pixels with a cell height of 16 leave 464 here and 448 there. The max() keeps a row count of
    // 0 from dividing by zero.
    const int bottomRow =
        geometry.cell.height > 0 ? geometry.cell.height : area.height / std::max(size.rows, 1);
    area.height -= bottomRow;
  }
  return pictureScale(geometry);
}

PictureDisplay::PictureDisplay(std::unique_ptr<Display> window, GraphicsQueryTerminal& terminal,
                               GraphicsRequest request)
    : window_(std::move(window)), terminal_(terminal), request_(request) {}

// Defined here because the header only declares TerminalPictureDisplay, and the unique_ptr needs
// the complete type to delete it.
PictureDisplay::~PictureDisplay() = default;

// Follows mode_, which close() leaves alone, so a closed display is still returned and isOpen()
// has to ask the display itself.
Display* PictureDisplay::active() const {
  switch (mode_) {
    case GraphicsMode::Window:
      return window_.get();
    case GraphicsMode::Kitty:
    case GraphicsMode::Sixel:
      return inTerminal_.get();
    case GraphicsMode::None:
      break;
  }
  return nullptr;
}

bool PictureDisplay::open() {
  if (isOpen()) return true;
  // Reopening starts from nothing: the earlier choice is dropped first, so a refusal below leaves
  // no active display.
  mode_ = GraphicsMode::None;
  refusal_ = PictureRefusal::None;
  inTerminal_.reset();
  const bool windowOpened = triesWindow(request_) && window_ && window_->open();
  // A window that reported failure but still counts as open must not stay up beside a picture in
  // the terminal.
  if (!windowOpened && window_ && window_->isOpen()) window_->close();
  TerminalGraphics answers;
  if (!windowOpened && asksTerminal(request_)) answers = terminal_.ask();
  GraphicsMode mode = chooseGraphicsMode(request_, windowOpened, answers);
  // A protocol named without asking still needs a terminal to draw on.
  if ((mode == GraphicsMode::Kitty || mode == GraphicsMode::Sixel) && !terminal_.hasScreen()) {
    mode = GraphicsMode::None;
  }
  if (mode == GraphicsMode::Window) {
    mode_ = mode;
    return true;
  }
  if (mode == GraphicsMode::None) {
    switch (request_) {
      case GraphicsRequest::Window:
        refusal_ = PictureRefusal::NoWindow;
        break;
      case GraphicsRequest::Terminal:
      case GraphicsRequest::Kitty:
      case GraphicsRequest::Sixel:
        refusal_ = PictureRefusal::NoTerminalPictures;
        break;
      case GraphicsRequest::Automatic:
        refusal_ = PictureRefusal::NoWindowNorTerminalPictures;
        break;
    }
    return false;
  }
  const Terminal::WindowSize size = terminal_.windowSize();
  const TerminalGeometry geometry = terminalGeometry(answers, size);
  inTerminal_ = std::make_unique<TerminalPictureDisplay>(
      terminal_, mode, terminalPictureScale(answers, size), geometry.cell);
  // Replays a setting made before this display existed, so reportPointer() may be called before or
  // after open().
  inTerminal_->reportPointer(pointer_);
  mode_ = mode;
  return inTerminal_->open();
}

bool PictureDisplay::isOpen() const {
  const Display* display = active();
  return display != nullptr && display->isOpen();
}

void PictureDisplay::present(const Picture& picture) {
  if (Display* display = active()) display->present(picture);
}

void PictureDisplay::close() {
  if (Display* display = active()) display->close();
}

void PictureDisplay::showAgain() {
  if (Display* display = active()) display->showAgain();
}

void PictureDisplay::setTitle(std::string_view title) {
  if (window_) window_->setTitle(title);
}

std::optional<WindowEvent> PictureDisplay::pollEvent() {
  Display* display = active();
  return display != nullptr ? display->pollEvent() : std::nullopt;
}

void PictureDisplay::waitForEvent(std::chrono::milliseconds timeout) {
  if (Display* display = active()) {
    display->waitForEvent(timeout);
  } else {
    // Still sleeps without a display, so that a caller's event loop does not spin.
    terminal_.waitForInput(timeout);
  }
}

bool PictureDisplay::waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) {
  Display* display = active();
  return display != nullptr && display->waitForEventOrInput(input, timeout);
}

void PictureDisplay::reportPointer(bool on) {
  pointer_ = on;
  if (window_) window_->reportPointer(on);
  if (inTerminal_) inTerminal_->reportPointer(on);
}

std::optional<PointerEvent> PictureDisplay::pointerOfTerminal(const TerminalMouse& report) const {
  const Display* display = active();
  return display != nullptr ? display->pointerOfTerminal(report) : std::nullopt;
}

int PictureDisplay::scale() const {
  return inTerminal_ && active() == inTerminal_.get() ? inTerminal_->scale() : 1;
}

}  // namespace radview
