#include <windows.h>

#include <cstdlib>

#include "platform/user_language.h"
#include "platform/win_wide_text.h"

namespace radview {

namespace {

// The ISO 639 code of the user's display language; "en" when the system cannot tell.
std::string displayLanguage() {
  const LANGID language = GetUserDefaultUILanguage();
  wchar_t code[16] = {};
  if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SISO639LANGNAME, code, 16) <= 0) {
    return "en";
  }
  std::string utf8 = utf8Of(code);
  for (char& c : utf8) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return utf8.empty() ? "en" : utf8;
}

}  // namespace

std::string userLanguage() {
  if (auto language =
          languageOfLocaleVariables([](const char* name) { return std::getenv(name); })) {
    return *language;
  }
  return displayLanguage();
}

}  // namespace radview
