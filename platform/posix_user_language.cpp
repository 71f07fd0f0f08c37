/*
 * Asks the environment's locale variables for a language, falling back on "en".
 */
#include <cstdlib>

#include "platform/user_language.h"

namespace radview {

std::string userLanguage() {
  return languageOfLocaleVariables([](const char* name) { return std::getenv(name); })
      .value_or("en");
}

}  // namespace radview
