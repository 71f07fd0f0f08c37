/*
 * Asks Windows for a file's identity through an open handle. identityOfPath opens the path just
 * for the query and passes the handle to identityOfHandle; when there is no file yet, it resolves
 * the folder instead and appends the name, filling in nothing but the path.
 */
#include "platform/win_file_identity.h"

#include <windows.h>

#include "platform/win_wide_text.h"

namespace radview {

namespace {

// Opens a file or a folder for its attributes only, which no share mode of another program
// refuses.
HANDLE openForQuery(const std::wstring& path) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The folder part of a path ("." for a bare name) and the name in it; both separators count.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    // "C:name" is relative to the current folder of drive C, so its folder is "C:." and not "C:\".
    if (path.size() >= 2 && path[1] == ':') return {path.substr(0, 2) + ".", path.substr(2)};
    return {".", path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

std::string finalPathOf(void* handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    // On success the length leaves out the terminating null; when the buffer is too small it
    // counts it. A length below the size therefore means the path fitted.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  // The UNC form is tested first because the shorter prefix matches it too. "\\?\UNC\server\share"
  // is cut to "\server\share" and gains one backslash in front.
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    path = L"\\" + path.substr(7);
  } else if (path.rfind(L"\\\\?\\", 0) == 0) {
    path = path.substr(4);
  }
  return utf8Of(path);
}

FileIdentity identityOfHandle(void* handle) {
  FileIdentity identity;
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return identity;
  if (GetFileInformationByHandle(handle, &information)) {
    identity.exists = true;
    identity.device = information.dwVolumeSerialNumber;
    identity.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  }
  identity.resolvedPath = finalPathOf(handle);
  return identity;
}

FileIdentity identityOfPath(const std::string& path) {
  if (path.empty()) return {};
  const HANDLE handle = openForQuery(windowsPath(path));
  if (handle != INVALID_HANDLE_VALUE) {
    FileIdentity identity = identityOfHandle(handle);
    CloseHandle(handle);
    return identity;
  }
  const DWORD error = GetLastError();
  // Any other error, such as a missing folder, gives no path at all.
  if (error != ERROR_FILE_NOT_FOUND) return {};
  // None yet: where it would be made.
  const auto [folder, name] = splitPath(path);
  FileIdentity identity;
  if (name.empty()) return identity;
  const HANDLE folderHandle = openForQuery(windowsPath(folder));
  if (folderHandle == INVALID_HANDLE_VALUE) return identity;
  const std::string resolvedFolder = finalPathOf(folderHandle);
  CloseHandle(folderHandle);
  if (!resolvedFolder.empty()) {
    // A drive's root such as "C:\" already ends in a separator.
    const bool separated = resolvedFolder.back() == '\\';
    identity.resolvedPath = resolvedFolder + (separated ? "" : "\\") + name;
  }
  return identity;
}

}  // namespace radview
