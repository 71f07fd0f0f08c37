// The draw loop's keys.
#pragma once

#include "dialogue/viewer_state.h"
#include "viewer/view_step.h"

namespace radview {

class Keyboard;

// Returns the next key. Polls, and sleeps on the event sources between polls, so that waiting
// costs no processor time.
KeyPress waitForKey(Keyboard& keyboard);

// Applies state.key: the left arrow turns the view by +5 degrees, the right arrow by -5,
// wrapping below 0 to 360 and above 360 to 0; other extended keys leave it. Returns true when
// the picture is to be drawn again, after an extended key in the vertical projection. A plain
// key, and any key in the horizontal projection, ends the view.
bool applyViewKey(ViewerState& state);

}  // namespace radview
