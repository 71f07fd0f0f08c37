// The machine's file system, through POSIX calls.
#pragma once

#include "services/file_system.h"

namespace radview {

FileSystem& realFileSystem();

}  // namespace radview
