// Files written whole or not at all, on a POSIX machine.
//
// The bytes go to a new hidden file beside the target (".<name>.XXXXXX" in the same folder,
// so that the rename stays within one file system), which is renamed over the target once
// every byte is written and the file is closed without error. On any failure the temporary
// file is removed and the target is untouched. An end by a signal removes it too (from the
// handlers of platform/signals.h, which find it kept by platform/temporary_file_removal.h); only
// SIGKILL, or a signal whose handlers are not installed, leaves the hidden file behind.
// - A write past the file-size limit (ulimit -f) is the failure "File too large": SIGXFSZ,
//   which would end the process, is ignored while the file is written.
//
// - The temporary file is created with O_CREAT | O_EXCL and mode 0666, so that the system
//   applies the umask (and a folder's default ACL) as for any new file, without the
//   process-wide umask being read and reset. A target that exists keeps its permission bits
//   (not its owner, nor set-user-ID bits).
// - There is no fsync: the rename protects against the program failing half-way (a full disk,
//   a write error, a crash), which is what can happen to a picture; waiting for the disk would
//   protect it against a power cut too, at the cost of milliseconds to seconds per file, for a
//   file that can be made again. Errors that a file system reports only when the file is
//   closed (NFS, quotas) are still seen: close() is checked before the rename.
// - A symbolic link as target is followed: the file it points to is replaced, the link stays.
// - A target that exists but is not a regular file (a FIFO, a terminal, /dev/null) is written
//   in place, never replaced: renaming over a device node would remove it.
// - A directory as target is refused before anything is written.
//
// A new file (createNewFile) is made from the same temporary file, moved to its name with
// renameat2(RENAME_NOREPLACE), or linked to it with link(2) where the file system does not do
// that; both refuse a name that is taken, so that nothing there is ever replaced.
#include "platform/real_output_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "platform/posix_write_all.h"
#include "platform/signals.h"
#include "platform/temporary_file_removal.h"

namespace radview {
namespace {

constexpr std::size_t kLongestKeptName = 200;  // of the target's name, in the temporary one
constexpr int kNameAttempts = 100;

std::string reasonOf(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void fail(const std::string& path, int error) {
  throw WriteFailure(path, reasonOf(error));
}

// Returns the folder part of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Returns the path with every symbolic link resolved; empty when it cannot be.
std::string resolvedPathOf(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// Writes the bytes straight into a target that is a FIFO, a terminal or a device.
void writeInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail(path, errno);
  if (!writeAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    fail(path, error);
  }
  if (::close(fd) != 0 && errno != EINTR) fail(path, errno);
}

// The temporary file, kept for removal by an end from the moment it is made until it is renamed
// or removed.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (kept_) forgetRemovalAtEnd();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes `path` as a new file and keeps it, with signals held back in between, so that no end
  // finds the file made but not kept. Returns the descriptor, or -1 with errno set.
  int create(const std::string& path) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    int error = errno;
    if (fd >= 0) {
      kept_ = keepForRemovalAtEnd(path.c_str());
      if (!kept_) {
        ::close(fd);
        ::unlink(path.c_str());
        fd = -1;
        error = ENAMETOOLONG;
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
  }

 private:
  bool kept_ = false;
};

// Removes the temporary file and throws the failure for `path`.
[[noreturn]] void abandonTemporary(const std::string& path, const std::string& temporary,
                                   int error) {
  ::unlink(temporary.c_str());
  fail(path, error);
}

// Makes a new hidden file beside `target` holding every byte, closed without error, and returns
// its path, kept for removal by an end in `kept`. With `keptMode`, it has those permission
// bits. Throws WriteFailure for `path` when it cannot be made whole, and leaves nothing then.
std::string writtenTemporary(const std::string& path, const std::string& target,
                             std::string_view bytes, std::optional<mode_t> keptMode,
                             TemporaryFile& kept) {
  const auto [folder, name] = splitPath(target);
  if (name.empty() || name == "." || name == "..") fail(path, EISDIR);
  const std::string stem = folder + "/." + name.substr(0, kLongestKeptName) + ".";

  std::string temporary;
  int fd = -1;
  std::random_device random;
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temporary = stem;
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
    fd = kept.create(temporary);
    if (fd < 0 && errno != EEXIST) fail(path, errno);
  }
  if (fd < 0) fail(path, EEXIST);

  auto abandon = [&](int error) {
    if (fd >= 0) ::close(fd);
    abandonTemporary(path, temporary, error);
  };
  if (keptMode && ::fchmod(fd, *keptMode) != 0) abandon(errno);
  if (!writeAll(fd, bytes)) abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  // After EINTR the descriptor is released and the data written; other errors lose data.
  if (closed != 0 && errno != EINTR) abandon(errno);
  return temporary;
}

class PosixOutputFiles final : public OutputFiles {
 public:
  void writeFile(const std::string& path, std::string_view bytes) override {
    if (path.empty()) fail(path, ENOENT);
    const FileSizeLimitAsFailure limit;
    std::string target = path;
    std::optional<mode_t> keptMode;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
      if (S_ISLNK(status.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) fail(path, errno);
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &status) != 0) fail(path, errno);
      }
      if (S_ISDIR(status.st_mode)) fail(path, EISDIR);
      if (!S_ISREG(status.st_mode)) {
        writeInPlace(path, target, bytes);
        return;
      }
      keptMode = status.st_mode & 0777;
    } else if (errno != ENOENT) {
      fail(path, errno);
    }

    TemporaryFile kept;
    const std::string temporary = writtenTemporary(path, target, bytes, keptMode, kept);
    if (::rename(temporary.c_str(), target.c_str()) != 0) abandonTemporary(path, temporary, errno);
  }

  std::string createNewFile(const std::function<std::string(int)>& nameFor, int attempts,
                            std::string_view bytes) override {
    const std::string first = nameFor(0);
    if (first.empty()) fail(first, ENOENT);
    const FileSizeLimitAsFailure limit;
    TemporaryFile kept;
    const std::string temporary = writtenTemporary(first, first, bytes, std::nullopt, kept);
    // Linux's rename that refuses to replace, else a hard link, for file systems without it
    // (NFS); either fails with EEXIST on a name taken, even one taken meanwhile.
    bool linkOnly = false;
    for (int copy = 0; copy < attempts; ++copy) {
      const std::string name = copy == 0 ? first : nameFor(copy);
      if (!linkOnly) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) ==
            0) {
          return name;
        }
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) linkOnly = true;
      }
      if (linkOnly) {
        if (::link(temporary.c_str(), name.c_str()) == 0) {
          ::unlink(temporary.c_str());
          return name;
        }
      }
      if (errno != EEXIST) abandonTemporary(first, temporary, errno);
    }
    abandonTemporary(first, temporary, EEXIST);
  }

  FileIdentity identityOf(const std::string& path) override {
    FileIdentity identity;
    struct stat status {};
    if (!path.empty() && ::stat(path.c_str(), &status) == 0) {
      identity.exists = true;
      identity.device = static_cast<std::uint64_t>(status.st_dev);
      identity.inode = static_cast<std::uint64_t>(status.st_ino);
      identity.resolvedPath = resolvedPathOf(path);
      return identity;
    }
    // None yet: where it would be made. A link to nowhere, or a folder that cannot be looked
    // into, is left unknown: the write reports it.
    if (path.empty() || errno != ENOENT || ::lstat(path.c_str(), &status) == 0) return identity;
    const auto [folder, name] = splitPath(path);
    const std::string resolvedFolder = resolvedPathOf(folder);
    if (!resolvedFolder.empty() && !name.empty()) {
      identity.resolvedPath = (resolvedFolder == "/" ? "" : resolvedFolder) + "/" + name;
    }
    return identity;
  }
};

}  // namespace

OutputFiles& realOutputFiles() {
  static PosixOutputFiles files;
  return files;
}

}  // namespace radview
