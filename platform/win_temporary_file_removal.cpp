#include <windows.h>

#include <array>
#include <atomic>
#include <string>

#include "platform/temporary_file_removal.h"
#include "platform/win_wide_text.h"

namespace radview {
namespace {

// The path is written before it is published, and taken back before it is overwritten, so that
// the console's handler (on a thread of its own) never deletes half of one path.
std::array<wchar_t, 32768> gPath{};
std::atomic<bool> gKept{false};

}  // namespace

bool keepForRemovalAtEnd(const char* path) noexcept {
  gKept.store(false);
  std::wstring wide;
  try {
    wide = windowsPath(path);
  } catch (...) {
    return false;
  }
  if (wide.size() >= gPath.size()) return false;
  std::copy(wide.begin(), wide.end(), gPath.begin());
  gPath[wide.size()] = L'\0';
  gKept.store(true);
  return true;
}

void forgetRemovalAtEnd() noexcept {
  gKept.store(false);
}

void removeFileKeptForEnd() noexcept {
  if (gKept.exchange(false)) DeleteFileW(gPath.data());
}

}  // namespace radview
