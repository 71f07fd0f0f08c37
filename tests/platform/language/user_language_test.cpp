/*
 * Checks how a language code is drawn from the locale variables, first through a lookup function
 * over a table of made-up environments, then for the real user of the machine.
 */
#include "platform/user_language.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace radview {
namespace {

TEST(UserLanguage, TheFirstLocaleVariableSetNamesTheLanguage) {
  using Variables = std::map<std::string, std::string>;
  struct Row {
    Variables variables;
    std::optional<std::string> language;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty value counts as unset.
  // "de_DE@euro" is cut to "de", and "C" or "POSIX" means English.
  const Row rows[] = {
      {{}, std::nullopt},
      {{{"LANG", "es_AR.UTF-8"}}, "es"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_ES"}}, "es"},
      {{{"LC_ALL", "de_DE@euro"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}}, "de"},
      {{{"LC_ALL", ""}, {"LANG", "es"}}, "es"},
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "ES_es"}}, "es"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}}, std::nullopt},
  };
  for (const Row& row : rows) {
    const auto language = languageOfLocaleVariables([&](const char* name) -> const char* {
      const auto found = row.variables.find(name);
      // A null pointer stands for an unset variable, as with getenv.
      return found == row.variables.end() ? nullptr : found->second.c_str();
    });
    std::string described;
    for (const auto& [name, value] : row.variables) described += name + "=" + value + " ";
    EXPECT_EQ(language, row.language) << described;
  }
}

TEST(UserLanguage, IsATwoLetterCodeInLowerCase) {
  const std::string language = userLanguage();
  // Without this an empty string would pass the loop below unchecked.
  ASSERT_GE(language.size(), 2u);
  for (const char c : language) EXPECT_TRUE(c >= 'a' && c <= 'z') << language;
}

}  // namespace
}  // namespace radview
