/*
 * Turns a numeric error code into a thrown RuntimeError that carries a compact segment:offset
 * address of the place that raised it. The address is computed from the source file's name and
 * line, and the message text is looked up only when asked for. A code with no table entry still
 * yields a text.
 */
#include "services/runtime_error.h"

#include <array>
#include <cstdio>

namespace radview {

namespace {

struct Message {
  std::int16_t code;
  std::string_view text;
};

// Each text must stay a string literal, because what() hands out its data() as a C string and
// relies on the terminating zero.
constexpr std::array kMessages{
    Message{5, "Illegal function call"},   Message{6, "Overflow"},
    Message{11, "Division by zero"},       Message{13, "Type mismatch"},
    Message{14, "Out of string space"},    Message{52, "Bad file name or number"},
    Message{53, "File not found"},         Message{55, "File already open"},
    Message{57, "Device I/O error"},       Message{62, "Input past end of file"},
    Message{63, "Bad record number"},      Message{64, "Bad file name"},
    Message{68, "Device unavailable"},     Message{70, "Permission denied"},
    Message{71, "Disk not ready"},         Message{72, "Disk-media error"},
    Message{75, "Path/File access error"}, Message{76, "Path not found"},
};

// Cuts at the last slash of either kind, so the build directory does not change the segment:
// "services/keyboard.cpp" gives "keyboard.cpp".
std::string_view baseName(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

CallSite callSiteOf(std::string_view fileName, std::uint_least32_t line) {
  // FNV-1a over the base name picks the segment; the line is the offset, so two sites in one
  // file never share an address and neighbouring lines stay readable in a report.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : baseName(fileName)) {
    hash = (hash ^ c) * 16777619u;
  }
  // Folds both halves together so that all 32 hash bits count: 0x12345678 gives 0x1234 ^ 0x5678 =
  // 0x444C.
  auto segment = static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
  return {segment, static_cast<std::uint16_t>(line)};
}

std::string formatCallSite(CallSite site) {
  // Four hex digits, a colon, four more and the terminating zero fill exactly 10 bytes.
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(site.segment),
                static_cast<unsigned>(site.offset));
  return text;
}

std::string_view errorMessage(std::int16_t code) {
  for (const auto& message : kMessages) {
    if (message.code == code) return message.text;
  }
  return "Unprintable error";
}

const char* RuntimeError::what() const noexcept {
  return errorMessage(code_).data();
}

void raiseError(ErrorCode code, SourceLocation where) {
  throw RuntimeError(static_cast<std::int16_t>(code), callSiteOf(where));
}

}  // namespace radview
