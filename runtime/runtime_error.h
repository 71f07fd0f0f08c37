// Run-time errors: how the ground floor and the core report a failure. In the dialogue a
// RuntimeError unwinds to main, where the fatal report is written and the program ends; the
// command line turns it into a message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "runtime/source_location.h"

namespace radview {

// The run-time error codes; runtime_error.cpp holds their messages.
enum class ErrorCode : std::int16_t {
  IllegalFunctionCall = 5,
  Overflow = 6,
  DivisionByZero = 11,
  TypeMismatch = 13,
  OutOfStringSpace = 14,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  InputPastEndOfFile = 62,
  BadRecordNumber = 63,
  BadFileName = 64,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// Where in the program an error was raised, as the report prints it: "SSSS:OOOO".
struct CallSite {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

// Computed from the raising site's file base name and line only, so that it is the same in
// every run and every build, wherever the source tree lies.
CallSite callSiteOf(std::string_view fileName, std::uint_least32_t line);
inline CallSite callSiteOf(const SourceLocation& where) {
  return callSiteOf(where.file_name(), where.line());
}
std::string formatCallSite(CallSite site);

// Returns the message of a code, "Unprintable error" for a code without one.
std::string_view errorMessage(std::int16_t code);

class RuntimeError : public std::exception {
 public:
  RuntimeError(std::int16_t code, CallSite site) noexcept : code_(code), site_(site) {}
  std::int16_t code() const noexcept { return code_; }
  CallSite site() const noexcept { return site_; }
  const char* what() const noexcept override;

 private:
  std::int16_t code_;
  CallSite site_;
};

[[noreturn]] void raiseError(ErrorCode code, SourceLocation where = SourceLocation::current());

}  // namespace radview
