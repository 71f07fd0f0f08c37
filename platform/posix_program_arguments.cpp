/*
 * Copies the arguments, argv[0] included, into owned strings.
 */
#include "platform/program_arguments.h"

namespace radview {

std::vector<std::string> programArguments(int argc, char** argv) {
  // The range excludes argv[argc], a null pointer.
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace radview
