// The arguments of `radview [OPTIONS] LISTING`, parsed into what the command line asks for or
// the usage error that refuses it. Parsing has no side effects; the caller prints the usage,
// the version or the error.
//
// Options are read from left to right as getopt_long reads them: an option that takes a value
// takes the next argument whatever it looks like ("-o --help" writes to a file named --help),
// a long option may be shortened to any prefix that names only one option, and "--" ends the
// options. The first usage error, --help or --version wins; the checks of the whole line (one
// LISTING, options that conflict or do nothing for what is asked) follow the last option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/messages.h"
#include "viewer/feed_match.h"
#include "viewer/projection.h"
#include "viewer/ring_scale.h"
#include "viewer/sweep_chart.h"

namespace radview {

// What --output writes, chosen by the file's extension.
enum class OutputFormat { Png, Svg, Gif };

// --window or --terminal: where the picture is shown. Automatic tries the window first.
enum class DisplayChoice { Automatic, Window, Terminal };

// --gain: which of the listing's gain columns the pictures and figures use.
enum class GainChoice { Total, Vertical, Horizontal };

// --cut azimuth[=THETA] or --cut elevation[=PHI]: a polar cut instead of the spherical view,
// at the peak's theta or phi when no angle is given.
struct CutRequest {
  enum class Kind { Azimuth, Elevation } kind = Kind::Azimuth;
  std::optional<float> angle;
  friend bool operator==(const CutRequest&, const CutRequest&) = default;
};

inline constexpr float kDefaultStructureSize = 1.0f / 3;
inline constexpr double kSmallestStructureSize = 0.05;

// --table LIST: several tables of each listing, "1,3", "2-5" or "all".
struct TableList {
  bool all = false;
  std::vector<std::pair<int, int>> spans;  // first and last, 1-based, first <= last
  bool selects(int number) const;
  friend bool operator==(const TableList&, const TableList&) = default;
};

struct CommandLine {
  std::string listing;            // a path, opened as typed
  std::optional<int> thetaCount;  // none: counted in each table
  Projection projection = Projection::Vertical;
  bool projectionGiven = false;  // --horizontal or --vertical was given
  float azimuth = 0;             // degrees, within 0 to 360
  float tilt = 90;               // the side view's theta, 0 (from above) to 180 (from below)
  bool mesh = false;             // the side view's parallels
  bool depth = false;            // the side view's depth cue
  std::optional<int> every;      // one curve in N; none: the grid's steps decide
  // 1-based, checked against the listing later; none means every table for --list and
  // --summary, and the first for a picture.
  std::optional<int> table;
  bool list = false;                  // print the tables and exit
  std::optional<std::string> output;  // write the picture there and exit
  OutputFormat outputFormat = OutputFormat::Png;
  int scale = 1;         // of .png and .gif output
  bool summary = false;  // print each table's figures and exit
  bool json = false;     // the summary as JSON lines
  std::optional<CutRequest> cut;
  GainChoice gain = GainChoice::Total;
  bool ownPeak = false;  // --relative-to column: the rings relative to the column's own peak
  DisplayChoice display = DisplayChoice::Automatic;
  // Of the captions, the status line and the messages: the environment's, or --lang.
  Language language = Language::English;
  // --csv: --list, --summary, the chart's data or a cut as comma-separated values.
  bool csv = false;
  bool sources = false;    // --sources: every source in the summary, not only the first
  double z0 = kDefaultZ0;  // --z0: the reference impedance of the SWR, ohms
  std::optional<ChartSeriesSet> chart;  // --chart: the sweep chart of these series
  // --structure (w in the window): the antenna inside the spherical views, its farthest point
  // at --structure-size of the outer circle (which draws it too); --currents: in the colours of its
  // currents (and drawn); --structure-only: the antenna alone, in four views.
  bool structure = false;
  float structureSize = kDefaultStructureSize;
  bool currents = false;
  bool structureOnly = false;

  // Comparison. Every LISTING in command-line order; `listing` is the first.
  std::vector<std::string> listings;
  std::optional<TableList> tableList;  // --table naming a list rather than one table
  std::vector<GainChoice> gains;       // --gain naming more than one column, in order
  bool coCross = false;                // --gain co,cross
  RingKind rings = RingKind::Sqrt;     // --rings
  std::optional<float> reference;      // --ref: dBi at the outer ring instead of the peak
  std::optional<float> range;          // --range: dB from the reference to the centre
  bool compare = false;                // --compare: the summary's differences from the first

  // Several patterns on one picture, or the figures of several listings or tables.
  bool comparing() const { return listings.size() > 1 || tableList || !gains.empty() || coCross; }
  // The picture is drawn on the ring scale and reference of the comparisons.
  bool onRingScale() const {
    return comparing() || rings != RingKind::Sqrt || reference.has_value();
  }
};

// --help or --version, whichever came first.
enum class Request { Help, Version };

// A usage error: exit status 2, the message on standard error.
struct UsageError {
  std::string message;
};

using ParsedCommandLine = std::variant<CommandLine, Request, UsageError>;

// Parses the arguments after the program's name. `language` comes in as the environment's and
// goes out as the one the result is in: the last --lang read before the parse ended, for the
// help, the usage error and the command line alike.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments, Language& language);
// The same with messages in English, unless --lang says otherwise.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// Returns the text --help prints, made from the option and view action tables.
std::string usageText(Language language = Language::English);

inline constexpr int kLargestScale = 8;
// Listings on one command line, and patterns on one picture.
inline constexpr std::size_t kMostListings = 8;
inline constexpr int kMostEvery = 999;

}  // namespace radview
