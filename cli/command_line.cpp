#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace radview {

namespace {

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
  Help,
  Version,
};

struct OptionSpec {
  std::string_view longName;
  char shortName;  // 0: none
  bool takesValue;
  Option option;
};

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
    OptionSpec{"help", 'h', false, Option::Help},
    OptionSpec{"version", 'V', false, Option::Version},
};

constexpr long long kLargestInt = std::numeric_limits<int>::max();

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// How a value meant as a number reads.
enum class Reading { Number, NotANumber, OutOfRange };

// A whole decimal number, optionally signed, and nothing else; OutOfRange for one beyond a
// long long.
Reading readWhole(std::string_view text, long long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return Reading::NotANumber;
  if (error == std::errc::result_out_of_range) return Reading::OutOfRange;
  return error == std::errc{} ? Reading::Number : Reading::NotANumber;
}

// A finite decimal number and nothing else; OutOfRange for one beyond a double, while one too
// small for it is the nearest double (0).
Reading readDecimal(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return Reading::NotANumber;
  if (error == std::errc::result_out_of_range) {
    // from_chars does not tell overflow from underflow; strtod, on the same text, does.
    value = std::strtod(std::string(text).c_str(), nullptr);
    return std::isfinite(value) ? Reading::Number : Reading::OutOfRange;
  }
  if (error != std::errc{} || !std::isfinite(value)) return Reading::NotANumber;
  return Reading::Number;
}

std::optional<OutputFormat> formatOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return OutputFormat::Png;
  if (extension == "svg") return OutputFormat::Svg;
  if (extension == "gif") return OutputFormat::Gif;
  return std::nullopt;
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
    if (line_.json && !line_.summary) return UsageError{"--json goes with --summary"};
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
  // The option a long name stands for: the one of that name, else the only one whose name
  // starts with it. Nothing, with the usage error said, for none or several.
  const OptionSpec* findLong(std::string_view name, std::string_view argument) {
    std::vector<const OptionSpec*> candidates;
    for (const OptionSpec& spec : kOptions) {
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
    const std::string display = "--" + std::string(spec->longName);
    if (!spec->takesValue) {
      if (equals != std::string_view::npos) {
        fail(display + " takes no value");
        return;
      }
      apply(*spec, display, {});
      return;
    }
    if (equals != std::string_view::npos) {
      apply(*spec, display, text.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      apply(*spec, display, arguments[++i]);
    } else {
      fail(display + " needs a value");
    }
  }

  // A cluster of short options (-lt 37, -t37, -o x.png).
  void shortOptions(std::string_view text, std::span<const std::string_view> arguments,
                    std::size_t& i) {
    for (std::size_t k = 0; k < text.size() && !error_ && !request_; ++k) {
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
      return;
    }
  }

  // A whole number within an int's range: none, with the usage error said, for anything else.
  std::optional<int> intValue(const std::string& name, std::string_view value) {
    long long number = 0;
    const Reading reading = readWhole(value, number);
    if (reading == Reading::NotANumber) {
      fail(name + " needs a whole number, not " + quoted(value));
      return std::nullopt;
    }
    if (reading == Reading::OutOfRange || number < -kLargestInt - 1 || number > kLargestInt) {
      failOutOfRange(name, value);
      return std::nullopt;
    }
    return static_cast<int>(number);
  }

  // For a count or a table number beyond an int.
  void failOutOfRange(const std::string& name, std::string_view value) {
    fail(name + " " + quoted(value) + " is out of range (1 to " + std::to_string(kLargestInt) +
         ")");
  }

  // A number of degrees: none, with the usage error said, for anything else.
  std::optional<double> degreesValue(const std::string& name, std::string_view value,
                                     std::string_view shown, const std::string& needs) {
    double degrees = 0;
    switch (readDecimal(value, degrees)) {
      case Reading::Number:
        return degrees;
      case Reading::NotANumber:
        fail(name + " needs " + needs + ", not " + quoted(shown));
        return std::nullopt;
      case Reading::OutOfRange:
        fail(name + " " + quoted(shown) + " is out of range");
        return std::nullopt;
    }
    return std::nullopt;
  }

  void apply(const OptionSpec& spec, const std::string& name, std::string_view value) {
    switch (spec.option) {
      case Option::ThetaCount: {
        long long count = 0;
        const Reading reading = readWhole(value, count);
        if (reading == Reading::NotANumber) {
          return fail(name + " needs a whole number, not " + quoted(value));
        }
        // However far below 1 it is no count; above an int's largest it is out of range.
        const bool negative = value.starts_with('-');
        if ((reading == Reading::Number && count < 1) ||
            (reading == Reading::OutOfRange && negative)) {
          return fail(name + " needs a count of at least 1, not " + quoted(value));
        }
        if (reading == Reading::OutOfRange || count > kLargestInt) {
          return failOutOfRange(name, value);
        }
        line_.thetaCount = static_cast<int>(count);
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
        const auto degrees = degreesValue(name, value, value, "a number of degrees");
        if (!degrees) return;
        double turned = std::fmod(*degrees, 360.0);
        if (turned < 0) turned += 360.0;
        line_.azimuth = static_cast<float>(turned);
        if (line_.azimuth >= 360.0f) line_.azimuth = 0.0f;
        return;
      }
      case Option::Table: {
        // 0 and below are the listing's to refuse: it says how many tables it has.
        if (const auto number = intValue(name, value)) line_.table = *number;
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
        CutRequest cut;
        if (kind == "azimuth") {
          cut.kind = CutRequest::Kind::Azimuth;
        } else if (kind == "elevation") {
          cut.kind = CutRequest::Kind::Elevation;
        } else {
          return fail(name + " takes azimuth[=THETA] or elevation[=PHI], not " + quoted(value));
        }
        if (equals != std::string_view::npos) {
          const auto degrees =
              degreesValue(name, value.substr(equals + 1), value, "a number of degrees after '='");
          if (!degrees) return;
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
        long long scale = 0;
        const Reading reading = readWhole(value, scale);
        if (reading == Reading::NotANumber) {
          return fail(name + " needs a whole number, not " + quoted(value));
        }
        if (reading == Reading::OutOfRange || scale < 1 || scale > kLargestScale) {
          return fail(name + " takes 1 to " + std::to_string(kLargestScale) + ", not " +
                      quoted(value));
        }
        line_.scale = static_cast<int>(scale);
        return;
      }
      case Option::Help:
        request_ = Request::Help;
        return;
      case Option::Version:
        request_ = Request::Version;
        return;
    }
  }

  void fail(std::string message) {
    if (!error_) error_ = UsageError{std::move(message)};
  }

  CommandLine line_;
  std::vector<std::string> listings_;
  std::optional<UsageError> error_;
  std::optional<Request> request_;
};

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  return Parser().parse(arguments);
}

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
  -n, --table N        the Nth pattern table of the listing, 1 the first; by default the
                       first, and for --list and --summary every table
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
the picture as a new file NAME-AZ-THETA.png (NAME-tT-AZ-THETA.png for table T of several;
-1, -2, ... added when the name is taken); Page Up/Page Down show the previous or next table;
Ctrl-C ends as SIGINT does, Ctrl-Z stops until the shell's fg; any other key ends.

Environment: RADVIEW_GRAPHICS=window|terminal|kitty|sixel chooses where the picture goes when
neither --window nor --terminal is given (kitty or sixel: that protocol, without asking).

Long options may be shortened to any prefix that names only one of them (--summ). An option's
value is the next argument, whatever it looks like.

Exit status: 0 done, 1 a failure (file, table, output, listing), 2 a usage error; 128 + n
after the signal n (130 for Ctrl-C).
)";
}

}  // namespace radview
