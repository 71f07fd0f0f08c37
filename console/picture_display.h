// Where the picture is shown, decided when it opens: in the window, or in the terminal itself
// when no window opens and the terminal draws pictures (kitty graphics or sixel), as the
// user's request allows (GraphicsRequest):
//
//   Automatic   the window; when it does not open, the terminal, if it answers that it draws
//   Window      the window only
//   Terminal    the terminal only, if it answers that it draws
//   Kitty/Sixel the terminal in that protocol, without asking it
//
// The terminal is asked only when the window was not tried or did not open, and only when its
// answers come back as input (GraphicsQueryTerminal::canAsk: standard input and output are the
// terminal, in raw mode). Once open, everything goes to the display chosen.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "console/terminal_graphics_probe.h"
#include "raster/display.h"

namespace radview {

class GraphicsQueryTerminal;
class TerminalPictureDisplay;

// Why open() found nothing to show the picture on.
enum class PictureRefusal {
  None,
  NoWindow,                     // the window was asked for alone and does not open
  NoTerminalPictures,           // the terminal was asked for alone and draws no pictures
  NoWindowNorTerminalPictures,  // neither
};

// Returns the text area and the cell of a terminal of `size` that answered `answers`: the
// answers where known, the window size's where not, and for a cell unknown to both the text
// area divided among the rows and columns.
TerminalGeometry terminalGeometry(const TerminalGraphics& answers,
                                  const Terminal::WindowSize& size);

// Returns the scale of the picture in a terminal of `size` that answered `answers`: the largest
// that fits (pictureScale) with the screen's bottom row left free as well, since the text
// screen keeps it out of the scroll region and an image's cursor must not reach it.
int terminalPictureScale(const TerminalGraphics& answers, const Terminal::WindowSize& size);

class PictureDisplay final : public Display {
 public:
  // `window` may be null (no window system to try); `terminal` is asked and drawn on.
  PictureDisplay(std::unique_ptr<Display> window, GraphicsQueryTerminal& terminal,
                 GraphicsRequest request);
  ~PictureDisplay() override;
  PictureDisplay(const PictureDisplay&) = delete;
  PictureDisplay& operator=(const PictureDisplay&) = delete;

  bool open() override;
  bool isOpen() const override;
  void present(const Picture& picture) override;
  void close() override;
  void showAgain() override;
  void setTitle(std::string_view title) override;
  std::optional<WindowEvent> pollEvent() override;
  void waitForEvent(std::chrono::milliseconds timeout) override;
  bool waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) override;
  // Sets the title of the window, or of the picture in the terminal, now or once it opens.
  void reportPointer(bool on) override;
  std::optional<PointerEvent> pointerOfTerminal(const TerminalMouse& report) const override;

  // How the picture is shown since the last open() that succeeded; None before.
  GraphicsMode mode() const { return mode_; }
  // The enlargement in the terminal; 1 in the window (which fits the picture itself).
  int scale() const;
  // Why the last open() failed; None after one that succeeded.
  PictureRefusal refusal() const { return refusal_; }

 private:
  Display* active() const;

  std::unique_ptr<Display> window_;
  GraphicsQueryTerminal& terminal_;
  GraphicsRequest request_;
  std::unique_ptr<TerminalPictureDisplay> inTerminal_;
  GraphicsMode mode_ = GraphicsMode::None;
  PictureRefusal refusal_ = PictureRefusal::None;
  bool pointer_ = false;
};

}  // namespace radview
