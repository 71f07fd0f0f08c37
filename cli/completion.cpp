/*
 * Builds the bash script as one string from the option table and the output types. bashCompletion
 * walks the table once for the long names and once for the `case` branches, whose patterns, words
 * and extensions the helpers write. In the script a branch that matches the previous word returns
 * early; otherwise the current word is completed as a long option or a file name.
 */
#include "cli/completion.h"

#include <string_view>

#include "cli/options.h"

namespace radview {

namespace {

// "-o|--output".
std::string patternOf(const OptionSpec& spec) {
  std::string pattern = spec.shortName != 0 ? std::string("-") + spec.shortName + "|" : "";
  return pattern + "--" + std::string(spec.longName);
}

// The completions of a word-valued option: each word, and for a word with an optional "=..."
// part also the word followed by '='.
std::string wordsOf(const OptionSpec& spec) {
  std::string bare, withEquals;
  for (const std::string_view word : spec.words) {
    const std::string_view name = OptionSpec::bareWord(word);
    bare += (bare.empty() ? "" : " ") + std::string(name);
    // For a word written abc[=N] with the bare word abc, index 3 is the bracket and index 4 the
    // '=', so abc= is offered too.
    if (word.size() > name.size() && word[name.size() + 1] == '=') {
      withEquals += " " + std::string(name) + "=";
    }
  }
  return bare + withEquals;
}

// "png|svg|gif|PNG|SVG|GIF".
std::string extensionPattern() {
  std::string lower, upper;
  for (const OutputType& type : outputTypes()) {
    for (const char c : type.extension) {
      lower += c;
      // This shift holds only for the letters a to z.
      upper += static_cast<char>(c - 'a' + 'A');
    }
    lower += '|';
    upper += '|';
  }
  // A '|' at the end would add an empty alternative; the one ending `lower` stays to join the
  // halves.
  upper.pop_back();
  return lower + upper;
}

}  // namespace

std::string bashCompletion() {
  std::string longNames;
  for (const OptionSpec& spec : optionTable()) {
    longNames += (longNames.empty() ? "--" : " --") + std::string(spec.longName);
  }
  std::string cases;
  // The options whose values have nothing to complete. An optional value comes after '=' in the
  // option's own word, so the word after such an option is not its value.
  std::string free;
  for (const OptionSpec& spec : optionTable()) {
    if (!spec.words.empty()) {
      cases += "    " + patternOf(spec) + ")\n      COMPREPLY=($(compgen -W '" + wordsOf(spec) +
               "' -- \"$cur\"))\n      return ;;\n";
    } else if (spec.valueName == "FILE") {
      // The '!' makes compgen drop the names that do not match; directories are added so that a
      // path can be followed down.
      cases += "    " + patternOf(spec) + ")\n      COMPREPLY=($(compgen -f -X '!*.@(" +
               extensionPattern() +
               ")' -- \"$cur\") $(compgen -d -- \"$cur\"))\n"
               "      compopt -o filenames 2>/dev/null\n      return ;;\n";
    } else if (spec.takesValue() && !spec.optionalValue) {
      free += (free.empty() ? "" : "|") + patternOf(spec);
    }
  }
  // An empty list would give a branch without a pattern, a syntax error in bash.
  if (!free.empty()) cases += "    " + free + ")\n      return ;;\n";
  // When a full name also starts a longer one, several matches leave prev as typed, and its own
  // branch still fits.
  return "# bash completion for radview, made from its option table\n"
         "_radview() {\n"
         "  local cur prev long matches\n"
         "  cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  long='" +
         longNames +
         "'\n"
         "  # A long option shortened to a prefix that names only it stands for that option.\n"
         "  if [[ $prev == --?* ]]; then\n"
         "    matches=($(compgen -W \"$long\" -- \"$prev\"))\n"
         "    [ ${#matches[@]} -eq 1 ] && prev=${matches[0]}\n"
         "  fi\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$long\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  compopt -o filenames 2>/dev/null\n"
         "}\n"
         "complete -F _radview radview\n";
}

}  // namespace radview
