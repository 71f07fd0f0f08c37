// The manual's options against the option table: every option has one entry in COMMAND LINE,
// under its short and long names and with its value or the words it takes, and the manual
// names no option the table does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

// The text a line of the page prints: the arguments of a font macro (.B, .BI, .BR, .I, .IR),
// quoted or not, joined as troff joins them, with the escapes for the minus and the fonts
// taken out.
std::string printed(const std::string& line) {
  std::string macro = line.substr(0, line.find(' '));
  std::string rest = line.size() > macro.size() ? line.substr(macro.size() + 1) : std::string();
  if (macro.empty() || macro[0] != '.') {
    rest = line;
    macro.clear();
  }
  // .B and .I join their arguments with blanks; the alternating macros with nothing.
  const bool alternating = macro.size() == 3;
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i < rest.size();) {
    if (rest[i] == ' ') {
      ++i;
    } else if (rest[i] == '"') {
      const std::size_t close = rest.find('"', i + 1);
      arguments.push_back(rest.substr(i + 1, close - i - 1));
      i = close == std::string::npos ? rest.size() : close + 1;
    } else {
      const std::size_t blank = rest.find(' ', i);
      arguments.push_back(rest.substr(i, blank - i));
      i = blank == std::string::npos ? rest.size() : blank;
    }
  }
  std::string text;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    if (k > 0 && !alternating) text += ' ';
    text += arguments[k];
  }
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
      plain += '-';
      ++i;
    } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

struct Entry {
  std::set<std::string> names;   // -t, --theta-count
  std::set<std::string> values;  // N; or total, vertical, horizontal
  std::string body;
};

// The tagged paragraphs of the COMMAND LINE section whose tag starts with a dash.
std::vector<Entry> optionEntries(const std::string& page) {
  std::istringstream lines(page);
  std::string line;
  bool inSection = false;
  std::vector<Entry> entries;
  Entry* entry = nullptr;
  bool tagNext = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH")) {
      inSection = line == ".SH COMMAND LINE";
      entry = nullptr;
      continue;
    }
    if (!inSection) continue;
    if (line == ".TP") {
      tagNext = true;
      entry = nullptr;
      continue;
    }
    if (line.starts_with(".PP")) entry = nullptr;
    if (tagNext) {
      tagNext = false;
      const std::string tag = printed(line);
      if (!tag.starts_with("-")) continue;
      entries.emplace_back();
      entry = &entries.back();
      std::istringstream words(tag);
      std::string word;
      while (words >> word) {
        if (word.ends_with(",")) word.pop_back();
        if (word.starts_with("-")) {
          // An optional value written onto its name: --chart[=LIST].
          if (const std::size_t optional = word.find("[=");
              optional != std::string::npos && word.ends_with("]")) {
            entry->values.insert(word.substr(optional + 2, word.size() - optional - 3));
            word.erase(optional);
          }
          entry->names.insert(word);
          continue;
        }
        for (std::size_t start = 0; start < word.size();) {
          const std::size_t bar = std::min(word.find('|', start), word.size());
          if (bar > start) entry->values.insert(word.substr(start, bar - start));
          start = bar + 1;
        }
      }
      continue;
    }
    if (entry != nullptr) entry->body += printed(line) + "\n";
  }
  return entries;
}

std::string described(const std::set<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + " ";
  return text;
}

TEST(Manual, NamesExactlyTheOptionsOfTheTableAndTheirValues) {
  const std::vector<Entry> entries = optionEntries(
      testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) / "docs" / "radview.1"));
  ASSERT_FALSE(entries.empty());
  for (const OptionSpec& spec : optionTable()) {
    std::set<std::string> names{"--" + std::string(spec.longName)};
    if (spec.shortName != 0) names.insert(std::string("-") + spec.shortName);
    std::set<std::string> values;
    if (!spec.valueName.empty()) values.insert(std::string(spec.valueName));
    for (const std::string_view word : spec.words) values.insert(std::string(word));
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
      return e.names.count("--" + std::string(spec.longName)) != 0;
    });
    SCOPED_TRACE("--" + std::string(spec.longName));
    ASSERT_TRUE(entry != entries.end()) << "no entry in the manual";
    EXPECT_EQ(entry->names, names) << described(entry->names);
    EXPECT_EQ(entry->values, values) << described(entry->values);
    if (spec.valueName == "FILE") {
      for (const OutputType& type : outputTypes()) {
        EXPECT_NE(entry->body.find("." + std::string(type.extension)), std::string::npos)
            << "." << type.extension;
      }
    }
  }
  EXPECT_EQ(entries.size(), optionTable().size()) << "the manual has options the table lacks";
}

// The reading of the page itself, on the forms its entries take.
TEST(Manual, TheTagsReadAsTheyPrint) {
  EXPECT_EQ(printed(R"(.BI \-t " N" "\fR, \fP\-\-theta\-count " N)"), "-t N, --theta-count N");
  EXPECT_EQ(printed(R"(.BR \-l ", " \-\-list)"), "-l, --list");
  EXPECT_EQ(printed(R"(.B \-\-horizontal)"), "--horizontal");
  EXPECT_EQ(printed(R"(.BR \-c ", " \-\-cut " azimuth[=\fITHETA\fP] | elevation[=\fIPHI\fP]")"),
            "-c, --cut azimuth[=THETA] | elevation[=PHI]");
  EXPECT_EQ(printed(R"(.BI \-\-chart[= LIST ])"), "--chart[=LIST]");
}

}  // namespace
}  // namespace radview
