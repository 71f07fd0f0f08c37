// The language the user reads, for the program's messages, as a two-letter code in lower case
// ("es", "en", ...).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace radview {

// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as POSIX programs
// take it: its language before any "_", "." or "@" ("es_AR.UTF-8" gives "es"); "C" and "POSIX"
// give "en". When none is set: on Windows the user's display language (GetUserDefaultUILanguage),
// elsewhere "en".
std::string userLanguage();

// The rule on the variables alone, with `lookUp` giving a variable's value (null when unset);
// nothing when none of them is set and not empty.
std::optional<std::string> languageOfLocaleVariables(
    const std::function<const char*(const char*)>& lookUp);

}  // namespace radview
