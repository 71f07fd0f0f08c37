// The file system of a POSIX machine.
//
// The name is walked one component at a time from a descriptor of its directory (openat), so
// that the case-insensitive fallback looks at the directory actually reached, and nothing on
// the way is opened twice by name.
//
// How the system's refusals map onto the viewer's errors:
//
//   opening, a directory on the way:
//     ENOENT (no entry, not even without regard to case), ENOTDIR,
//     ELOOP                                               76 Path not found
//     EACCES, EPERM                                       75 Path/File access error
//   opening, the file itself:
//     ENOENT (no entry, not even without regard to case),
//     ELOOP                                               53 File not found
//     ENOTDIR                                             76 Path not found
//     not a regular file (directory, FIFO, device,
//     socket), ENXIO, ENODEV                              75 Path/File access error
//     EACCES, EPERM                                       75 Path/File access error
//     EAGAIN / EWOULDBLOCK (a lease or mandatory lock
//     held elsewhere)                                     70 Permission denied
//     EIO                                                 57 Device I/O error
//     anything else (EMFILE, ENFILE: no free handle;
//     ENOMEM, ...)                                        53 File not found
//   reading:
//     EAGAIN / EWOULDBLOCK                                70 Permission denied
//     EIO                                                 57 Device I/O error
//     ENXIO, ENODEV (the device went away)                68 Device unavailable
//     anything else                                       75 Path/File access error
//   closing:
//     EINTR (the descriptor is released all the same)     no error
//     EIO                                                 57 Device I/O error
//     anything else                                       75 Path/File access error
//
// A path opened as typed (openPath) is refused with the system's own words for its error.
//
// Files are opened with O_NONBLOCK after a stat has shown a regular file, and checked again
// with fstat on the open descriptor, so that a FIFO or a device swapped in between is refused
// and never waited on.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/real_file_system.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

char foldCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameWithoutCase(const char* entry, const std::string& name) {
  std::size_t i = 0;
  for (; entry[i] != '\0' && i < name.size(); ++i) {
    if (foldCase(entry[i]) != foldCase(name[i])) return false;
  }
  return entry[i] == '\0' && i == name.size();
}

// Returns the first entry of the directory, in byte order of the names, that equals `name`
// without regard to case; nothing when none does or the directory cannot be listed.
std::optional<std::string> findWithoutCase(int directory, const std::string& name) {
  Descriptor listing(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (listing.get() < 0) return std::nullopt;
  DIR* stream = ::fdopendir(listing.get());
  if (stream == nullptr) return std::nullopt;
  listing.release();  // the stream owns it now
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(stream)) {
    if (!sameWithoutCase(entry->d_name, name)) continue;
    // std::string compares as unsigned bytes.
    if (!best || std::string(entry->d_name) < *best) best = entry->d_name;
  }
  ::closedir(stream);
  return best;
}

[[noreturn]] void raiseOpenFailure(int error, bool lastComponent) {
  switch (error) {
    case ENOENT:
      raiseError(lastComponent ? ErrorCode::FileNotFound : ErrorCode::PathNotFound);
    case ENOTDIR:
      raiseError(ErrorCode::PathNotFound);
    case ELOOP:
      raiseError(lastComponent ? ErrorCode::FileNotFound : ErrorCode::PathNotFound);
    case EACCES:
    case EPERM:
    case ENXIO:
    case ENODEV:
      raiseError(ErrorCode::PathFileAccessError);
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      raiseError(ErrorCode::PermissionDenied);
    case EIO:
      raiseError(ErrorCode::DeviceIoError);
    default:
      raiseError(ErrorCode::FileNotFound);
  }
}

[[noreturn]] void raiseReadFailure(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      raiseError(ErrorCode::PermissionDenied);
    case EIO:
      raiseError(ErrorCode::DeviceIoError);
    case ENXIO:
    case ENODEV:
      raiseError(ErrorCode::DeviceUnavailable);
    default:
      raiseError(ErrorCode::PathFileAccessError);
  }
}

class PosixFile final : public ReadableFile {
 public:
  // `resolvedPath`: the file's path as identity() returns it, empty when not known.
  explicit PosixFile(Descriptor fd, std::string resolvedPath = {})
      : fd_(std::move(fd)), resolvedPath_(std::move(resolvedPath)) {}

  std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t count =
          ::pread(fd_.get(), into + done, std::min<std::size_t>(size - done, SSIZE_MAX),
                  static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
      if (count < 0) {
        if (errno == EINTR) continue;
        raiseReadFailure(errno);
      }
      if (count == 0) break;
      done += static_cast<std::size_t>(count);
    }
    return done;
  }

  void close() override {
    const int fd = fd_.release();
    if (fd < 0) return;
    if (::close(fd) != 0 && errno != EINTR) {
      if (errno == EIO) raiseError(ErrorCode::DeviceIoError);
      raiseError(ErrorCode::PathFileAccessError);
    }
  }

  FileIdentity identity() const override {
    FileIdentity identity;
    identity.resolvedPath = resolvedPath_;
    struct stat status {};
    if (fd_.get() >= 0 && ::fstat(fd_.get(), &status) == 0) {
      identity.exists = true;
      identity.device = static_cast<std::uint64_t>(status.st_dev);
      identity.inode = static_cast<std::uint64_t>(status.st_ino);
    }
    return identity;
  }

 private:
  Descriptor fd_;
  std::string resolvedPath_;
};

// Returns the path with every symbolic link resolved, as it is now; empty when it cannot be.
std::string resolvedPathOf(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// Returns the entry of `directory` that `name` denotes: the name itself when such an entry
// exists, else its first case-insensitive match; the name itself when there is none, so that
// the caller meets the system's own refusal.
std::string entryName(int directory, const std::string& name) {
  struct stat status {};
  if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return name;
  }
  return findWithoutCase(directory, name).value_or(name);
}

class PosixFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectory() override {
    std::string path(256, '\0');
    for (;;) {
      if (::getcwd(path.data(), path.size()) != nullptr) {
        path.resize(path.find('\0'));
        return path;
      }
      if (errno != ERANGE) return std::nullopt;
      path.resize(path.size() * 2);
    }
  }

  std::unique_ptr<ReadableFile> openForReading(const FileName& name) override {
    if (name.components.empty()) raiseError(ErrorCode::BadFileName);
    Descriptor directory(::open(name.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) raiseOpenFailure(errno, false);
    for (std::size_t i = 0; i + 1 < name.components.size(); ++i) {
      const std::string entry = entryName(directory.get(), name.components[i]);
      Descriptor next(::openat(directory.get(), entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (next.get() < 0) raiseOpenFailure(errno, false);
      directory = std::move(next);
    }
    const std::string entry = entryName(directory.get(), name.components.back());
    struct stat status {};
    if (::fstatat(directory.get(), entry.c_str(), &status, 0) != 0) raiseOpenFailure(errno, true);
    if (!S_ISREG(status.st_mode)) raiseError(ErrorCode::PathFileAccessError);
    Descriptor file(
        ::openat(directory.get(), entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) raiseOpenFailure(errno, true);
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      raiseError(ErrorCode::PathFileAccessError);
    }
    return std::make_unique<PosixFile>(std::move(file));
  }

  std::unique_ptr<ReadableFile> openPath(const std::string& path) override {
    if (path.empty()) throw PathRefused(std::strerror(ENOENT));
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw PathRefused(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw PathRefused(std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode)) throw PathRefused("not a regular file");
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) throw PathRefused(std::strerror(errno));
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      throw PathRefused("not a regular file");
    }
    return std::make_unique<PosixFile>(std::move(file), resolvedPathOf(path));
  }
};

}  // namespace

FileSystem& realFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace radview
