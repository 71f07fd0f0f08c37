// The temporary file that is being written, kept where a signal handler can remove it: an end
// by a signal must not leave a half-written hidden file beside the target.
#pragma once

namespace radview {

// Keeps `path` (copied) as the file to remove should the process end now; one at a time, the
// later replacing the earlier. Returns false, keeping nothing, for a path longer than any the
// system opens.
bool keepForRemovalAtEnd(const char* path) noexcept;
// Forgets the file kept: it was renamed into place, or removed already.
void forgetRemovalAtEnd() noexcept;
// Removes the file kept, if any, and forgets it. Async-signal-safe.
void removeFileKeptForEnd() noexcept;

}  // namespace radview
