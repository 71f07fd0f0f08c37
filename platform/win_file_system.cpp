// The file system of a Windows machine, through the wide calls: names are UTF-8 in the program
// and UTF-16 for the system.
//
// The directory of a FileName is written with "/" and starts with the drive: "/C:/Users/me".
// The current directory is given in that form; a share's ("\\server\share\folder") as
// "/UNC/server/share/folder"; a directory without a drive ("/" after ".." above a drive's root)
// is on the current drive. Names are looked up as the system does, without regard to case.
//
// How the system's refusals map onto the viewer's errors:
//
//   opening:
//     ERROR_FILE_NOT_FOUND                      53 File not found
//     ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY,
//     ERROR_INVALID_NAME, ERROR_BAD_NETPATH     76 Path not found
//     ERROR_ACCESS_DENIED; a directory or a
//     device rather than a disk file            75 Path/File access error
//     ERROR_SHARING_VIOLATION,
//     ERROR_LOCK_VIOLATION                      70 Permission denied
//     ERROR_NOT_READY                           71 Disk not ready
//     ERROR_UNRECOGNIZED_MEDIA, ERROR_WRONG_DISK 72 Disk-media error
//     ERROR_INVALID_DRIVE, ERROR_BAD_UNIT,
//     ERROR_DEV_NOT_EXIST                       68 Device unavailable
//     ERROR_CRC, ERROR_SECTOR_NOT_FOUND,
//     ERROR_GEN_FAILURE, ERROR_IO_DEVICE, ...   57 Device I/O error
//     anything else (no free handle, ...)       53 File not found
//   reading and closing: the same for sharing and locks, the drive and the medium; anything
//   else 75 Path/File access error.
//
// Files are opened for reading with every share mode, so that nothing else is kept from
// writing, renaming or deleting them meanwhile, as on POSIX systems.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/real_file_system.h"
#include "platform/win_file_identity.h"
#include "platform/win_wide_text.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

[[noreturn]] void raiseDeviceFailure(DWORD error, ErrorCode otherwise) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      raiseError(ErrorCode::PermissionDenied);
    case ERROR_NOT_READY:
      raiseError(ErrorCode::DiskNotReady);
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_WRONG_DISK:
      raiseError(ErrorCode::DiskMediaError);
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
      raiseError(ErrorCode::DeviceUnavailable);
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      raiseError(ErrorCode::DeviceIoError);
    default:
      raiseError(otherwise);
  }
}

[[noreturn]] void raiseOpenFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      raiseError(ErrorCode::FileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      raiseError(ErrorCode::PathNotFound);
    case ERROR_ACCESS_DENIED:
      raiseError(ErrorCode::PathFileAccessError);
    default:
      raiseDeviceFailure(error, ErrorCode::FileNotFound);
  }
}

class WinFile final : public ReadableFile {
 public:
  explicit WinFile(HANDLE handle) : handle_(handle) {}
  ~WinFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  WinFile(const WinFile&) = delete;
  WinFile& operator=(const WinFile&) = delete;

  std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const std::uint64_t at = static_cast<std::uint64_t>(offset) + done;
      OVERLAPPED where{};
      where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
      where.OffsetHigh = static_cast<DWORD>(at >> 32);
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      DWORD count = 0;
      if (!ReadFile(handle_, into + done, wanted, &count, &where)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        raiseDeviceFailure(error, ErrorCode::PathFileAccessError);
      }
      if (count == 0) break;
      done += count;
    }
    return done;
  }

  void close() override {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE) return;
    if (!CloseHandle(handle)) raiseDeviceFailure(GetLastError(), ErrorCode::PathFileAccessError);
  }

  FileIdentity identity() const override { return identityOfHandle(handle_); }

 private:
  HANDLE handle_;
};

HANDLE openForReadingOnly(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The Windows path of a FileName's directory and components.
std::wstring pathOf(const FileName& name) {
  std::string path = name.directory;
  if (path.rfind("/UNC/", 0) == 0) {
    path = "//" + path.substr(5);
  } else if (path.size() >= 3 && path[0] == '/' && path[2] == ':') {
    path.erase(0, 1);
  }
  for (const std::string& component : name.components) {
    if (path.empty() || path.back() != '/') path += '/';
    path += component;
  }
  return windowsPath(path);
}

class WinFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectory() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
      if (length == 0) return std::nullopt;
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(length);
    }
    std::string utf8 = utf8Of(path);
    for (char& c : utf8) {
      if (c == '\\') c = '/';
    }
    if (utf8.rfind("//", 0) == 0) return "/UNC/" + utf8.substr(2);
    return "/" + utf8;
  }

  std::unique_ptr<ReadableFile> openForReading(const FileName& name) override {
    if (name.components.empty()) raiseError(ErrorCode::BadFileName);
    const std::wstring path = pathOf(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) raiseOpenFailure(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) raiseError(ErrorCode::PathFileAccessError);
    const HANDLE handle = openForReadingOnly(path);
    if (handle == INVALID_HANDLE_VALUE) raiseOpenFailure(GetLastError());
    auto file = std::make_unique<WinFile>(handle);
    // A device (CON, NUL, a serial port) is no disk file, and reading it could wait.
    if (GetFileType(handle) != FILE_TYPE_DISK) raiseError(ErrorCode::PathFileAccessError);
    return file;
  }

  std::unique_ptr<ReadableFile> openPath(const std::string& path) override {
    if (path.empty()) throw PathRefused(reasonOf(ERROR_FILE_NOT_FOUND));
    const std::wstring wide = windowsPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw PathRefused(reasonOf(GetLastError()));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw PathRefused(std::generic_category().message(EISDIR));
    }
    const HANDLE handle = openForReadingOnly(wide);
    if (handle == INVALID_HANDLE_VALUE) throw PathRefused(reasonOf(GetLastError()));
    auto file = std::make_unique<WinFile>(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK) throw PathRefused("not a regular file");
    return file;
  }
};

}  // namespace

FileSystem& realFileSystem() {
  static WinFileSystem files;
  return files;
}

}  // namespace radview
