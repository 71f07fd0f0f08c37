// The text --help prints: the options from the option table, the keys from the view action
// table.
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/options.h"
#include "cli/view_actions.h"

namespace radview {

namespace {

constexpr std::size_t kWidth = 94;       // of every generated line
constexpr std::size_t kHelpColumn = 23;  // where an option's help starts

constexpr std::string_view kHead =
    R"(Usage: radview                      the dialogue: three questions, then the picture
       radview [OPTIONS] LISTING    straight to the picture of the NEC2 listing LISTING

Draws the radiation pattern table of a NEC2 output listing as a wireframe, seen from the
side (turned with the left and right arrow keys) or from above.

Options:
)";

constexpr std::string_view kKeysLead = "In the window (and in the terminal picture): ";

constexpr std::string_view kTail =
    R"(Environment: RADVIEW_GRAPHICS=window|terminal|kitty|sixel chooses where the picture goes when
neither --window nor --terminal is given (kitty or sixel: that protocol, without asking).

Long options may be shortened to any prefix that names only one of them (--summ). An option's
value is the next argument, whatever it looks like; a value that may be left out follows '='
(--chart=swr,r,x). An option that does nothing for what is asked (--azimuth with --list or
--horizontal, say) is a usage error.

Exit status: 0 done, 1 a failure (file, table, output, listing), 2 a usage error; 128 + n
after the signal n (130 for Ctrl-C).
)";

// Appends `text` to `out` in lines of at most kWidth columns: the first continues `out`'s last
// line, the others start after `indent` blanks.
void appendWrapped(std::string& out, std::string_view text, std::size_t indent) {
  const std::size_t lineEnd = out.rfind('\n');
  std::size_t column = lineEnd == std::string::npos ? out.size() : out.size() - lineEnd - 1;
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!lineStart && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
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

std::string usageText() {
  std::string text(kHead);
  for (const OptionSpec& spec : optionTable()) {
    const std::string names = namesOf(spec);
    // The help goes beside the names, at least two blanks after them, or else below them.
    text += names;
    if (names.size() + 2 <= kHelpColumn) {
      text.append(kHelpColumn - names.size(), ' ');
    } else {
      text += "\n" + std::string(kHelpColumn, ' ');
    }
    appendWrapped(text, spec.help, kHelpColumn);
  }
  std::string keys(kKeysLead);
  const std::span<const ViewActionSpec> actions = viewActionTable();
  for (std::size_t k = 0; k < actions.size(); ++k) {
    keys += std::string(k == 0 ? "" : ", ") + std::string(actions[k].help);
  }
  keys += "; " + std::string(kOtherKeysHelp) + ".";
  text += '\n';
  appendWrapped(text, keys, 0);
  text += '\n';
  return text + std::string(kTail);
}

}  // namespace radview
