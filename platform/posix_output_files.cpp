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
#include "platform/posix_output_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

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

// Writes every byte; false with errno set when the system refuses.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), SSIZE_MAX));
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// The folder part of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The target's bytes written straight into it: a FIFO, a terminal, a device.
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
  // finds the file made but not kept. The descriptor, or -1 with errno set.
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

    const auto [folder, name] = splitPath(target);
    if (name.empty() || name == "." || name == "..") fail(path, EISDIR);
    const std::string stem = folder + "/." + name.substr(0, kLongestKeptName) + ".";

    std::string temporary;
    TemporaryFile kept;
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
      ::unlink(temporary.c_str());
      fail(path, error);
    };
    if (keptMode && ::fchmod(fd, *keptMode) != 0) abandon(errno);
    if (!writeAll(fd, bytes)) abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    // After EINTR the descriptor is released and the data written; other errors lose data.
    if (closed != 0 && errno != EINTR) abandon(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) abandon(errno);
  }
};

}  // namespace

OutputFiles& realOutputFiles() {
  static PosixOutputFiles files;
  return files;
}

}  // namespace radview
