// The picture in the terminal itself, for runs without a window system: a kitty graphics image
// or a sixel image at the top left of the screen, each pixel a scale × scale square of the
// screen's pixels.
//
// The terminal's text screen (the dialogue's mirror) and the picture share the screen: the
// picture goes over a screen cleared when it first shows, and every frame is drawn from the
// home position inside a cursor save and restore (DECSC, DECRC), so that the cursor stays where
// the text screen has it and text written later (a report at the end) lands where the text
// screen expects. Only a picture that differs from the one shown is sent, one frame per
// present. Closing deletes the kitty image and clears the screen; should the program end
// without closing (a signal, a crash), the terminal's restore does the same, from bytes set
// when the first frame goes out (Terminal::setScreenCleanup).
//
// There are no window events: the keys come from the terminal, and the waits for events wait
// for the terminal's input. While the mouse is asked for (reportPointer), the terminal is asked
// for its mouse reports from the first frame on, and told to stop when they are no longer
// wanted, at close() and, through the same cleanup bytes, at the terminal's restore; the reports
// come in with the keys and become the picture's events through pointerOfTerminal, the middle
// of the reported cell in the picture's pixels.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "console/terminal_graphics_probe.h"
#include "raster/display.h"

namespace radview {

class Terminal;

class TerminalPictureDisplay final : public Display {
 public:
  // The image id of the kitty image, the same for every frame, so that each replaces the last.
  static constexpr std::uint32_t kImageId = 21078;

  // `mode` is Kitty or Sixel: how the terminal was found to draw; `scale` 1 … kMaxPictureScale;
  // `cell` the size of a character cell in the screen's pixels, for the mouse (not known: taken
  // as 8 × 16).
  TerminalPictureDisplay(Terminal& terminal, GraphicsMode mode, int scale, PixelSize cell = {});

  GraphicsMode mode() const { return mode_; }
  int scale() const { return scale_; }

  // Always true: the terminal was found able to draw when this was made.
  bool open() override;
  bool isOpen() const override { return open_; }
  void present(const Picture& picture) override;
  void close() override;
  // Makes the next present clear the screen and draw the frame, asking for the mouse's reports
  // again if they are wanted: the stop that lost the picture also stopped the reports.
  void showAgain() override;

  std::optional<WindowEvent> pollEvent() override { return std::nullopt; }
  void reportPointer(bool on) override;
  std::optional<PointerEvent> pointerOfTerminal(const TerminalMouse& report) const override;
  void waitForEvent(std::chrono::milliseconds timeout) override;
  bool waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) override;

  // Returns what close() and the terminal's restore write: the mouse reports stopped when they
  // were asked for, the image deleted (kitty), the screen cleared. It starts by ending any
  // control string that a frame cut short left open.
  std::string cleanup() const;

 private:
  std::string frame(const Picture& picture) const;

  Terminal& terminal_;
  GraphicsMode mode_;
  int scale_;
  PixelSize cell_;
  bool open_ = false;
  bool pointer_ = false;       // the mouse is wanted
  bool pointerAsked_ = false;  // the terminal was asked for its reports
  bool shown_ = false;         // a frame has gone to the screen since open()
  std::optional<Picture> last_;
};

}  // namespace radview
