// The seam to the window that shows the picture. The real one is an SDL2 window; tests use an
// in-memory one.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "services/key_press.h"
#include "services/picture.h"

namespace radview {

struct WindowEvent {
  enum class Kind {
    Key,    // `key` holds the KeyPress
    Break,  // Ctrl-Break (Ctrl+Pause) typed in the window
    Close,  // the user closed the window
  };
  Kind kind = Kind::Key;
  KeyPress key;
};

class Display {
 public:
  virtual ~Display() = default;

  // Shows a window with a 640 × 480 client area; false when no window can be had (no display).
  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  // Shows this finished picture; the window keeps it to answer expose and resize events.
  virtual void present(const Picture& picture) = 0;
  virtual void close() = 0;
  // The window's title, now or when it opens; the window system shows it, the picture does
  // not hold it. The text is shown as given: callers make outside text printable first.
  virtual void setTitle(std::string_view title) { static_cast<void>(title); }

  // Never waits. Expose and resize events are handled inside and not returned.
  virtual std::optional<WindowEvent> pollEvent() = 0;
  // Sleeps until a window event may be waiting, or the timeout passes.
  virtual void waitForEvent(std::chrono::milliseconds timeout) = 0;
  // Sleeps in one poll until a window event may be waiting, the descriptor `input` (-1: none)
  // is readable, or the timeout passes. False when that cannot be done (the window system gives
  // no descriptor) or would end at once every time (a descriptor reports an error or a
  // hang-up); the caller then waits some other way.
  virtual bool waitForEventOrInput(int /*input*/, std::chrono::milliseconds /*timeout*/) {
    return false;
  }
};

}  // namespace radview
