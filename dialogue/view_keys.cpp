/*
 * Waits for a key press, and turns the view's azimuth in the viewer's state by the arrow key held
 * there.
 */
#include "dialogue/view_keys.h"

#include "console/keyboard.h"

namespace radview {

KeyPress waitForKey(Keyboard& keyboard) {
  KeyPress key;
  do {
    key = keyboard.pollKey();
    if (key.empty()) keyboard.waitForInput();
  } while (key.empty());
  return key;
}

bool applyViewKey(ViewerState& state) {
  const bool extended = !state.key.empty() && state.key.front() == '\0';
  // A plain key leaves the scan code of an earlier extended key in place.
  if (extended) {
    state.scanCode = static_cast<unsigned char>(state.key.back());
    if (state.scanCode == scan::kLeft) {
      state.viewAzimuth = state.viewAzimuth + kViewStep;
    } else if (state.scanCode == scan::kRight) {
      state.viewAzimuth = state.viewAzimuth + (-kViewStep);
    }
    // Both 0 and 360 occur: 0 turned right gives 360, 360 turned left gives 0.
    if (state.viewAzimuth < 0) state.viewAzimuth = 360;
    // The overshoot is dropped, not carried round: 365 becomes 0, not 5.
    if (state.viewAzimuth > 360) state.viewAzimuth = 0;
  }
  // True for any extended key, not just the arrows, under the vertical projection.
  return extended && state.projection == Projection::Vertical;
}

}  // namespace radview
