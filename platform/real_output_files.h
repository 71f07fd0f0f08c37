// The files the program writes, on the machine: posix_output_files.cpp, win_output_files.cpp.
#pragma once

#include "listing/output_file.h"

namespace radview {

OutputFiles& realOutputFiles();

}  // namespace radview
