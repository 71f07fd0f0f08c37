// The machine's own file system.
#pragma once

#include "services/file_system.h"

namespace radview {

FileSystem& realFileSystem();

}  // namespace radview
