// Files written whole or not at all, on Windows.
//
// The bytes go to a new file beside the target (".<name>.XXXXXX" in the same folder, so that
// the move stays on one volume), which is moved over the target with
// MoveFileExW(MOVEFILE_REPLACE_EXISTING) once every byte is written and the file is closed
// without error. On any failure the temporary file is deleted and the target is untouched; an
// end by Ctrl-Break, the console's closing or a crash deletes it too (platform/signals.h).
// - A target that is a symbolic link is followed: the file it leads to is replaced.
// - A target that exists but is no disk file (NUL, a console, a named pipe) is written in place.
// - A folder as target is refused before anything is written.
// - As on POSIX systems there is no flush to the disk before the move.
// - The new file has the folder's inherited permissions, not the replaced file's; a read-only
//   target is refused ("Permission denied") rather than replaced.
//
// A new file (createNewFile) is made from the same temporary file, moved to its name without
// MOVEFILE_REPLACE_EXISTING, which refuses a name that is taken, so that nothing there is ever
// replaced.
#include <windows.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "platform/real_output_files.h"
#include "platform/temporary_file_removal.h"
#include "platform/win_file_identity.h"
#include "platform/win_wide_text.h"

namespace radview {
namespace {

constexpr std::size_t kLongestKeptName = 200;  // of the target's name, in the temporary one
constexpr int kNameAttempts = 100;

[[noreturn]] void fail(const std::string& path, DWORD error) {
  throw WriteFailure(path, reasonOf(error));
}
[[noreturn]] void failWithErrno(const std::string& path, int error) {
  throw WriteFailure(path, std::generic_category().message(error));
}

bool writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    if (path.size() >= 2 && path[1] == ':') return {path.substr(0, 2), path.substr(2)};
    return {"", path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The target's bytes written straight into it: a device or a pipe.
void writeInPlace(const std::string& path, const std::wstring& target, std::string_view bytes) {
  const HANDLE handle =
      CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail(path, GetLastError());
  if (!writeAll(handle, bytes)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    fail(path, error);
  }
  if (!CloseHandle(handle)) fail(path, GetLastError());
}

// The temporary file, kept for removal by an end from the moment it is made until it is moved
// or deleted.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (kept_) forgetRemovalAtEnd();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  HANDLE create(const std::string& path) {
    const HANDLE handle = CreateFileW(windowsPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    kept_ = keepForRemovalAtEnd(path.c_str());
    if (!kept_) {
      CloseHandle(handle);
      DeleteFileW(windowsPath(path).c_str());
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return INVALID_HANDLE_VALUE;
    }
    return handle;
  }

 private:
  bool kept_ = false;
};

[[noreturn]] void abandonTemporary(const std::string& path, const std::string& temporary,
                                   DWORD error) {
  DeleteFileW(windowsPath(temporary).c_str());
  fail(path, error);
}

// A new file beside `target`, holding every byte, closed without error: its path. Raises
// WriteFailure for `path` when it cannot be made whole, and leaves nothing then.
std::string writtenTemporary(const std::string& path, const std::string& target,
                             std::string_view bytes, TemporaryFile& kept) {
  const auto [folder, name] = splitPath(target);
  if (name.empty() || name == "." || name == "..") failWithErrno(path, EISDIR);
  const std::string stem = folder + "." + name.substr(0, kLongestKeptName) + ".";

  std::string temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::random_device random;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < kNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = stem;
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
    handle = kept.create(temporary);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail(path, error);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) fail(path, ERROR_FILE_EXISTS);
  if (!writeAll(handle, bytes)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    abandonTemporary(path, temporary, error);
  }
  if (!CloseHandle(handle)) abandonTemporary(path, temporary, GetLastError());
  return temporary;
}

class WinOutputFiles final : public OutputFiles {
 public:
  void writeFile(const std::string& path, std::string_view bytes) override {
    if (path.empty()) fail(path, ERROR_FILE_NOT_FOUND);
    std::string target = path;
    const HANDLE existing = CreateFileW(
        windowsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
      BY_HANDLE_FILE_INFORMATION information{};
      const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
      const bool folder = disk && GetFileInformationByHandle(existing, &information) &&
                          (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const std::string final = disk ? finalPathOf(existing) : std::string();
      CloseHandle(existing);
      if (folder) failWithErrno(path, EISDIR);
      if (!disk) {
        writeInPlace(path, windowsPath(path), bytes);
        return;
      }
      if (!final.empty()) target = final;
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
      fail(path, error);
    }

    TemporaryFile kept;
    const std::string temporary = writtenTemporary(path, target, bytes, kept);
    if (!MoveFileExW(windowsPath(temporary).c_str(), windowsPath(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING)) {
      abandonTemporary(path, temporary, GetLastError());
    }
  }

  std::string createNewFile(const std::function<std::string(int)>& nameFor, int attempts,
                            std::string_view bytes) override {
    const std::string first = nameFor(0);
    if (first.empty()) fail(first, ERROR_FILE_NOT_FOUND);
    TemporaryFile kept;
    const std::string temporary = writtenTemporary(first, first, bytes, kept);
    for (int copy = 0; copy < attempts; ++copy) {
      const std::string name = copy == 0 ? first : nameFor(copy);
      if (MoveFileExW(windowsPath(temporary).c_str(), windowsPath(name).c_str(), 0)) return name;
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        abandonTemporary(first, temporary, error);
      }
    }
    abandonTemporary(first, temporary, ERROR_FILE_EXISTS);
  }

  FileIdentity identityOf(const std::string& path) override { return identityOfPath(path); }
};

}  // namespace

OutputFiles& realOutputFiles() {
  static WinOutputFiles files;
  return files;
}

}  // namespace radview
