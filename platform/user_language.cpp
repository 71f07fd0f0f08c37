/*
 * Walks the variables in order of precedence and lets the first one with a value decide; the later
 * ones are then not looked up.
 */
#include "platform/user_language.h"

#include <string_view>

namespace radview {

std::optional<std::string> languageOfLocaleVariables(
    const std::function<const char*(const char*)>& lookUp) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookUp(name);
    if (value == nullptr || value[0] == '\0') continue;
    std::string_view locale = value;
    locale = locale.substr(0, locale.find_first_of("_.@"));
    // Tested after the cut, so "C.UTF-8" gives "en" too.
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
    std::string language(locale);
    for (char& c : language) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return language;
  }
  return std::nullopt;
}

}  // namespace radview
