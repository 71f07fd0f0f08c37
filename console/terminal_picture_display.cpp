#include "console/terminal_picture_display.h"

#include <algorithm>
#include <string_view>

#include "console/escape_sequences.h"
#include "console/terminal.h"
#include "encoders/kitty_image.h"
#include "encoders/png_image.h"
#include "encoders/sixel_image.h"

namespace radview {
namespace {

using escape::kClearScreen;
using escape::kHome;
using escape::kMouseReportsOff;
using escape::kMouseReportsOn;
using escape::kRestoreCursor;
using escape::kSaveCursor;
// Ends a DCS (sixel) or APC (kitty) string that a frame cut short by a signal left open, so
// that the bytes after it are read as controls.
using escape::kStringTerminator;

}  // namespace

TerminalPictureDisplay::TerminalPictureDisplay(Terminal& terminal, GraphicsMode mode, int scale,
                                               PixelSize cell)
    : terminal_(terminal),
      mode_(mode),
      scale_(std::clamp(scale, 1, kMaxPictureScale)),
      cell_(cell.known() ? cell : PixelSize{8, 16}) {}

bool TerminalPictureDisplay::open() {
  open_ = mode_ == GraphicsMode::Kitty || mode_ == GraphicsMode::Sixel;
  return open_;
}

std::string TerminalPictureDisplay::frame(const Picture& picture) const {
  if (mode_ == GraphicsMode::Kitty) {
    return encodeKitty(encodePng(picture, scale_, PngPixels::Nibbles), kImageId);
  }
  return encodeSixel(picture, scale_);
}

void TerminalPictureDisplay::present(const Picture& picture) {
  if (!open_ || (last_ && *last_ == picture)) return;
  std::string bytes(kSaveCursor);
  bytes += shown_ ? kHome : kClearScreen;
  bytes += frame(picture);
  bytes += kRestoreCursor;
  const bool first = !shown_;
  if (first && pointer_) {
    bytes += kMouseReportsOn;
    pointerAsked_ = true;
  }
  if (first) terminal_.setScreenCleanup(cleanup());
  terminal_.writeScreen(bytes);
  shown_ = true;
  last_ = picture;
}

void TerminalPictureDisplay::reportPointer(bool on) {
  pointer_ = on;
  // Before the first frame nothing is asked yet; the frame asks.
  if (!shown_ || on == pointerAsked_) return;
  pointerAsked_ = on;
  // The cleanup is set first on, last off, so that an end in between always stops the reports.
  if (on) terminal_.setScreenCleanup(cleanup());
  terminal_.writeScreen(on ? kMouseReportsOn : kMouseReportsOff);
  if (!on) terminal_.setScreenCleanup(cleanup());
}

std::optional<PointerEvent> TerminalPictureDisplay::pointerOfTerminal(
    const TerminalMouse& report) const {
  if (!open_ || !pointerAsked_) return std::nullopt;
  // The picture starts at the screen's top left; a cell stands for the pixel at its middle.
  const int x = ((report.column - 1) * cell_.width + cell_.width / 2) / scale_;
  const int y = ((report.row - 1) * cell_.height + cell_.height / 2) / scale_;
  constexpr int kMotion = 32, kWheel = 64, kModifiers = 4 | 8 | 16;
  const int button = report.button & ~kModifiers;
  using Action = PointerEvent::Action;
  if (button == kWheel || button == kWheel + 1) {
    if (report.released) return std::nullopt;
    return PointerEvent{Action::Wheel, x, y, button == kWheel ? 1 : -1};
  }
  if (button == 0) return PointerEvent{report.released ? Action::Release : Action::Press, x, y, 0};
  if (button == kMotion && !report.released) return PointerEvent{Action::Drag, x, y, 0};
  return std::nullopt;  // the other buttons, and motion with them
}

std::string TerminalPictureDisplay::cleanup() const {
  std::string bytes(kStringTerminator);
  if (pointerAsked_) bytes += kMouseReportsOff;
  if (mode_ == GraphicsMode::Kitty) bytes += deleteKittyImage(kImageId);
  bytes += kClearScreen;
  return bytes;
}

void TerminalPictureDisplay::close() {
  if (!open_) return;
  open_ = false;
  if (!shown_) return;
  std::string bytes(kSaveCursor);
  bytes += cleanup();
  bytes += kRestoreCursor;
  terminal_.writeScreen(bytes);
  terminal_.setScreenCleanup({});
  shown_ = false;
  pointerAsked_ = false;
  last_.reset();
}

void TerminalPictureDisplay::showAgain() {
  shown_ = false;
  pointerAsked_ = false;
  last_.reset();
}

void TerminalPictureDisplay::waitForEvent(std::chrono::milliseconds timeout) {
  terminal_.waitForInput(timeout);
}

bool TerminalPictureDisplay::waitForEventOrInput(InputHandle /*input*/,
                                                 std::chrono::milliseconds timeout) {
  // The input is the terminal's own, which its wait watches.
  terminal_.waitForInput(timeout);
  return true;
}

}  // namespace radview
