// The text --help prints: the options from the option table, the keys from the view action
// table.
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/view_actions.h"
#include "runtime/printable_text.h"

namespace radview {

namespace {

constexpr std::size_t kWidth = 94;       // of every generated line
constexpr std::size_t kHelpColumn = 23;  // where an option's help starts

// Appends `text` to `out` in lines of at most kWidth columns: the first continues `out`'s last
// line, the others start after `indent` blanks.
void appendWrapped(std::string& out, std::string_view text, std::size_t indent) {
  const std::size_t lineEnd = out.rfind('\n');
  std::size_t column = characterCount(
      lineEnd == std::string::npos ? out : std::string_view(out).substr(lineEnd + 1));
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!lineStart && column + 1 + characterCount(word) > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += characterCount(word);
    lineStart = false;
  }
  out += '\n';
}

// "  -t, --theta-count N", "      --horizontal", "  -g, --gain total|vertical|horizontal",
// "      --chart[=LIST]".
std::string namesOf(const OptionSpec& spec) {
  std::string names = spec.shortName != 0 ? std::string("  -") + spec.shortName + ", " : "      ";
  names += "--" + std::string(spec.longName);
  if (spec.optionalValue) {
    names += "[=" + std::string(spec.valueName) + "]";
  } else if (!spec.valueName.empty()) {
    names += " " + std::string(spec.valueName);
  }
  for (std::size_t k = 0; k < spec.words.size(); ++k) {
    names += (k == 0 ? " " : "|") + std::string(spec.words[k]);
  }
  return names;
}

}  // namespace

std::string usageText(Language language) {
  std::string text(wordsOf(Message::HelpHead, language));
  for (const OptionSpec& spec : optionTable()) {
    const std::string names = namesOf(spec);
    // The help goes beside the names, at least two blanks after them, or else below them.
    text += names;
    if (names.size() + 2 <= kHelpColumn) {
      text.append(kHelpColumn - names.size(), ' ');
    } else {
      text += "\n" + std::string(kHelpColumn, ' ');
    }
    appendWrapped(text, spec.help.in(language), kHelpColumn);
  }
  std::string keys(wordsOf(Message::HelpKeysLead, language));
  const std::span<const ViewActionSpec> actions = viewActionTable();
  for (std::size_t k = 0; k < actions.size(); ++k) {
    keys += std::string(k == 0 ? "" : ", ") + std::string(actions[k].help.in(language));
  }
  keys += "; " + std::string(kOtherKeysHelp.in(language)) + ".";
  text += '\n';
  appendWrapped(text, keys, 0);
  text += '\n';
  return text + std::string(wordsOf(Message::HelpTail, language));
}

}  // namespace radview
