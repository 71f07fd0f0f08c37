// The picture in an SDL2 window: 640 × 480 at scale 1, and in a larger window at the largest
// integer scale that fits, centred on black, so that pixels stay square and sharp.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl_keys.h"  // SDL.h
#include "raster/display.h"

namespace radview {

// Where the picture lands in a drawable of the given size: the scale and the top left corner.
// Below 640 × 480 the scale stays 1 and the picture is cut evenly on both sides.
struct PictureFrame {
  int scale, left, top;
  friend bool operator==(const PictureFrame&, const PictureFrame&) = default;
};
PictureFrame fitPicture(int drawableWidth, int drawableHeight);

class SdlDisplay final : public Display {
 public:
  SdlDisplay() = default;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  ~SdlDisplay() override;

  bool open() override;
  bool isOpen() const override { return window_ != nullptr; }
  void present(const Picture& picture) override;
  void close() override;
  void setTitle(std::string_view title) override;
  void reportPointer(bool on) override { pointerWanted_ = on; }

  std::optional<WindowEvent> pollEvent() override;
  // Without an open window no event can come, so this sleeps the whole timeout.
  void waitForEvent(std::chrono::milliseconds timeout) override;
  // Waits on X11 through its connection's descriptor, on Windows through the thread's message
  // queue (platform/window_input_wait.h); returns false at once on other window systems.
  bool waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) override;

  // For tests that drive the real window from outside.
  SDL_Window* sdlWindow() const { return window_; }
  // Returns the window system's id of the window (the X11 window), 0 when there is none.
  std::uint64_t nativeWindowId() const;

 private:
  // Handles one SDL event and returns what the program should see of it.
  std::optional<WindowEvent> handle(const SDL_Event& event);
  bool createTexture();
  // Returns the title to hand SDL: ASCII on X11, whose own properties are set separately.
  std::string titleForSdl() const;
  // Returns a mouse event at the window's point (x, y), in the picture's pixels.
  WindowEvent pointerAt(PointerEvent::Action action, int x, int y, int wheel = 0) const;
  void draw();

  std::string title_ = "radview";
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoStarted_ = false;
  std::optional<Picture> shown_;
  bool redrawWanted_ = false;
  bool lossReported_ = false;   // the window system took the window away, and Close was given
  bool pointerWanted_ = false;  // the mouse's events are asked for
  SdlKeyMapper keys_;
  std::deque<WindowEvent> waiting_;  // keys of one text event beyond the first, and wake-ups
  int connection_ = -1;              // the descriptor window events arrive on, when there is one
};

}  // namespace radview
