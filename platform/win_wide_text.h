// Between the program's UTF-8 and the UTF-16 of the wide Windows calls, and the system's errors
// in the words the program reports them with.
#pragma once

#include <string>
#include <string_view>

namespace radview {

// UTF-16 of UTF-8 text; a byte that is no part of UTF-8 becomes U+FFFD.
std::wstring wideOf(std::string_view utf8);
// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8Of(std::wstring_view wide);

// The errno value that a Windows error code stands for, so that its reason reads as on Linux;
// 0 when none does.
int errnoOf(unsigned long windowsError);
// The reason for a Windows error: the C library's words for the errors that have an errno
// value, else the system's own message.
std::string reasonOf(unsigned long windowsError);

// The path as the wide calls take it: UTF-16, with "/" turned into "\".
std::wstring windowsPath(std::string_view utf8);

}  // namespace radview
