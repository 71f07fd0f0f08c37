// One wait on the window's events and the terminal's input together, for SdlDisplay: on POSIX
// systems a poll of the X11 connection's descriptor and the input's descriptor, on Windows
// MsgWaitForMultipleObjects on the thread's message queue and the console's input handle.
#pragma once

#include "raster/input_handle.h"

namespace radview {

struct JointWait {
  bool interrupted = false;    // a signal ended it: the caller looks again
  bool failed = false;         // the wait itself could not be made
  bool inputReady = false;     // the input has something to read
  bool inputTrouble = false;   // the input is at its end, hung up or invalid: ready at once,
                               // again and again
  bool windowTrouble = false;  // the window system's connection reports an error
};

// Whether the window's events can be waited on with the input: only with a connection to
// poll (`connection`, -1 for none) on POSIX systems; always on Windows, whose window events
// come through the thread's message queue.
bool canWaitTogether(int connection);

// Sleeps until the window's events or `input` (kNoInputHandle: none) may be ready, or
// `milliseconds` pass.
JointWait waitForWindowOrInput(int connection, InputHandle input, int milliseconds);

}  // namespace radview
