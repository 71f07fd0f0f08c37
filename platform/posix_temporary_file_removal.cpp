#include "platform/temporary_file_removal.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace radview {
namespace {

// The path is written before it is published, and taken back before it is overwritten, so that
// a handler never unlinks half of one path.
std::array<char, PATH_MAX> gPath{};
std::atomic<bool> gKept{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from signal handlers");

}  // namespace

bool keepForRemovalAtEnd(const char* path) noexcept {
  gKept.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= gPath.size()) return false;
  std::memcpy(gPath.data(), path, length + 1);
  gKept.store(true);
  return true;
}

void forgetRemovalAtEnd() noexcept {
  gKept.store(false);
}

void removeFileKeptForEnd() noexcept {
  if (gKept.exchange(false)) ::unlink(gPath.data());
}

}  // namespace radview
