/*
 * Rebuilds the argument list as UTF-8 from the process's wide command line, with argv as the
 * fallback.
 */
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/win_wide_text.h"

namespace radview {

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
  // One LocalFree releases the array and its strings, which are copied by now.
  LocalFree(wide);
  return arguments;
}

}  // namespace radview
