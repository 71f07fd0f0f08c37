// The command line in English and in Spanish: the language of a locale's code, --lang, the
// messages with their places filled, usage errors and failures in the language asked for, and
// the help of both languages made from the option table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/run.h"
#include "cli/view_actions.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

TEST(Language, OfALocalesCode) {
  struct Row {
    const char* code;
    Language language;
  };
  const Row rows[] = {
      {"es", Language::Spanish}, {"es_AR", Language::Spanish}, {"est", Language::Spanish},
      {"en", Language::English}, {"de", Language::English},    {"", Language::English},
      {"ES", Language::English},  // userLanguage() gives codes in lower case
  };
  for (const Row& row : rows) EXPECT_EQ(languageOfCode(row.code), row.language) << row.code;
}

TEST(Language, MessagesFillTheirPlacesInTheirOwnOrder) {
  EXPECT_EQ(say(Language::English, Message::NoSuchTable, {"7", "3"}),
            "no table 7: the listing has 3 pattern tables");
  EXPECT_EQ(say(Language::Spanish, Message::NoSuchTable, {"7", "3"}),
            "no hay tabla 7: el listado tiene 3 tablas de diagrama");
  // A place without its argument is left empty rather than shown.
  EXPECT_EQ(say(Language::English, Message::TableHasNoRecords), "table  has no records");
  const std::vector<std::string> words{"a", "b", "c"};
  EXPECT_EQ(listOf(Language::English, words), "a, b or c");
  EXPECT_EQ(listOf(Language::Spanish, words), "a, b o c");
  EXPECT_EQ(listOf(Language::Spanish, std::span(words).first(1)), "a");
}

// Every text a person reads has both forms: an option's help, a key's words, each message.
TEST(Language, EveryTextHasBothForms) {
  for (const OptionSpec& spec : optionTable()) {
    EXPECT_FALSE(spec.help.english.empty()) << spec.longName;
    EXPECT_FALSE(spec.help.spanish.empty()) << spec.longName;
  }
  for (const ViewActionSpec& spec : viewActionTable()) {
    EXPECT_FALSE(spec.help.spanish.empty()) << spec.help.english;
    EXPECT_EQ(spec.status.english.empty(), spec.status.spanish.empty()) << spec.help.english;
  }
  for (int k = 0; k <= static_cast<int>(Message::HelpTail); ++k) {
    const auto message = static_cast<Message>(k);
    EXPECT_FALSE(wordsOf(message, Language::English).empty()) << k;
    EXPECT_FALSE(wordsOf(message, Language::Spanish).empty()) << k;
  }
}

TEST(Language, LangSetsItAndTheMessagesFollowFromWhereItIsRead) {
  struct Row {
    std::vector<std::string_view> arguments;
    Language environment;
    Language language;
    std::string error;  // the usage error, if any
  };
  const Row rows[] = {
      {{"x.out"}, Language::Spanish, Language::Spanish, ""},
      {{"--lang", "en", "x.out"}, Language::Spanish, Language::English, ""},
      {{"--lang=es", "x.out"}, Language::English, Language::Spanish, ""},
      {{"--la", "es", "x.out"}, Language::English, Language::Spanish, ""},
      {{"--lang", "es", "--lang", "en", "x.out"}, Language::English, Language::English, ""},
      {{"--lang", "fr", "x.out"},
       Language::English,
       Language::English,
       "--lang takes en or es, not 'fr'"},
      {{"--lang", "es", "--bogus"},
       Language::English,
       Language::Spanish,
       "opción desconocida '--bogus'"},
      // The options after the error are not read.
      {{"--bogus", "--lang", "es"},
       Language::English,
       Language::English,
       "unknown option '--bogus'"},
      {{"--lang", "es", "--theta-count", "0", "x.out"},
       Language::English,
       Language::Spanish,
       "--theta-count necesita una cantidad de al menos 1, no '0'"},
      {{"--lang", "es", "--cut", "radial", "x.out"},
       Language::English,
       Language::Spanish,
       "--cut admite azimuth[=THETA] o elevation[=PHI], no 'radial'"},
      {{"--lang", "es", "--list", "--azimuth", "5", "x.out"},
       Language::English,
       Language::Spanish,
       "--azimuth no va con --list"},
      {{"--lang", "es", "-o", "x.png", "--window", "x.out"},
       Language::English,
       Language::Spanish,
       "--window no va con --output .png"},
      {{"--lang", "es", "--list", "a", "b", "c", "d", "e", "f", "g", "h", "i"},
       Language::English,
       Language::Spanish,
       "a lo sumo 8 LISTING en una línea de órdenes"},
  };
  for (const Row& row : rows) {
    Language language = row.environment;
    const ParsedCommandLine parsed = parseCommandLine(row.arguments, language);
    EXPECT_EQ(language, row.language) << row.arguments.front();
    if (row.error.empty()) {
      ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << row.arguments.front();
      EXPECT_EQ(std::get<CommandLine>(parsed).language, row.language);
    } else {
      ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << row.error;
      EXPECT_EQ(std::get<UsageError>(parsed).message, row.error);
    }
  }
}

// The failures of a run, its warnings and the pointer to --help, in Spanish; standard output
// keeps its one form, numbers with a decimal point.
TEST(Language, ARunInSpanish) {
  const std::string sweep = testing::readWholeFile(testing::exampleListing("yagi5.out"));
  struct Row {
    std::vector<std::string_view> arguments;
    int status;
    std::string error;
  };
  const Row rows[] = {
      {{"--lang", "es", "--table", "4", kListing},
       1,
       "radview: /WORK/LISTING.OUT: no hay tabla 4: el listado tiene 3 tablas de diagrama\n"},
      {{"--lang", "es", "--bogus", kListing},
       2,
       "radview: opción desconocida '--bogus'\n"
       "Pruebe 'radview --help' para más información.\n"},
      {{"--lang", "es", "-o", kListing, kListing},
       2,
       "radview: -o escribe archivos .png, .svg o .gif, no '/WORK/LISTING.OUT'\n"
       "Pruebe 'radview --help' para más información.\n"},
      {{"--lang", "es", "--theta-count", "20", "--list", "--table", "1", kListing},
       0,
       "radview: /WORK/LISTING.OUT: tabla 1: sus 703 registros no forman grupos de phi enteros "
       "de 20 valores de theta; se listan tal como están\n"},
  };
  for (const Row& row : rows) {
    CommandLineRig run(sweep);
    EXPECT_EQ(run(row.arguments), row.status);
    EXPECT_EQ(run.console.error, row.error);
  }
  CommandLineRig english(sweep), spanish(sweep);
  EXPECT_EQ(english({"--summary", kListing}), 0);
  EXPECT_EQ(spanish({"--summary", kListing}, Language::Spanish), 0);
  EXPECT_EQ(spanish.console.out, english.console.out);
  EXPECT_NE(english.console.out.find("9.81"), std::string::npos);
}

// The help of each language: its own words around the option table's, every option with its
// help in that language, no line wider than 94 columns.
TEST(Language, TheHelpOfEachLanguage) {
  const std::string english = usageText(Language::English);
  const std::string spanish = usageText(Language::Spanish);
  EXPECT_EQ(english.rfind("Usage: radview", 0), 0u);
  EXPECT_EQ(spanish.rfind("Uso: radview", 0), 0u);
  for (const OptionSpec& spec : optionTable()) {
    const std::string name = "--" + std::string(spec.longName);
    EXPECT_NE(spanish.find(name), std::string::npos) << name;
    // The first words of the help, which no wrapping can split from each other.
    const std::string_view lead = spec.help.spanish.substr(0, spec.help.spanish.find(' '));
    EXPECT_NE(spanish.find(lead), std::string::npos) << name;
  }
  EXPECT_NE(spanish.find("Opciones:\n"), std::string::npos);
  for (const std::string* text : {&english, &spanish}) {
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
      std::size_t columns = 0;
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 94u) << line;
    }
  }
}

TEST(Language, RefusalsInWords) {
  EXPECT_EQ(describeRefusal(PictureRefusal::NoWindowNorTerminalPictures, Language::English),
            "no window system and the terminal shows no pictures (kitty graphics or sixel)");
  EXPECT_EQ(describeRefusal(PictureRefusal::NoWindow, Language::English), "no window system");
  EXPECT_EQ(describeRefusal(PictureRefusal::NoTerminalPictures, Language::English),
            "the terminal shows no pictures (kitty graphics or sixel)");
  EXPECT_EQ(describeRefusal(PictureRefusal::None, Language::English), "");
  EXPECT_EQ(describeRefusal(PictureRefusal::NoWindow, Language::Spanish),
            "no hay sistema de ventanas");
}

}  // namespace
}  // namespace radview
