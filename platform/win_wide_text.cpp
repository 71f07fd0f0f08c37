/*
 * Converts text between UTF-8 and UTF-16, measuring the result first and filling it second, and
 * puts Windows error codes into words. For those words, reasonOf prefers the errno value from
 * errnoOf and otherwise passes the system's own message through utf8Of. windowsPath builds on
 * wideOf. No state is kept between calls.
 */
#include "platform/win_wide_text.h"

#include <windows.h>

#include <cerrno>
#include <system_error>

namespace radview {

std::wstring wideOf(std::string_view utf8) {
  // MultiByteToWideChar treats a length of zero as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The explicit size means no terminator is needed or counted: a two-byte "é" gives length 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Lengths differ between the encodings: a lone "€" has size 1 here and length 3.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

int errnoOf(unsigned long windowsError) {
  switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return EIO;
    default:
      // Zero sends reasonOf on to the system's message.
      return 0;
  }
}

std::string reasonOf(unsigned long windowsError) {
  if (const int error = errnoOf(windowsError); error != 0) {
    return std::generic_category().message(error);
  }
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores its own buffer's address in `text`, hence the cast and
  // the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are
  // passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, windowsError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  if (length > 0 && text != nullptr) reason = utf8Of({text, length});
  if (text != nullptr) LocalFree(text);
  // The system's messages end with a full stop and a line break.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  // Also covers a message that trimming emptied; code 99999 without a message gives "Windows error
  // 99999".
  if (reason.empty()) reason = "Windows error " + std::to_string(windowsError);
  return reason;
}

std::wstring windowsPath(std::string_view utf8) {
  std::wstring path = wideOf(utf8);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

}  // namespace radview
