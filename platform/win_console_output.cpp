/*
 * Sends bytes unchanged to a file or a pipe, and as UTF-16 to a console. The constructor settles
 * which of the two applies; for a console, write joins the bytes held from the last call with the
 * new ones, converts up to the last finished character and holds the rest for the next call.
 */
#include "platform/win_console_output.h"

#include <windows.h>

#include <algorithm>

#include "platform/win_wide_text.h"

namespace radview {

namespace {

// How many bytes at the end of `text` begin a UTF-8 sequence that is not finished there.
std::size_t unfinishedTail(std::string_view text) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // After E2 82, the first two bytes of a three-byte character, the lead byte is found at back =
    // 2; 3 > 2, so 2 bytes are held.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

bool writeBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool writeText(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 14));
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data(), wanted, &written, nullptr)) return false;
    // Without this, a call that takes nothing would be repeated forever.
    if (written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

ConsoleOutput::ConsoleOutput(void* handle) : handle_(handle), console_(false) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which tells them from a console.
  console_ = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool ConsoleOutput::write(std::string_view bytes) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (!console_) return writeBytes(handle_, bytes);
  std::string text = std::move(pending_);
  text.append(bytes);
  const std::size_t complete = text.size() - unfinishedTail(text);
  pending_ = text.substr(complete);
  return writeText(handle_, wideOf(std::string_view(text).substr(0, complete)));
}

}  // namespace radview
