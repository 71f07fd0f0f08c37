// Times the window's redraw after a drag or a key from outside the program, as the user sees
// it: the pointer is moved, or a key pressed, with the XTEST extension, as a real mouse or
// keyboard would, and the window's next change is seen through the DAMAGE extension, which the
// X server reports when the new picture has reached the window. So each time spans the whole
// path: the X server, the program taking the event, drawing the picture, and presenting it.
//
//   radview_window_latency WINDOW steps N
//       N drag steps of one pixel, each timed from the motion to the window's next change, with
//       the window left quiet between steps; prints each time in ms, then the median, the 90th
//       percentile and the largest on standard error.
//   radview_window_latency WINDOW flood N MS
//       N motion events of one pixel each, sent evenly over MS ms, without waiting; prints the
//       time from the last event to the window's last change, the number of changes seen, and
//       the pointer's whole displacement in pixels (x, then y).
//   radview_window_latency WINDOW keys N
//       N presses of the left arrow, each timed from the press to the window's next change, with
//       the window left quiet between presses; printed as the steps are.
//
// WINDOW is the X window's id (xdotool search). A drag starts at (200, 240) in the window with
// the left button held down, and the button comes up at the end; the keys go to the window
// under the pointer, which is put there first.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
  Display* display = nullptr;
  Window window = 0;
  Damage damage = 0;
  int damageEvent = 0;
  int x = 0, y = 0;  // the pointer, on the screen
};

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Waits up to `timeout` for a change of the window; the time it was seen, or none.
bool awaitDamage(Session& s, std::chrono::milliseconds timeout, Clock::time_point& seen) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (XPending(s.display) > 0) {
      XEvent event;
      XNextEvent(s.display, &event);
      if (event.type == s.damageEvent + XDamageNotify) {
        seen = Clock::now();
        XDamageSubtract(s.display, s.damage, None, None);
        XFlush(s.display);
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd source{ConnectionNumber(s.display), POLLIN, 0};
    poll(&source, 1, static_cast<int>(left.count()));
  }
}

// Until the window has not changed for `quiet`; the time of its last change, if it changed.
bool settle(Session& s, std::chrono::milliseconds quiet, Clock::time_point& last) {
  bool changed = false;
  Clock::time_point seen;
  while (awaitDamage(s, quiet, seen)) {
    last = seen;
    changed = true;
  }
  return changed;
}

void moveTo(Session& s, int x, int y) {
  s.x = x;
  s.y = y;
  XTestFakeMotionEvent(s.display, -1, x, y, CurrentTime);
  XFlush(s.display);
}

// One pixel along a path that goes 150 pixels right and back, and 60 down and back, so that
// every step changes the view and the pointer stays on the window.
void stepAlongPath(Session& s, int i) {
  const int across = i % 300 < 150 ? 1 : -1;
  const int down = i % 120 < 60 ? 1 : -1;
  if (i % 2 == 0) {
    moveTo(s, s.x + across, s.y);
  } else {
    moveTo(s, s.x, s.y + down);
  }
}

int usage() {
  std::fprintf(
      stderr, "usage: radview_window_latency WINDOW steps N | WINDOW flood N MS | WINDOW keys N\n");
  return 2;
}

// The median, the 90th percentile and the largest of the times, on standard error.
void printSpread(const char* what, const std::vector<double>& times) {
  if (times.empty()) return;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
  };
  std::fprintf(stderr, "%s %zu  median %.2f ms  p90 %.2f ms  max %.2f ms\n", what, sorted.size(),
               at(0.5), at(0.9), sorted.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  Session s;
  s.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const std::string mode = argv[2];
  const int count = std::atoi(argv[3]);
  if (count <= 0 || (mode != "steps" && mode != "flood" && mode != "keys") ||
      (mode == "flood" && argc < 5)) {
    return usage();
  }
  s.display = XOpenDisplay(nullptr);
  if (s.display == nullptr) {
    std::fprintf(stderr, "radview_window_latency: no X display\n");
    return 1;
  }
  int damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(s.display, &s.damageEvent, &damageError) ||
      !XTestQueryExtension(s.display, &xtestEvent, &xtestError, &major, &minor)) {
    std::fprintf(stderr, "radview_window_latency: the X server lacks DAMAGE or XTEST\n");
    return 1;
  }
  int originX = 0, originY = 0;
  Window child = 0;
  XTranslateCoordinates(s.display, s.window, DefaultRootWindow(s.display), 0, 0, &originX, &originY,
                        &child);
  s.damage = XDamageCreate(s.display, s.window, XDamageReportNonEmpty);
  XSync(s.display, False);

  Clock::time_point last;
  moveTo(s, originX + 200, originY + 240);
  if (mode == "keys") {
    settle(s, std::chrono::milliseconds(300), last);
    const KeyCode left = XKeysymToKeycode(s.display, XK_Left);
    std::vector<double> times;
    int status = 0;
    for (int i = 0; i < count; ++i) {
      const auto sent = Clock::now();
      XTestFakeKeyEvent(s.display, left, True, CurrentTime);
      XFlush(s.display);
      Clock::time_point seen;
      const bool changed = awaitDamage(s, std::chrono::milliseconds(2000), seen);
      XTestFakeKeyEvent(s.display, left, False, CurrentTime);
      XFlush(s.display);
      if (!changed) {
        std::fprintf(stderr, "radview_window_latency: key %d changed nothing in 2 s\n", i);
        status = 1;
        break;
      }
      times.push_back(millisecondsBetween(sent, seen));
      std::printf("%.3f\n", times.back());
      settle(s, std::chrono::milliseconds(30), last);
    }
    printSpread("keys", times);
    XDamageDestroy(s.display, s.damage);
    XCloseDisplay(s.display);
    return status;
  }
  XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
  XFlush(s.display);
  settle(s, std::chrono::milliseconds(300), last);
  const int startX = s.x, startY = s.y;

  int status = 0;
  if (mode == "steps") {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
      const auto sent = Clock::now();
      stepAlongPath(s, i);
      Clock::time_point seen;
      if (!awaitDamage(s, std::chrono::milliseconds(2000), seen)) {
        std::fprintf(stderr, "radview_window_latency: step %d changed nothing in 2 s\n", i);
        status = 1;
        break;
      }
      times.push_back(millisecondsBetween(sent, seen));
      std::printf("%.3f\n", times.back());
      // The window quiet again before the next step, so that each step is timed alone.
      settle(s, std::chrono::milliseconds(30), last);
    }
    printSpread("steps", times);
  } else {
    const std::chrono::duration<double, std::milli> span(std::atof(argv[4]));
    const auto start = Clock::now();
    int changes = 0;
    Clock::time_point sentLast;
    for (int i = 0; i < count; ++i) {
      const auto due = start + std::chrono::duration_cast<Clock::duration>(span * i / count);
      // The changes that come in meanwhile are counted, without waiting for any.
      Clock::time_point seen;
      while (Clock::now() < due) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
        if (awaitDamage(s, std::max(left, std::chrono::milliseconds(0)), seen)) {
          ++changes;
          last = seen;
        }
      }
      stepAlongPath(s, i);
      sentLast = Clock::now();
    }
    Clock::time_point seen;
    bool after = false;
    while (awaitDamage(s, std::chrono::milliseconds(500), seen)) {
      ++changes;
      last = seen;
      after = true;
    }
    std::printf("last event to last change: %.2f ms%s\nchanges seen: %d\n",
                after ? millisecondsBetween(sentLast, last) : 0.0,
                after ? "" : " (no change after the last event)", changes);
    std::printf("displacement: %d %d\n", s.x - startX, s.y - startY);
    std::fprintf(stderr, "sent %d events in %.1f ms\n", count,
                 millisecondsBetween(start, sentLast));
  }
  XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
  XSync(s.display, False);
  XDamageDestroy(s.display, s.damage);
  XCloseDisplay(s.display);
  return status;
}
