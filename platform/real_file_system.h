// The machine's file system: POSIX calls (posix_file_system.cpp), or the wide calls of Windows
// (win_file_system.cpp).
#pragma once

#include "listing/file_system.h"

namespace radview {

FileSystem& realFileSystem();

}  // namespace radview
