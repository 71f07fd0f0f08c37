/*
 * Raises runtime errors as exceptions that carry a numeric code and a call site, and finds the
 * message for a code. raiseError throws the RuntimeError; the text is looked up only when what()
 * asks errorMessage for it. The call site is a segment:offset pair computed from a file name and a
 * line, not a real address.
 */
#include "runtime/runtime_error.h"

#include <array>
#include <cstdio>

namespace radview {

namespace {

// The messages by code; a code missing here prints as "Unprintable error".
struct Message {
  ErrorCode code;
  std::string_view text;
};

constexpr std::array kMessages{
    Message{ErrorCode::IllegalFunctionCall, "Illegal function call"},
    Message{ErrorCode::Overflow, "Overflow"},
    Message{ErrorCode::DivisionByZero, "Division by zero"},
    Message{ErrorCode::TypeMismatch, "Type mismatch"},
    Message{ErrorCode::OutOfStringSpace, "Out of string space"},
    Message{ErrorCode::BadFileNameOrNumber, "Bad file name or number"},
    Message{ErrorCode::FileNotFound, "File not found"},
    Message{ErrorCode::FileAlreadyOpen, "File already open"},
    Message{ErrorCode::DeviceIoError, "Device I/O error"},
    Message{ErrorCode::InputPastEndOfFile, "Input past end of file"},
    Message{ErrorCode::BadRecordNumber, "Bad record number"},
    Message{ErrorCode::BadFileName, "Bad file name"},
    Message{ErrorCode::DeviceUnavailable, "Device unavailable"},
    Message{ErrorCode::PermissionDenied, "Permission denied"},
    Message{ErrorCode::DiskNotReady, "Disk not ready"},
    Message{ErrorCode::DiskMediaError, "Disk-media error"},
    Message{ErrorCode::PathFileAccessError, "Path/File access error"},
    Message{ErrorCode::PathNotFound, "Path not found"},
};

constexpr bool eachCodeOnce() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    for (std::size_t j = i + 1; j < kMessages.size(); ++j) {
      if (kMessages[i].code == kMessages[j].code) return false;
    }
  }
  return true;
}
// errorMessage returns the first match, so a second entry for a code would never be shown; a
// duplicate stops the build instead.
static_assert(eachCodeOnce());

std::string_view baseName(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

CallSite callSiteOf(std::string_view fileName, std::uint_least32_t line) {
  // FNV-1a over the base name picks the segment; the line is the offset, so two sites in one
  // file never share an address and neighbouring lines stay readable in a report.
  std::uint32_t hash = 2166136261u;
  // Hashing the base name alone keeps the segment the same whatever directory the path names.
  for (unsigned char c : baseName(fileName)) {
    hash = (hash ^ c) * 16777619u;
  }
  // Folds both halves of the hash into 16 bits: 0x12345678 gives 0x1234 ^ 0x5678 = 0x444C.
  auto segment = static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
  return {segment, static_cast<std::uint16_t>(line)};
}

std::string formatCallSite(CallSite site) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(site.segment),
                static_cast<unsigned>(site.offset));
  return text;
}

std::string_view errorMessage(std::int16_t code) {
  for (const auto& message : kMessages) {
    if (static_cast<std::int16_t>(message.code) == code) return message.text;
  }
  return "Unprintable error";
}

const char* RuntimeError::what() const noexcept {
  // A view need not end in a null, but each text errorMessage returns is a whole string literal,
  // so its data is a valid C string that outlives the exception.
  return errorMessage(code_).data();
}

void raiseError(ErrorCode code, SourceLocation where) {
  throw RuntimeError(static_cast<std::int16_t>(code), callSiteOf(where));
}

}  // namespace radview
