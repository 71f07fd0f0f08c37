/*
 * Reads the command line's arguments from left to right into a CommandLine, or stops at the first
 * usage error or request for help or version. Each option is looked up in the option table, whose
 * entry changes the line itself; the parser notes which entry set what. Only after the last
 * argument are the checks made that need the whole line, because a later option can change or
 * contradict an earlier one. The language is part of the line, so messages follow the last --lang
 * read so far.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace radview {

namespace {

// Serves a single parse: the line, the listings, the first error and the notes on given options
// build up in its fields and are not reset.
class Parser {
 public:
  explicit Parser(Language language) { line_.language = language; }

  Language language() const { return line_.language; }

  ParsedCommandLine parse(std::span<const std::string_view> arguments) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size() && !error_ && !request_; ++i) {
      const std::string_view argument = arguments[i];
      // A lone "-" counts as a listing, not as an empty cluster of short options; after "--" so
      // does everything else.
      if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
        listings_.emplace_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (argument.starts_with("--")) {
        longOption(argument.substr(2), arguments, i);
      } else {
        shortOptions(argument.substr(1), arguments, i);
      }
    }
    // Both loops over the arguments stop once an error or a request is recorded, so at most one of
    // the two is set here. Either one skips the checks below: --help works without a listing.
    if (error_) return *error_;
    if (request_) return *request_;
    if (listings_.empty()) return error(Message::NoListing, {});
    if (listings_.size() > kMostListings) {
      return error(Message::TooManyListings, {std::to_string(kMostListings)});
    }
    line_.listing = listings_.front();
    line_.listings = listings_;
    if (line_.list && line_.output) return error(Message::DoNotGoTogether, {"--list", "--output"});
    // The message names one culprit even if several clash, and --list comes before --output.
    // --list with --output has already been refused above.
    if (line_.summary && (line_.list || line_.output)) {
      return error(Message::DoNotGoTogether, {"--summary", line_.list ? "--list" : "--output"});
    }
    if (line_.chart && (line_.list || line_.summary || line_.cut)) {
      return error(Message::DoNotGoTogether, {"--chart", line_.list      ? "--list"
                                                         : line_.summary ? "--summary"
                                                                         : "--cut"});
    }
    // Tests projectionGiven, not the projection, because Vertical is also the default and would
    // not show whether the user asked for it.
    if (line_.structureOnly && (line_.chart || line_.cut || line_.projectionGiven)) {
      const bool above = line_.projection == Projection::Horizontal;
      return error(Message::DoNotGoTogether,
                   {"--structure-only", line_.chart ? "--chart"
                                        : line_.cut ? "--cut"
                                                    : (above ? "--horizontal" : "--vertical")});
    }
    if (line_.csv && (line_.output || line_.json)) {
      return error(Message::DoNotGoTogether, {"--csv", line_.output ? "--output" : "--json"});
    }
    // Comes after the clash with --output and --json, so a line with both faults gets the more
    // specific message.
    if (line_.csv && !line_.list && !line_.summary && !line_.chart && !line_.cut) {
      return error(Message::CsvNeeds, {});
    }
    if (std::optional<UsageError> refused = optionThatDoesNotApply()) return *refused;
    // The total gain's peak is its own.
    if (given_[static_cast<std::size_t>(Setting::RelativeTo)] && line_.gain == GainChoice::Total) {
      return error(Message::DoesNotGoWith, {"--relative-to", "--gain total"});
    }
    if (std::optional<UsageError> refused = comparisonRefused()) return *refused;
    return line_;
  }

 private:
  // Words the error in the language known at this moment: an option refused before --lang is
  // reported in the language that held until then.
  UsageError error(Message message, std::initializer_list<std::string_view> arguments) const {
    return UsageError{say(line_.language, message, arguments)};
  }

  // Returns the usage error for what a comparison cannot do, or for --range without the scale
  // that has a centre.
  std::optional<UsageError> comparisonRefused() const {
    // The tests down to the one on comparing() hold for a single pattern as well; the ones after
    // it are about comparisons only.
    if (line_.range && line_.rings != RingKind::Linear) {
      return error(Message::RangeNeedsLinear, {});
    }
    // The depth cue draws in its own two colours, not in the patterns'.
    if (line_.depth && line_.onRingScale() && !line_.comparing()) {
      return error(Message::DoesNotGoWith, {"--depth", line_.reference ? "--ref" : "--rings"});
    }
    if (!line_.comparing()) return std::nullopt;
    if (line_.depth) return error(Message::OnePatternOnly, {"--depth"});
    // The list has no gain column to tell one column's line from another's.
    if (line_.list && (!line_.gains.empty() || line_.coCross)) {
      return error(Message::DoesNotGoWith, {"--gain LIST", "--list"});
    }
    if (line_.chart) return error(Message::OnePatternOnly, {"--chart"});
    // A comparison has values to write only as a list or a summary; the values of a chart or a cut
    // belong to one pattern.
    if (line_.csv && !line_.list && !line_.summary)
      return error(Message::OnePatternOnly, {"--csv"});
    if (line_.output && line_.outputFormat == OutputFormat::Gif) {
      return error(Message::OnePatternOnly, {"--output .gif"});
    }
    return std::nullopt;
  }

  // Returns the usage error for the first option, in the table's order, that the line's verb or
  // view does not use, since it would do nothing.
  std::optional<UsageError> optionThatDoesNotApply() const {
    // Worked out from the finished line, so an option's place among the arguments makes no
    // difference.
    const Verb verb = verbOf(line_);
    // The chart's and the cut's data have the view of their picture.
    const bool picture = verb != Verb::List && verb != Verb::Summary;
    const PictureView view = viewOf(line_);
    for (const OptionSpec& spec : optionTable()) {
      // Compares addresses, so optionTable() has to return the same table on each call. If two
      // options share a setting, only the one given last is checked; the one it replaced has no
      // effect left to complain about.
      if (given_[static_cast<std::size_t>(spec.setting)] != &spec) continue;
      const std::string name = "--" + std::string(spec.longName);
      if (!spec.verbs.has(verb)) {
        return error(Message::DoesNotGoWith, {name, nameOf(verb, line_.language)});
      }
      if (picture && !spec.views.has(view)) {
        return error(Message::DoesNotGoWith, {name, nameOf(view)});
      }
    }
    return std::nullopt;
  }

  // Returns the option a long name stands for: the one of that name, else the only one whose
  // name starts with it. Records the usage error and returns null for none or several.
  const OptionSpec* findLong(std::string_view name, std::string_view argument) {
    std::vector<const OptionSpec*> candidates;
    for (const OptionSpec& spec : optionTable()) {
      // An exact name wins at once, however many longer names begin with it: --structure is
      // accepted although --structure-only and --structure-size start the same way.
      if (spec.longName == name) return &spec;
      if (!name.empty() && spec.longName.starts_with(name)) candidates.push_back(&spec);
    }
    if (candidates.size() == 1) return candidates.front();
    // An empty name, as in "--=x", matches nothing, and the message then quotes the whole
    // argument, since "--" alone would tell the user little.
    if (candidates.empty()) {
      fail(error(Message::UnknownOption,
                 {name.empty() ? std::string(argument) : "--" + std::string(name)}));
      return nullptr;
    }
    std::vector<std::string> names;
    for (const OptionSpec* candidate : candidates) {
      names.push_back("--" + std::string(candidate->longName));
    }
    fail(
        error(Message::AmbiguousOption, {"--" + std::string(name), listOf(line_.language, names)}));
    return nullptr;
  }

  // The index comes by reference: taking the next argument as a value moves it on, so that parse()
  // does not read that argument again.
  void longOption(std::string_view text, std::span<const std::string_view> arguments,
                  std::size_t& i) {
    const std::size_t equals = text.find('=');
    // Without "=" the position is npos, and substr then yields the whole text as the name.
    const OptionSpec* spec = findLong(text.substr(0, equals), arguments[i]);
    if (spec == nullptr) return;
    const std::string name = "--" + std::string(spec->longName);
    // An optional value is taken only after "="; a following argument is left to be read as a
    // listing or an option of its own.
    if (spec->optionalValue) {
      apply(*spec, name,
            equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1));
      return;
    }
    if (!spec->takesValue()) {
      if (equals != std::string_view::npos) {
        fail(error(Message::TakesNoValue, {name}));
        return;
      }
      apply(*spec, name, {});
      return;
    }
    // "--name=" counts as a value given, though an empty one; accepting or refusing it is up to
    // the option's own apply function.
    if (equals != std::string_view::npos) {
      apply(*spec, name, text.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      apply(*spec, name, arguments[++i]);
    } else {
      fail(error(Message::NeedsAValue, {name}));
    }
  }

  // Reads a cluster of short options (-lt 37, -t37, -o x.png).
  void shortOptions(std::string_view text, std::span<const std::string_view> arguments,
                    std::size_t& i) {
    const std::span<const OptionSpec> options = optionTable();
    // Letters without a value are applied one by one; the first that takes a value ends the
    // cluster. In "-lt37" l is applied alone, then t gets "37"; in "-lt 37" t gets the next
    // argument.
    for (std::size_t k = 0; k < text.size() && !error_ && !request_; ++k) {
      const char letter = text[k];
      const auto spec = std::find_if(options.begin(), options.end(),
                                     [&](const OptionSpec& s) { return s.shortName == letter; });
      if (spec == options.end()) {
        fail(error(Message::UnknownOption, {std::string("-") + letter}));
        return;
      }
      const std::string name = std::string("-") + letter;
      if (!spec->takesValue()) {
        apply(*spec, name, {});
        continue;
      }
      if (k + 1 < text.size()) {
        apply(*spec, name, text.substr(k + 1));
      } else if (i + 1 < arguments.size()) {
        apply(*spec, name, arguments[++i]);
      } else {
        fail(error(Message::NeedsAValue, {name}));
      }
      return;
    }
  }

  // The common end of long and short options. The name is passed as the user may write it, "-t" or
  // "--table", so that messages can quote it. A refused option is not noted as given.
  void apply(const OptionSpec& spec, const std::string& name, std::string_view value) {
    const OptionOutcome outcome = spec.apply(line_, name, value);
    if (const auto* refused = std::get_if<UsageError>(&outcome)) return fail(*refused);
    if (const auto* request = std::get_if<Request>(&outcome)) request_ = *request;
    given_[static_cast<std::size_t>(spec.setting)] = &spec;
  }

  // Keeps the first error; later ones are dropped.
  void fail(UsageError refused) {
    if (!error_) error_ = std::move(refused);
  }

  CommandLine line_;
  std::vector<std::string> listings_;
  std::optional<UsageError> error_;
  std::optional<Request> request_;
  // For each setting, the option that set it last.
  std::array<const OptionSpec*, static_cast<std::size_t>(Setting::Request) + 1> given_{};
};

}  // namespace

// Both ends of a span belong to it and spans may overlap. With "1,3-5" the numbers 1, 3, 4 and 5
// are selected and 2 is not. Without spans, and unless all is set, nothing is selected.
bool TableList::selects(int number) const {
  if (all) return true;
  return std::any_of(spans.begin(), spans.end(), [&](const std::pair<int, int>& span) {
    return number >= span.first && number <= span.second;
  });
}

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments,
                                   Language& language) {
  Parser parser(language);
  ParsedCommandLine parsed = parser.parse(arguments);
  // Read back after the parse even if it failed, so the caller can word its own output in the same
  // language as the error.
  language = parser.language();
  return parsed;
}

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  Language language = Language::English;
  return parseCommandLine(arguments, language);
}

}  // namespace radview
