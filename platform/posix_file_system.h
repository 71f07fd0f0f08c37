// The machine's file system, through POSIX calls.
#pragma once

#include "listing/file_system.h"

namespace radview {

FileSystem& realFileSystem();

}  // namespace radview
