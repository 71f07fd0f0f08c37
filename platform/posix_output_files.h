// The files the program writes, on a POSIX machine.
#pragma once

#include "listing/output_file.h"

namespace radview {

OutputFiles& realOutputFiles();

}  // namespace radview
