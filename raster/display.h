// The seam to the window that shows the picture. The real one is an SDL2 window; tests use an
// in-memory one.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include "raster/input_handle.h"
#include "raster/key_press.h"
#include "raster/picture.h"
#include "raster/terminal_mouse.h"

namespace radview {

// The mouse over the picture, in the picture's own pixels (0 … 639, 0 … 479 on the picture; a
// drag may go beyond its edges), whatever the window's size and scale.
struct PointerEvent {
  enum class Action {
    Press,    // the left button went down at (x, y)
    Drag,     // the pointer is at (x, y) with the left button held
    Release,  // the left button came up at (x, y)
    Wheel,    // the wheel turned `wheel` notches, positive away from the user
  };
  Action action = Action::Drag;
  int x = 0;
  int y = 0;
  int wheel = 0;
  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

struct WindowEvent {
  enum class Kind {
    Key,      // `key` holds the KeyPress
    Break,    // Ctrl-Break (Ctrl+Pause) typed in the window
    Close,    // the user closed the window
    Pointer,  // `pointer` holds the mouse's event; only while asked for (reportPointer)
  };
  WindowEvent() = default;
  WindowEvent(Kind kind, KeyPress key = {}) : kind(kind), key(std::move(key)) {}
  explicit WindowEvent(PointerEvent pointer) : kind(Kind::Pointer), pointer(pointer) {}

  Kind kind = Kind::Key;
  KeyPress key;
  PointerEvent pointer;
};

class Display {
 public:
  virtual ~Display() = default;

  // Shows a window with a 640 × 480 client area; returns false when no window can be opened.
  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  // Shows this finished picture; the window keeps it to answer expose and resize events.
  virtual void present(const Picture& picture) = 0;
  virtual void close() = 0;
  // Tells the display that what it showed may be gone (the program was stopped and the
  // terminal used meanwhile), so that the next present shows the whole picture afresh.
  virtual void showAgain() {}
  // Sets the window's title, now or when it opens; the window system shows it, outside the
  // picture. The text is shown as given: callers make outside text printable first.
  virtual void setTitle(std::string_view title) { static_cast<void>(title); }

  // Turns the mouse's events over the picture (Kind::Pointer) on or off; off by default, and
  // kept across opening and closing. Only the command line's view asks for them.
  virtual void reportPointer(bool on) { static_cast<void>(on); }
  // Converts a mouse report that came with the terminal's keys into the picture's event, for a
  // picture shown in the terminal while the mouse is asked for; nothing otherwise.
  virtual std::optional<PointerEvent> pointerOfTerminal(const TerminalMouse& report) const {
    static_cast<void>(report);
    return std::nullopt;
  }

  // Returns the next event without waiting. Expose and resize events are handled inside and
  // not returned.
  virtual std::optional<WindowEvent> pollEvent() = 0;
  // Sleeps until a window event may be waiting, or the timeout passes.
  virtual void waitForEvent(std::chrono::milliseconds timeout) = 0;
  // Sleeps in one wait until a window event may be waiting, the terminal's `input`
  // (kNoInputHandle: none) is ready, or the timeout passes. Returns false when that cannot be
  // done (the window system gives nothing to wait on) or would end at once every time (the input
  // reports an error or a hang-up); the caller then waits some other way.
  virtual bool waitForEventOrInput(InputHandle /*input*/, std::chrono::milliseconds /*timeout*/) {
    return false;
  }
};

}  // namespace radview
