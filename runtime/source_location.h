// Where in the source a call was made, for the error reports: std::source_location where the
// library provides it. With clang 14, libstdc++ 12's <source_location> is empty (it needs a
// builtin that clang 15 added); there a stand-in takes the file and the line from
// __builtin_FILE and __builtin_LINE, default arguments evaluated at the call site.
#pragma once

#include <cstdint>
#include <source_location>

namespace radview {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.line_ = line;
    return where;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};
#endif

}  // namespace radview
