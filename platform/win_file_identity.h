// Which file a Windows handle or path is: the volume's serial number and the file's index, and
// its final path, every link followed.
#pragma once

#include <string>

#include "listing/file_identity.h"

namespace radview {

// Of an open handle (HANDLE); nothing known for an invalid one.
FileIdentity identityOfHandle(void* handle);
// Of the file at `path` (UTF-8); for none yet, the final path it would be made at (its folder's
// final path and its name); nothing known when the system cannot tell.
FileIdentity identityOfPath(const std::string& path);
// The final path of an open handle (without the "\\?\" in front), in UTF-8; empty when the
// system cannot tell.
std::string finalPathOf(void* handle);

}  // namespace radview
