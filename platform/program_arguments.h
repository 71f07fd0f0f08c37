// The program's arguments in UTF-8, its own name first.
#pragma once

#include <string>
#include <vector>

namespace radview {

// On Windows from the wide command line (main's narrow arguments hold them in the ANSI code
// page, which may lack characters of a file's name); elsewhere main's arguments as they are.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace radview
