#include <windows.h>

#include "platform/window_input_wait.h"

namespace radview {

bool canWaitTogether(int /*connection*/) {
  return true;
}

JointWait waitForWindowOrInput(int /*connection*/, InputHandle input, int milliseconds) {
  HANDLE handle = reinterpret_cast<HANDLE>(input);
  const DWORD count = input == kNoInputHandle ? 0 : 1;
  // MWMO_INPUTAVAILABLE: messages already in the queue end the wait too, not only new ones.
  const DWORD result = MsgWaitForMultipleObjectsEx(count, &handle, static_cast<DWORD>(milliseconds),
                                                   QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  JointWait waited;
  if (result == WAIT_FAILED) {
    // A handle that cannot be waited on would fail every wait.
    (count > 0 ? waited.inputTrouble : waited.failed) = true;
  } else if (count > 0 && result == WAIT_OBJECT_0) {
    waited.inputReady = true;
  }
  return waited;
}

}  // namespace radview
