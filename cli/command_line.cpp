#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "cli/options.h"

namespace radview {

namespace {

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

class Parser {
 public:
  ParsedCommandLine parse(std::span<const std::string_view> arguments) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size() && !error_ && !request_; ++i) {
      const std::string_view argument = arguments[i];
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
    if (error_) return *error_;
    if (request_) return *request_;
    if (listings_.empty()) return UsageError{"no LISTING given"};
    if (listings_.size() > 1) {
      return UsageError{"one LISTING at a time: " + quoted(listings_[1]) + " is one too many"};
    }
    line_.listing = listings_.front();
    if (line_.list && line_.output) return UsageError{"--list and --output do not go together"};
    if (line_.summary && (line_.list || line_.output)) {
      return UsageError{std::string("--summary and ") + (line_.list ? "--list" : "--output") +
                        " do not go together"};
    }
    if (line_.chart && (line_.list || line_.summary || line_.cut)) {
      return UsageError{std::string("--chart and ") +
                        (line_.list      ? "--list"
                         : line_.summary ? "--summary"
                                         : "--cut") +
                        " do not go together"};
    }
    if (line_.csv && (line_.output || line_.json)) {
      return UsageError{std::string("--csv and ") + (line_.output ? "--output" : "--json") +
                        " do not go together"};
    }
    if (line_.csv && !line_.list && !line_.summary && !line_.chart && !line_.cut) {
      return UsageError{"--csv needs --list, --summary, --chart or --cut"};
    }
    if (std::optional<UsageError> error = optionThatDoesNotApply()) return *error;
    return line_;
  }

 private:
  // Returns the usage error for the first option, in the table's order, that the line's verb or
  // view does not use, since it would do nothing.
  std::optional<UsageError> optionThatDoesNotApply() const {
    const Verb verb = verbOf(line_);
    // The chart's and the cut's data have the view of their picture.
    const bool picture = verb != Verb::List && verb != Verb::Summary;
    const PictureView view = viewOf(line_);
    for (const OptionSpec& spec : optionTable()) {
      if (given_[static_cast<std::size_t>(spec.setting)] != &spec) continue;
      const std::string name = "--" + std::string(spec.longName);
      if (!spec.verbs.has(verb)) return UsageError{name + " does not go with " + nameOf(verb)};
      if (picture && !spec.views.has(view)) {
        return UsageError{name + " does not go with " + nameOf(view)};
      }
    }
    return std::nullopt;
  }

  // Returns the option a long name stands for: the one of that name, else the only one whose
  // name starts with it. Records the usage error and returns null for none or several.
  const OptionSpec* findLong(std::string_view name, std::string_view argument) {
    std::vector<const OptionSpec*> candidates;
    for (const OptionSpec& spec : optionTable()) {
      if (spec.longName == name) return &spec;
      if (!name.empty() && spec.longName.starts_with(name)) candidates.push_back(&spec);
    }
    if (candidates.size() == 1) return candidates.front();
    if (candidates.empty()) {
      fail("unknown option " +
           quoted(name.empty() ? std::string(argument) : "--" + std::string(name)));
      return nullptr;
    }
    std::string names;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      if (k > 0) names += k + 1 == candidates.size() ? " or " : ", ";
      names += "--" + std::string(candidates[k]->longName);
    }
    fail("ambiguous option " + quoted("--" + std::string(name)) + ": " + names);
    return nullptr;
  }

  void longOption(std::string_view text, std::span<const std::string_view> arguments,
                  std::size_t& i) {
    const std::size_t equals = text.find('=');
    const OptionSpec* spec = findLong(text.substr(0, equals), arguments[i]);
    if (spec == nullptr) return;
    const std::string name = "--" + std::string(spec->longName);
    if (spec->optionalValue) {
      apply(*spec, name,
            equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1));
      return;
    }
    if (!spec->takesValue()) {
      if (equals != std::string_view::npos) {
        fail(name + " takes no value");
        return;
      }
      apply(*spec, name, {});
      return;
    }
    if (equals != std::string_view::npos) {
      apply(*spec, name, text.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      apply(*spec, name, arguments[++i]);
    } else {
      fail(name + " needs a value");
    }
  }

  // Reads a cluster of short options (-lt 37, -t37, -o x.png).
  void shortOptions(std::string_view text, std::span<const std::string_view> arguments,
                    std::size_t& i) {
    const std::span<const OptionSpec> options = optionTable();
    for (std::size_t k = 0; k < text.size() && !error_ && !request_; ++k) {
      const char letter = text[k];
      const auto spec = std::find_if(options.begin(), options.end(),
                                     [&](const OptionSpec& s) { return s.shortName == letter; });
      if (spec == options.end()) {
        fail("unknown option " + quoted(std::string("-") + letter));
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
        fail(name + " needs a value");
      }
      return;
    }
  }

  void apply(const OptionSpec& spec, const std::string& name, std::string_view value) {
    const OptionOutcome outcome = spec.apply(line_, name, value);
    if (const auto* error = std::get_if<UsageError>(&outcome)) return fail(error->message);
    if (const auto* request = std::get_if<Request>(&outcome)) request_ = *request;
    given_[static_cast<std::size_t>(spec.setting)] = &spec;
  }

  void fail(std::string message) {
    if (!error_) error_ = UsageError{std::move(message)};
  }

  CommandLine line_;
  std::vector<std::string> listings_;
  std::optional<UsageError> error_;
  std::optional<Request> request_;
  // For each setting, the option that set it last.
  std::array<const OptionSpec*, static_cast<std::size_t>(Setting::Request) + 1> given_{};
};

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  return Parser().parse(arguments);
}

}  // namespace radview
