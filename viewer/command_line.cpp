#include "viewer/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace radview {

namespace {

// An entry here needs a row in kOptions to be reachable and a case in Parser::apply to have an
// effect; the switch there has no default.
enum class Option {
  ThetaCount,
  Horizontal,
  Vertical,
  Azimuth,
  Table,
  List,
  Output,
  Scale,
  Summary,
  Json,
  Cut,
  Gain,
  Window,
  Terminal,
};

struct OptionSpec {
  std::string_view longName;
  char shortName;  // 0: none
  bool takesValue;
  Option option;
};

// Long and short spellings are both looked up here by exact match, so an abbreviated long name is
// unknown. Help and version are absent because parse answers them before any lookup.
constexpr std::array kOptions{
    OptionSpec{"theta-count", 't', true, Option::ThetaCount},
    OptionSpec{"horizontal", 0, false, Option::Horizontal},
    OptionSpec{"vertical", 0, false, Option::Vertical},
    OptionSpec{"azimuth", 'a', true, Option::Azimuth},
    OptionSpec{"table", 'n', true, Option::Table},
    OptionSpec{"list", 'l', false, Option::List},
    OptionSpec{"output", 'o', true, Option::Output},
    OptionSpec{"scale", 's', true, Option::Scale},
    OptionSpec{"summary", 0, false, Option::Summary},
    OptionSpec{"json", 0, false, Option::Json},
    OptionSpec{"cut", 'c', true, Option::Cut},
    OptionSpec{"gain", 'g', true, Option::Gain},
    OptionSpec{"window", 0, false, Option::Window},
    OptionSpec{"terminal", 0, false, Option::Terminal},
};

// The text goes in as typed, control characters included; answerWithoutListing passes the finished
// message through printableText before showing it.
std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A whole decimal number and nothing else; none for anything else or one beyond an int.
std::optional<long long> wholeNumber(std::string_view text) {
  // std::from_chars refuses a leading plus, so it is dropped here to let "+5" read as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer has to reach the end of the text, otherwise "12x" would pass as 12. A number
  // too large for long long comes back as an error code and gives none as well.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Reads fractions and exponents, so "1e2" gives 100, with a point as decimal sign whatever the
// locale. std::from_chars also accepts "inf" and "nan"; the isfinite test turns these away, since
// the callers pass the result to fmod, which would make NaN of them.
std::optional<double> decimalNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Only the last path component is searched, so the dot in "plots.v2/out" does not count as an
// extension. A name whose only dot comes first, such as ".png", has none either. "out.PNG" gives
// Png.
std::optional<OutputFormat> formatOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter for bytes beyond ASCII.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return OutputFormat::Png;
  if (extension == "svg") return OutputFormat::Svg;
  if (extension == "gif") return OutputFormat::Gif;
  return std::nullopt;
}

// Good for one parse only: line_, listings_ and error_ gather state during the walk and are never
// reset.
class Parser {
 public:
  ParsedCommandLine parse(std::span<const std::string_view> arguments) {
    // This scan looks at whole arguments without knowing which are values, so "-o --help" asks for
    // help too. It stops at "--", after which "--help" is a listing's name.
    for (std::string_view argument : arguments) {
      if (argument == "--help" || argument == "-h") return Request::Help;
      if (argument == "--") break;
    }
    // A second pass rather than a second test in the first, so that help wins even when the
    // version is asked for earlier on the line.
    for (std::string_view argument : arguments) {
      if (argument == "--version" || argument == "-V") return Request::Version;
      if (argument == "--") break;
    }
    bool optionsEnded = false;
    // longOption and shortOptions get i by reference and advance it when they take the next
    // argument as a value, which keeps that value from being read again as an option or listing.
    for (std::size_t i = 0; i < arguments.size() && !error_; ++i) {
      const std::string_view argument = arguments[i];
      // A lone "-" counts as a listing name, and so does anything after "--", even with a leading
      // dash.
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
    // An option error comes before the listing count: the walk stopped early, so a listing further
    // on may not have been collected yet.
    if (error_) return *error_;
    if (listings_.empty()) return UsageError{"no LISTING given"};
    if (listings_.size() > 1) {
      return UsageError{"one LISTING at a time: " + quoted(listings_[1]) + " is one too many"};
    }
    line_.listing = listings_.front();
    if (line_.list && line_.output) return UsageError{"--list and --output do not go together"};
    // --list together with --output has already been refused, so at most one of the two is set
    // here and the message can name it.
    if (line_.summary && (line_.list || line_.output)) {
      return UsageError{std::string("--summary and ") + (line_.list ? "--list" : "--output") +
                        " do not go together"};
    }
    if (line_.json && !line_.summary) return UsageError{"--json goes with --summary"};
    // outputFormat has a default even without --output, so the format tests here and below also
    // ask whether an output was given.
    if (line_.cut && line_.output && line_.outputFormat == OutputFormat::Gif) {
      return UsageError{"a cut is written as .png or .svg, not as a .gif"};
    }
    if (line_.output && line_.outputFormat == OutputFormat::Gif &&
        line_.projection == Projection::Horizontal) {
      return UsageError{"a .gif turns the side view: it cannot be made with --horizontal"};
    }
    return line_;
  }

 private:
  void longOption(std::string_view text, std::span<const std::string_view> arguments,
                  std::size_t& i) {
    // Without an equals sign find gives npos, and substr(0, npos) is then the whole text, so the
    // name comes out right in both forms.
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const auto spec = std::find_if(kOptions.begin(), kOptions.end(),
                                   [&](const OptionSpec& s) { return s.longName == name; });
    if (spec == kOptions.end()) {
      fail("unknown option " + quoted("--" + std::string(name)));
      return;
    }
    const std::string display = "--" + std::string(spec->longName);
    if (!spec->takesValue) {
      if (equals != std::string_view::npos) {
        fail(display + " takes no value");
        return;
      }
      apply(*spec, display, {});
      return;
    }
    // A value attached with '=' is used even when empty: "--output=" hands apply an empty text and
    // does not reach for the next argument.
    if (equals != std::string_view::npos) {
      apply(*spec, display, text.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, which is what lets "--azimuth -30"
      // carry a negative number.
      apply(*spec, display, arguments[++i]);
    } else {
      fail(display + " needs a value");
    }
  }

  // A cluster of short options (-lt 37, -t37, -o x.png).
  void shortOptions(std::string_view text, std::span<const std::string_view> arguments,
                    std::size_t& i) {
    // For "-lt 37" the l is applied first, then t finds nothing behind it in the cluster and takes
    // "37" from the next argument. In "-t37" the rest of the cluster is the value.
    for (std::size_t k = 0; k < text.size() && !error_; ++k) {
      const char letter = text[k];
      const auto spec = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&](const OptionSpec& s) { return s.shortName == letter; });
      if (spec == kOptions.end()) {
        fail("unknown option " + quoted(std::string("-") + letter));
        return;
      }
      const std::string display = std::string("-") + letter;
      if (!spec->takesValue) {
        apply(*spec, display, {});
        continue;
      }
      if (k + 1 < text.size()) {
        apply(*spec, display, text.substr(k + 1));
      } else if (i + 1 < arguments.size()) {
        apply(*spec, display, arguments[++i]);
      } else {
        fail(display + " needs a value");
      }
      // An option with a value ends the cluster, since whatever followed its letter was that
      // value.
      return;
    }
  }

  // Stores one option in line_; name is the spelling used, long or short, for the messages. A
  // repeated option overwrites the earlier one, so the last wins. A refused value leaves line_
  // untouched.
  void apply(const OptionSpec& spec, const std::string& name, std::string_view value) {
    switch (spec.option) {
      case Option::ThetaCount: {
        const auto count = wholeNumber(value);
        if (!count) return fail(name + " needs a whole number, not " + quoted(value));
        // The range is checked while the number is still a long long, so the cast to int below
        // cannot change it.
        if (*count < 1 || *count > std::numeric_limits<int>::max()) {
          return fail(name + " needs a count of at least 1, not " + quoted(value));
        }
        line_.thetaCount = static_cast<int>(*count);
        return;
      }
      case Option::Horizontal:
        line_.projection = Projection::Horizontal;
        line_.projectionGiven = true;
        return;
      case Option::Vertical:
        line_.projection = Projection::Vertical;
        line_.projectionGiven = true;
        return;
      case Option::Azimuth: {
        const auto degrees = decimalNumber(value);
        if (!degrees) return fail(name + " needs a number of degrees, not " + quoted(value));
        // fmod keeps the sign of its first operand, so negative angles need one more turn: 725
        // gives 5, and -90 stays -90 until 360 is added, giving 270.
        double turned = std::fmod(*degrees, 360.0);
        if (turned < 0) turned += 360.0;
        line_.azimuth = static_cast<float>(turned);
        // A tiny negative angle such as -1e-9 becomes just under 360 as a double but rounds to 360
        // as a float; it is put back to 0 to keep the range half open.
        if (line_.azimuth >= 360.0f) line_.azimuth = 0.0f;
        return;
      }
      case Option::Table: {
        const auto number = wholeNumber(value);
        if (!number) return fail(name + " needs a whole number, not " + quoted(value));
        // Out of range is the listing's business: it knows how many tables it has.
        line_.table = static_cast<int>(std::clamp<long long>(
            *number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return;
      }
      case Option::List:
        line_.list = true;
        return;
      case Option::Output: {
        const auto format = formatOf(value);
        if (!format) {
          return fail(name + " writes .png, .svg or .gif files, not " + quoted(value));
        }
        line_.output = std::string(value);
        line_.outputFormat = *format;
        return;
      }
      case Option::Summary:
        line_.summary = true;
        return;
      case Option::Json:
        line_.json = true;
        return;
      case Option::Cut: {
        const std::size_t equals = value.find('=');
        const std::string_view kind = value.substr(0, equals);
        // Filled in locally and stored only once the angle has been read. Without '=' the angle
        // stays unset, while "azimuth=" with nothing behind it is an error.
        CutRequest cut;
        if (kind == "azimuth") {
          cut.kind = CutRequest::Kind::Azimuth;
        } else if (kind == "elevation") {
          cut.kind = CutRequest::Kind::Elevation;
        } else {
          return fail(name + " takes azimuth[=THETA] or elevation[=PHI], not " + quoted(value));
        }
        if (equals != std::string_view::npos) {
          const auto degrees = decimalNumber(value.substr(equals + 1));
          if (!degrees) {
            return fail(name + " needs a number of degrees after '=', not " + quoted(value));
          }
          // Round the circle, keeping the sign: a row of -theta is the far side's.
          cut.angle = static_cast<float>(std::fmod(*degrees, 360.0));
        }
        line_.cut = cut;
        return;
      }
      case Option::Gain:
        if (value == "total") {
          line_.gain = GainChoice::Total;
        } else if (value == "vertical") {
          line_.gain = GainChoice::Vertical;
        } else if (value == "horizontal") {
          line_.gain = GainChoice::Horizontal;
        } else {
          return fail(name + " takes total, vertical or horizontal, not " + quoted(value));
        }
        return;
      case Option::Window:
        line_.display = DisplayChoice::Window;
        return;
      case Option::Terminal:
        line_.display = DisplayChoice::Terminal;
        return;
      case Option::Scale: {
        const auto scale = wholeNumber(value);
        if (!scale) return fail(name + " needs a whole number, not " + quoted(value));
        if (*scale < 1 || *scale > kLargestScale) {
          return fail(name + " takes 1 to " + std::to_string(kLargestScale) + ", not " +
                      quoted(value));
        }
        line_.scale = static_cast<int>(*scale);
        return;
      }
    }
  }

  void fail(std::string message) {
    // Keeps the first error, so a later call cannot replace the message.
    if (!error_) error_ = UsageError{std::move(message)};
  }

  CommandLine line_;
  // Holds each listing name found, so that parse can quote the second one when there are too many.
  std::vector<std::string> listings_;
  std::optional<UsageError> error_;
};

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  return Parser().parse(arguments);
}

// Written out by hand, not generated from kOptions: a new option, a changed default or another
// kLargestScale has to be carried over here. The raw string starts right after the parenthesis, so
// no blank line is printed first.
std::string usageText() {
  return R"(Usage: radview                      the dialogue: three questions, then the picture
       radview [OPTIONS] LISTING    straight to the picture of the NEC2 listing LISTING

Draws the radiation pattern table of a NEC2 output listing as a wireframe, seen from the
side (turned with the left and right arrow keys) or from above.

Options:
  -t, --theta-count N  theta values per phi group; default: counted in the table
      --horizontal     the view from above
      --vertical       the view from the side (the default)
  -a, --azimuth DEG    the side view's starting azimuth, default 0
  -n, --table N        the Nth pattern table of the listing (1 = the first, the default)
  -l, --list           print the listing's pattern tables and exit
  -o, --output FILE    write the picture to FILE and exit, without any display:
                       .png the exact picture, .svg the same drawing as vectors,
                       .gif the side view turning a full circle (72 frames, 5 degrees apart)
  -s, --scale K        whole-number enlargement of .png and .gif output (1 to 8, default 1)
      --summary        print each table's figures of merit (peak and its direction,
                       front-to-back ratio, -3 dB beamwidths) and exit
      --json           with --summary: one JSON object per table and line
  -c, --cut azimuth[=THETA]
  -c, --cut elevation[=PHI]
                       a polar cut instead of the spherical view: the azimuth pattern at one
                       theta, or the elevation pattern in the plane PHI / PHI + 180;
                       default the peak's theta or phi
  -g, --gain total|vertical|horizontal
                       the gain column drawn and measured: the total (the default) or the
                       listing's first or second gain column (VERT./HOR. or MAJOR/MINOR)
      --window         show the picture in a window (the default when one can be opened)
      --terminal       show the picture in the terminal itself (kitty graphics or sixel)
  -h, --help           print this help and exit
  -V, --version        print the version and exit

In the window (and in the terminal picture): Left/Right turn the side view 5 degrees (in a
cut: step its angle by one grid step), Up/Down tilt the viewpoint 5 degrees, Home goes back to
azimuth 0 on the horizon, a drag with the left button turns and tilts it, the wheel sets the
arrows' step (1, 5 or 15 degrees); m shows the parallels as a mesh, d the depth cue, s saves
the picture as NAME-AZ-THETA.png; Page Up/Page Down show the previous or next table; Ctrl-C
ends as SIGINT does, Ctrl-Z stops until the shell's fg; any other key ends.

Environment: RADVIEW_GRAPHICS=window|terminal|kitty|sixel chooses where the picture goes when
neither --window nor --terminal is given (kitty or sixel: that protocol, without asking).

Exit status: 0 done, 1 a failure (file, table, output, listing), 2 a usage error; 128 + n
after the signal n (130 for Ctrl-C).
)";
}

}  // namespace radview
