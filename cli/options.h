// The command line's options, one row each: the names, the value, the help text, the verbs and
// views the option applies to, and what it sets. The parser, the usage text (--help), the bash
// completion and the test of the manual all read this table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/command_line.h"
#include "cli/enum_set.h"
#include "cli/picture_view.h"

namespace radview {

// What a run does with the listing: list its tables, print their figures, write a picture file
// of one type, show the pictures on screen, or print what a picture shows (the chart's points,
// a cut's) as comma-separated values.
enum class Verb { List, Summary, Png, Svg, Gif, Show, Csv };
using Verbs = EnumSet<Verb>;

inline constexpr Verbs kEveryVerb{Verb::List, Verb::Summary, Verb::Png, Verb::Svg,
                                  Verb::Gif,  Verb::Show,    Verb::Csv};

// The part of the command line an option sets. Of two options that set the same part, the later
// one replaces what the earlier one set (--horizontal --vertical is the side view).
enum class Setting {
  ThetaCount,
  Projection,
  Azimuth,
  Tilt,
  Mesh,
  Depth,
  Every,
  Table,
  List,
  Output,
  Scale,
  Summary,
  Json,
  Cut,
  Gain,
  RelativeTo,
  Display,
  Language,
  Csv,
  Sources,
  Z0,
  Chart,
  Structure,
  StructureSize,
  Currents,
  StructureOnly,
  Rings,
  Reference,
  Range,
  Compare,
  Request,
};

// The result of applying an option: nothing further, a request for --help or --version, or a
// usage error.
using OptionOutcome = std::variant<std::monostate, Request, UsageError>;

struct OptionSpec {
  std::string_view longName{};
  char shortName = 0;  // 0: none
  // How the usage names the value (N, FILE); or, for a value that is one of a few words, the
  // words as the usage writes them (azimuth[=THETA]); neither for an option without a value.
  std::string_view valueName{};
  std::span<const std::string_view> words{};
  // The value may be left out, and is then given only after '=' (--chart=gain,swr).
  bool optionalValue = false;
  Translated help{};
  Setting setting = Setting::Request;
  Verbs verbs = kEveryVerb;
  // For the verbs that make pictures: the views it applies to.
  PictureViews views = kEveryView;
  // Sets what the option asks for in `line`; `name` is the option as it was typed.
  OptionOutcome (*apply)(CommandLine& line, std::string_view name,
                         std::string_view value) = nullptr;

  bool takesValue() const { return !valueName.empty() || !words.empty(); }
  // The value's words without their optional parts: "azimuth" of "azimuth[=THETA]".
  static std::string_view bareWord(std::string_view word) { return word.substr(0, word.find('[')); }
};

// Every option, in the order --help lists them.
std::span<const OptionSpec> optionTable();

// The picture files that --output writes, chosen by the extension.
struct OutputType {
  std::string_view extension;  // lower case, without the dot
  OutputFormat format;
  Verb verb;
};
std::span<const OutputType> outputTypes();

// Return the verb a parsed command line asks for, and the view of its pictures (or of the picture
// whose data --csv prints).
Verb verbOf(const CommandLine& line);
PictureView viewOf(const CommandLine& line);

// Return how a usage error names a verb ("--list", "--output .svg") or the option that chose a
// view ("--horizontal").
std::string nameOf(Verb verb, Language language);
std::string nameOf(PictureView view);

}  // namespace radview
