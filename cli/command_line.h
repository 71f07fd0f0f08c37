// The arguments of `radview [OPTIONS] LISTING`: what the command line asks for, or why it
// cannot be taken. Parsing is pure; the caller prints the usage, the version or the error.
//
// The options are read from left to right as getopt_long reads them: a value-taking option
// takes the next argument whatever it looks like ("-o --help" writes to a file named --help),
// a long option may be shortened to any prefix that names only one option, and "--" ends the
// options. The first usage error, --help or --version met decides; the checks of the whole
// line (one LISTING, options that do not go together) come after the last option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "viewer/projection.h"

namespace radview {

// What --output writes, told by the file's extension.
enum class OutputFormat { Png, Svg, Gif };

// --window or --terminal: where the picture is shown; automatic tries the window first.
enum class DisplayChoice { Automatic, Window, Terminal };

// --gain: which of the listing's gain columns the pictures and figures use.
enum class GainChoice { Total, Vertical, Horizontal };

// --cut azimuth[=THETA] or --cut elevation[=PHI]: a polar cut instead of the spherical view;
// without an angle, the peak's theta or phi.
struct CutRequest {
  enum class Kind { Azimuth, Elevation } kind = Kind::Azimuth;
  std::optional<float> angle;
  friend bool operator==(const CutRequest&, const CutRequest&) = default;
};

struct CommandLine {
  std::string listing;            // a path, opened as given
  std::optional<int> thetaCount;  // none: counted in the table
  Projection projection = Projection::Vertical;
  bool projectionGiven = false;  // --horizontal or --vertical was given
  float azimuth = 0;             // degrees, already brought into 0 … 360
  // 1-based, range checked against the listing; none: every table for --list and --summary,
  // the first for a picture.
  std::optional<int> table;
  bool list = false;                  // print the tables and exit
  std::optional<std::string> output;  // write the picture there and exit
  OutputFormat outputFormat = OutputFormat::Png;
  int scale = 1;         // of .png and .gif output
  bool summary = false;  // print each table's figures and exit
  bool json = false;     // the summary as JSON lines
  std::optional<CutRequest> cut;
  GainChoice gain = GainChoice::Total;
  DisplayChoice display = DisplayChoice::Automatic;
};

// --help or --version, whichever came first.
enum class Request { Help, Version };

// A usage error: exit status 2, the message on standard error.
struct UsageError {
  std::string message;
};

using ParsedCommandLine = std::variant<CommandLine, Request, UsageError>;

// The arguments after the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The text --help prints.
std::string usageText();

inline constexpr int kLargestScale = 8;

}  // namespace radview
