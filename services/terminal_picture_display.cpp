#include "services/terminal_picture_display.h"

#include <algorithm>
#include <string_view>

#include "services/kitty_image.h"
#include "services/png_image.h"
#include "services/sixel_image.h"
#include "services/terminal.h"

namespace radview {
namespace {

constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// ST: ends a DCS (sixel) or APC (kitty) string that a frame cut short by a signal left open, so
// that the bytes after it are read as controls; outside a string terminals ignore it.
constexpr std::string_view kStringTerminator = "\x1b\\";

}  // namespace

TerminalPictureDisplay::TerminalPictureDisplay(Terminal& terminal, GraphicsMode mode, int scale)
    : terminal_(terminal), mode_(mode), scale_(std::clamp(scale, 1, kMaxPictureScale)) {}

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
  if (!shown_) terminal_.setScreenCleanup(cleanup());
  terminal_.writeScreen(bytes);
  shown_ = true;
  last_ = picture;
}

std::string TerminalPictureDisplay::cleanup() const {
  std::string bytes(kStringTerminator);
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
  last_.reset();
}

void TerminalPictureDisplay::waitForEvent(std::chrono::milliseconds timeout) {
  terminal_.waitForInput(timeout);
}

bool TerminalPictureDisplay::waitForEventOrInput(int /*input*/, std::chrono::milliseconds timeout) {
  // The input is the terminal's own, which its wait watches.
  terminal_.waitForInput(timeout);
  return true;
}

}  // namespace radview
