// The command line: every option, its forms, and the usage errors with their messages.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace radview {
namespace {

// Feeds argument lists to parseCommandLine and checks what comes back, without opening a listing.
// A parse gives a CommandLine, a Request or a UsageError: parsed insists on the first and fails
// the test otherwise, while outcome turns whichever it is into a line of text that a table row can
// hold. Four of the tests are tables walked by a loop, so a new rule usually means a new row. The
// first test checks the defaults, and the last one reads the help text instead of a parse.
ParsedCommandLine parse(std::vector<std::string_view> arguments) {
  return parseCommandLine(arguments);
}

// ADD_FAILURE marks the test as failed but does not leave the function, and the ASSERT macros
// cannot be used where a value is returned. So a refused line hands back a default CommandLine,
// and the caller's checks still run, against the defaults.
CommandLine parsed(std::vector<std::string_view> arguments) {
  const ParsedCommandLine result = parse(arguments);
  if (const auto* error = std::get_if<UsageError>(&result)) {
    ADD_FAILURE() << "usage error: " << error->message;
    return {};
  }
  if (std::holds_alternative<Request>(result)) {
    ADD_FAILURE() << "a request, not a command line";
    return {};
  }
  return std::get<CommandLine>(result);
}

// The theta count, the table and the output file test false when they are not given, while the
// projection, the azimuth and the scale have working defaults. The last test of a plain line
// further down covers the options added to these.
TEST(CommandLine, TheListingAloneTakesTheDefaults) {
  const CommandLine line = parsed({"yagi.out"});
  EXPECT_EQ(line.listing, "yagi.out");
  EXPECT_FALSE(line.thetaCount);
  EXPECT_EQ(line.projection, Projection::Vertical);
  EXPECT_EQ(line.azimuth, 0.0f);
  EXPECT_FALSE(line.table);
  EXPECT_FALSE(line.list);
  EXPECT_FALSE(line.output);
  EXPECT_EQ(line.scale, 1);
}

// The x in the rows is the listing's name; without one the line would be a usage error and parsed
// would fail the row before its check meant anything.
TEST(CommandLine, EachOptionInItsForms) {
  struct Row {
    std::vector<std::string_view> arguments;
    // A plain function pointer, so a check can only be a lambda that captures nothing; the values
    // it expects are written inside it.
    void (*check)(const CommandLine&);
  };
  // A value may be the next argument (-t 181), follow an equals sign (--theta-count=19) or be
  // joined to a short option (-t7). Where two options set the same field, the later one wins, as
  // --vertical after --horizontal shows. The azimuth is brought into the range from 0 up to but
  // not including 360: -10 becomes 350, 725 becomes 725 - 720 = 5, and 360 becomes 0. Options may
  // also follow the listing.
  const Row rows[] = {
      {{"--theta-count", "37", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 37); }},
      {{"--theta-count=19", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 19); }},
      {{"-t", "181", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 181); }},
      {{"-t7", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 7); }},
      {{"-t", "40000", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 40000); }},
      {{"--horizontal", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.projection, Projection::Horizontal); }},
      {{"--horizontal", "--vertical", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.projection, Projection::Vertical); }},
      {{"x", "--horizontal"},
       [](const CommandLine& l) { EXPECT_EQ(l.projection, Projection::Horizontal); }},
      {{"--azimuth", "45", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 45.0f); }},
      {{"--azimuth=-10", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 350.0f); }},
      {{"-a", "-10", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 350.0f); }},
      {{"-a", "725", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 5.0f); }},
      {{"-a", "360", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 0.0f); }},
      {{"-a", "12.5", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 12.5f); }},
      {{"--table", "3", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.table, 3); }},
      {{"-n2", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.table, 2); }},
      // Out of range is told by the listing, which knows how many tables it has.
      {{"--table", "0", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.table, 0); }},
      {{"--table=-4", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.table, -4); }},
      {{"--list", "x"}, [](const CommandLine& l) { EXPECT_TRUE(l.list); }},
      {{"-l", "x"}, [](const CommandLine& l) { EXPECT_TRUE(l.list); }},
      {{"--output", "a.png", "x"},
       [](const CommandLine& l) {
         // The format comes from the file's extension; no option sets it.
         EXPECT_EQ(l.output, "a.png");
         EXPECT_EQ(l.outputFormat, OutputFormat::Png);
       }},
      {{"-o", "dir/b.SVG", "x"},
       [](const CommandLine& l) {
         // The extension is matched without regard to case, but the name is kept as typed, since
         // it is the file to be written.
         EXPECT_EQ(l.output, "dir/b.SVG");
         EXPECT_EQ(l.outputFormat, OutputFormat::Svg);
       }},
      {{"--output=turn.gif", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.outputFormat, OutputFormat::Gif); }},
      {{"--scale", "3", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.scale, 3); }},
      {{"-s8", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.scale, 8); }},
      // Short options that take no value may share one dash with one that does.
      {{"-lt", "37", "x"},
       [](const CommandLine& l) {
         // Read as -l and then -t. Nothing is left in the argument after the t, so its value is
         // the next argument, 37. Had something followed, that would have been the value, as in
         // -t7, so an option with a value has to come last in its group.
         EXPECT_TRUE(l.list);
         EXPECT_EQ(l.thetaCount, 37);
       }},
      // After "--" everything is the listing, also a name that starts with a dash.
      {{"--", "-odd.out"}, [](const CommandLine& l) { EXPECT_EQ(l.listing, "-odd.out"); }},
      {{"-"}, [](const CommandLine& l) { EXPECT_EQ(l.listing, "-"); }},
      {{"--summary", "x"}, [](const CommandLine& l) { EXPECT_TRUE(l.summary); }},
      // A long option may be shortened to a prefix that names it alone.
      {{"--summ", "x"}, [](const CommandLine& l) { EXPECT_TRUE(l.summary); }},
      {{"--theta", "37", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 37); }},
      {{"--th=19", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 19); }},
      {{"--out", "a.svg", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.output, "a.svg"); }},
      {{"--hor", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.projection, Projection::Horizontal); }},
      {{"--w", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.display, DisplayChoice::Window); }},
      {{"--table", "2147483647", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.table, 2147483647); }},
      {{"-t", "2147483647", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.thetaCount, 2147483647); }},
      // Too small for a double is the nearest one, 0.
      {{"-a", "1e-400", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.azimuth, 0.0f); }},
      {{"--summary", "--json", "x"},
       [](const CommandLine& l) {
         // Two separate flags: --json does not bring --summary with it, and --json without a verb
         // is refused in a later test.
         EXPECT_TRUE(l.summary);
         EXPECT_TRUE(l.json);
       }},
      {{"--cut", "azimuth", "x"},
       [](const CommandLine& l) {
         // An angle that is not given stays empty instead of becoming 0, so that a cut left to its
         // default can be told from one asked for at a given angle.
         EXPECT_EQ(l.cut, (CutRequest{CutRequest::Kind::Azimuth, std::nullopt}));
       }},
      {{"--cut=azimuth=85", "x"},
       [](const CommandLine& l) {
         // The first equals sign ends the option's name; the second belongs to the value and parts
         // the kind of cut from its angle.
         EXPECT_EQ(l.cut, (CutRequest{CutRequest::Kind::Azimuth, 85.0f}));
       }},
      {{"-c", "elevation=-12.5", "x"},
       [](const CommandLine& l) {
         // A cut's angle keeps its sign, unlike --azimuth, where -10 is stored as 350.
         EXPECT_EQ(l.cut, (CutRequest{CutRequest::Kind::Elevation, -12.5f}));
       }},
      // Angles are taken round the circle, so that one of any size is a float's angle.
      {{"-c", "elevation=370", "x"},
       [](const CommandLine& l) {
         // 370 is one turn and 10 degrees, so 10 is kept.
         EXPECT_EQ(l.cut, (CutRequest{CutRequest::Kind::Elevation, 10.0f}));
       }},
      {{"-c", "azimuth=-1e39", "x"},
       [](const CommandLine& l) {
         // The angle is read through two levels that may be empty, so both are checked first; the
         // ASSERT leaves this lambda only.
         ASSERT_TRUE(l.cut && l.cut->angle);
         // -1e39 fits a double but not a float, whose largest value is about 3.4e38, so the turns
         // have to be taken off before the angle is narrowed. The test asks only that less than
         // one turn is left, in either direction, and not which angle it is.
         EXPECT_TRUE(std::fabs(*l.cut->angle) < 360.0f) << *l.cut->angle;
       }},
      {{"--gain", "vertical", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.gain, GainChoice::Vertical); }},
      {{"-g", "horizontal", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.gain, GainChoice::Horizontal); }},
      {{"--gain=total", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.gain, GainChoice::Total); }},
      {{"x"},
       [](const CommandLine& l) {
         EXPECT_EQ(l.gain, GainChoice::Total);
         // The projection is Vertical both by default and after --vertical, so this flag is what
         // tells a typed option from the default. The difference matters with --cut, which is
         // accepted alone but refused together with --vertical.
         EXPECT_FALSE(l.projectionGiven);
         EXPECT_FALSE(l.cut);
       }},
      {{"--vertical", "x"}, [](const CommandLine& l) { EXPECT_TRUE(l.projectionGiven); }},
      {{"x"}, [](const CommandLine& l) { EXPECT_EQ(l.display, DisplayChoice::Automatic); }},
      {{"--window", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.display, DisplayChoice::Window); }},
      {{"--window", "--terminal", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.display, DisplayChoice::Terminal); }},
      {{"folder with blanks/Yagi 5.OUT"},
       [](const CommandLine& l) { EXPECT_EQ(l.listing, "folder with blanks/Yagi 5.OUT"); }},
      {{"x"},
       [](const CommandLine& l) {
         // The reference impedance is the one value here with a working default, 50 ohms; the
         // others are off until asked for.
         EXPECT_EQ(l.z0, 50);
         EXPECT_FALSE(l.chart);
         EXPECT_FALSE(l.csv);
         EXPECT_FALSE(l.sources);
       }},
      {{"--z0", "75", "--summary", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.z0, 75); }},
      {{"--z0=37.5", "--list", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.z0, 37.5); }},
      {{"--summary", "--sources", "--csv", "x"},
       [](const CommandLine& l) {
         // --summary is there because both options depend on it here: --csv alone is a usage
         // error, and --sources is refused with --list.
         EXPECT_TRUE(l.sources);
         EXPECT_TRUE(l.csv);
       }},
      // --chart's value is optional, and given only after '='.
      {{"--chart", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.chart, kDefaultChartSeries); }},
      {{"--chart=swr,r,x", "x"},
       [](const CommandLine& l) {
         // The set is in parentheses because the macro would take the commas between its braces
         // for its own.
         EXPECT_EQ(l.chart, (ChartSeriesSet{ChartSeries::Swr, ChartSeries::Resistance,
                                            ChartSeries::Reactance}));
       }},
      {{"--chart=fr,fr", "--csv", "x"},
       [](const CommandLine& l) {
         // A series named twice counts once, so fr,fr equals the set with fr alone.
         EXPECT_EQ(l.chart, ChartSeriesSet{ChartSeries::FrontToRear});
         EXPECT_TRUE(l.csv);
       }},
      {{"--ch=gain", "-o", "c.svg", "x"},
       [](const CommandLine& l) { EXPECT_EQ(l.chart, ChartSeriesSet{ChartSeries::Gain}); }},
      {{"x", "--chart"}, [](const CommandLine& l) { EXPECT_EQ(l.listing, "x"); }},
      {{"--chart=", "x"}, [](const CommandLine& l) { EXPECT_EQ(l.chart, kDefaultChartSeries); }},
  };
  for (const Row& row : rows) {
    std::string name;
    for (std::string_view a : row.arguments) name += std::string(a) + " ";
    // The trace lasts until the end of this pass of the loop, so it adds the typed arguments to
    // failures from parsed as well as from the check. Without it, a failure would not say which
    // row it came from.
    SCOPED_TRACE(name);
    row.check(parsed(row.arguments));
  }
}

// What a parse gives, in a word: "help", "version", "usage: MESSAGE" or "listing NAME".
std::string outcome(const ParsedCommandLine& result) {
  if (const auto* request = std::get_if<Request>(&result)) {
    // Whatever is not Help is called version, so a new kind of Request would need its own word
    // here.
    return *request == Request::Help ? "help" : "version";
  }
  if (const auto* error = std::get_if<UsageError>(&result)) return "usage: " + error->message;
  // Only the name is reported. A row expecting "listing x" therefore shows that the line was
  // accepted, not that its options were stored; the test of the options' forms does that.
  return "listing " + std::get<CommandLine>(result).listing;
}

// The options are taken from left to right: the first of --help, --version and a usage error
// decides, a value-taking option takes the next argument whatever it is, and after "--" every
// argument is a name.
TEST(CommandLine, TheFirstRequestOrErrorDecides) {
  struct Row {
    std::vector<std::string_view> arguments;
    std::string outcome;
  };
  // A prefix must fit one option only: --he can only be --help, but --h also fits --horizontal,
  // and --ver fits --vertical as well as --version until the s is added. The table and theta
  // limits are those of a 32-bit int, so 2147483647 passes and 2147483648 does not. How a huge
  // number is refused depends on the option: a hugely negative theta count is too small rather
  // than out of range, and --scale names its 1 to 8 whatever the size. 1e400 is beyond a double,
  // whose largest value is about 1.8e308.
  const Row rows[] = {
      {{"--help"}, "help"},
      {{"-h"}, "help"},
      {{"--he"}, "help"},
      {{"-lh", "x"}, "help"},
      {{"--version"}, "version"},
      {{"-V", "x"}, "version"},
      {{"--vers"}, "version"},
      {{"--help", "--version"}, "help"},
      {{"--version", "--help"}, "version"},
      // The checks of the whole line come after the last option.
      {{"x", "y", "-h"}, "help"},
      {{"--list", "-o", "a.png", "--help", "x"}, "help"},
      {{"--json", "--version"}, "version"},
      // An error before them decides.
      {{"--bogus", "--help"}, "usage: unknown option '--bogus'"},
      {{"--scale", "9", "--help"}, "usage: --scale takes 1 to 8, not '9'"},
      {{"--help=me"}, "usage: --help takes no value"},
      {{"--vers=1"}, "usage: --version takes no value"},
      // A value is the next argument, whatever it looks like.
      {{"-o", "--help", "x"}, "usage: -o writes .png, .svg or .gif files, not '--help'"},
      {{"--output", "--help", "x"},
       "usage: --output writes .png, .svg or .gif files, not '--help'"},
      {{"-oh", "x"}, "usage: -o writes .png, .svg or .gif files, not 'h'"},
      {{"-t", "--version", "x"}, "usage: -t needs a whole number, not '--version'"},
      {{"-o", "--", "x"}, "usage: -o writes .png, .svg or .gif files, not '--'"},
      {{"--output=--help", "x"}, "usage: --output writes .png, .svg or .gif files, not '--help'"},
      {{"-o", "--help.png", "x"}, "listing x"},
      {{"--help", "-o"}, "help"},
      {{"-o"}, "usage: -o needs a value"},
      // After "--", names.
      {{"--", "--help"}, "listing --help"},
      {{"--", "-V"}, "listing -V"},
      {{"x", "--", "-h"}, "listing x"},
      // Prefixes that name several options, or none.
      {{"--t", "5", "x"},
       "usage: ambiguous option '--t': --theta-count, --tilt, --table or --terminal"},
      {{"--h", "x"}, "usage: ambiguous option '--h': --horizontal or --help"},
      {{"--ver", "x"}, "usage: ambiguous option '--ver': --vertical or --version"},
      {{"--s", "x"},
       "usage: ambiguous option '--s': --structure, --structure-size, --structure-only, --scale, "
       "--summary or --sources"},
      {{"--summ=yes", "x"}, "usage: --summary takes no value"},
      {{"--lists", "x"}, "usage: unknown option '--lists'"},
      {{"--=x", "x"}, "usage: unknown option '--=x'"},
      // Numbers beyond what the option takes.
      {{"--table", "99999999999999999999", "x"},
       "usage: --table '99999999999999999999' is out of range (1 to 2147483647)"},
      {{"--table", "2147483648", "x"},
       "usage: --table '2147483648' is out of range (1 to 2147483647)"},
      {{"-n", "-99999999999999999999", "x"},
       "usage: -n '-99999999999999999999' is out of range (1 to 2147483647)"},
      {{"--theta-count", "2147483648", "x"},
       "usage: --theta-count '2147483648' is out of range (1 to 2147483647)"},
      {{"-t", "99999999999999999999", "x"},
       "usage: -t '99999999999999999999' is out of range (1 to 2147483647)"},
      {{"-t", "-99999999999999999999", "x"},
       "usage: -t needs a count of at least 1, not '-99999999999999999999'"},
      {{"--scale", "99999999999999999999", "x"},
       "usage: --scale takes 1 to 8, not '99999999999999999999'"},
      {{"--azimuth", "1e400", "x"}, "usage: --azimuth '1e400' is out of range"},
      {{"--cut", "azimuth=-1e400", "x"}, "usage: --cut 'azimuth=-1e400' is out of range"},
  };
  for (const Row& row : rows) {
    std::string name;
    for (std::string_view a : row.arguments) name += std::string(a) + " ";
    // EXPECT lets the remaining rows run after a mismatch, and the joined arguments say which row
    // it was.
    EXPECT_EQ(outcome(parse(row.arguments)), row.outcome) << name;
  }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  struct Row {
    std::vector<std::string_view> arguments;
    // Compared in full, so a change to the parser's wording has to be made here too. An error
    // about an option's value names a short option as typed (-t) but writes a shortened long one
    // out, so --summ=yes is told as --summary.
    std::string message;
  };
  // Nine names are one more than the 8 allowed. An output name needs a real extension in its last
  // part, so both png and dir.png/ are refused. Words that number readers commonly accept, inf and
  // nan, are no angle and no impedance. The message for --gain depends on the value's form: major
  // alone gets the short list of choices, total,major the one that explains lists. In --chart swr
  // x, swr is taken as a listing, which makes two of them, and a chart takes one.
  const Row rows[] = {
      {{}, "no LISTING given"},
      {{"--list"}, "no LISTING given"},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "at most 8 LISTINGs on one command line"},
      {{"--bogus", "x"}, "unknown option '--bogus'"},
      {{"-q", "x"}, "unknown option '-q'"},
      {{"--theta-counts", "37", "x"}, "unknown option '--theta-counts'"},
      {{"x", "--theta-count"}, "--theta-count needs a value"},
      {{"x", "-t"}, "-t needs a value"},
      {{"--theta-count", "abc", "x"}, "--theta-count needs a whole number, not 'abc'"},
      {{"--theta-count", "3.5", "x"}, "--theta-count needs a whole number, not '3.5'"},
      {{"--theta-count", "", "x"}, "--theta-count needs a whole number, not ''"},
      {{"--theta-count", "0", "x"}, "--theta-count needs a count of at least 1, not '0'"},
      {{"-t", "-3", "x"}, "-t needs a count of at least 1, not '-3'"},
      {{"--azimuth", "north", "x"}, "--azimuth needs a number of degrees, not 'north'"},
      {{"--azimuth", "inf", "x"}, "--azimuth needs a number of degrees, not 'inf'"},
      {{"--table", "two", "x"}, "--table needs a whole number, not 'two'"},
      {{"--scale", "0", "x"}, "--scale takes 1 to 8, not '0'"},
      {{"--scale", "9", "x"}, "--scale takes 1 to 8, not '9'"},
      {{"--scale", "2x", "x"}, "--scale needs a whole number, not '2x'"},
      {{"--list=yes", "x"}, "--list takes no value"},
      {{"--output", "picture.jpg", "x"},
       "--output writes .png, .svg or .gif files, not 'picture.jpg'"},
      {{"--output", "png", "x"}, "--output writes .png, .svg or .gif files, not 'png'"},
      {{"--output", "dir.png/", "x"}, "--output writes .png, .svg or .gif files, not 'dir.png/'"},
      {{"--list", "--output", "a.png", "x"}, "--list and --output do not go together"},
      {{"--horizontal", "-o", "turn.gif", "x"}, "--horizontal does not go with --output .gif"},
      {{"--summary", "--list", "x"}, "--summary and --list do not go together"},
      {{"--summary", "-o", "a.png", "x"}, "--summary and --output do not go together"},
      {{"--cut", "sideways", "x"},
       "--cut takes azimuth[=THETA] or elevation[=PHI], not 'sideways'"},
      {{"--cut", "azimuth=", "x"}, "--cut needs a number of degrees after '=', not 'azimuth='"},
      {{"--cut", "elevation=up", "x"},
       "--cut needs a number of degrees after '=', not 'elevation=up'"},
      {{"--cut", "azimuth", "-o", "t.gif", "x"}, "--cut does not go with --output .gif"},
      {{"--gain", "major", "x"}, "--gain takes total, vertical or horizontal, not 'major'"},
      {{"--gain", "total,major", "x"},
       "--gain takes total, vertical, horizontal or a list of them separated by commas, or "
       "co,cross; not 'total,major'"},
      {{"--table", "2-1", "x"},
       "--table takes a table number or a list of them (1,3 or 2-5 or all), not '2-1'"},
      {{"--table", "1,", "x"},
       "--table takes a table number or a list of them (1,3 or 2-5 or all), not '1,'"},
      {{"--table", "0-3", "x"},
       "--table takes a table number or a list of them (1,3 or 2-5 or all), not '0-3'"},
      {{"--rings", "log", "x"}, "--rings takes sqrt, arrl, linear or field, not 'log'"},
      {{"--range", "20", "x"}, "--range goes with --rings linear only"},
      {{"--rings", "linear", "--range", "0", "x"},
       "--range needs a positive number of decibels, not '0'"},
      {{"--ref", "high", "x"}, "--ref needs a number of decibels, not 'high'"},
      {{"--ref", "5", "--list", "x"}, "--ref does not go with --list"},
      {{"--compare", "x"}, "--compare does not go with the picture on screen"},
      {{"--table", "1,2", "--csv", "--cut", "azimuth", "x"},
       "--csv takes one pattern, not several"},
      {{"-o", "a.gif", "x", "y"}, "--output .gif takes one pattern, not several"},
      {{"--depth", "x", "y"}, "--depth takes one pattern, not several"},
      {{"--gain", "co,cross", "--list", "x"}, "--gain LIST does not go with --list"},
      {{"--depth", "--ref", "3", "x"}, "--depth does not go with --ref"},
      {{"--z0", "0", "--list", "x"}, "--z0 needs a positive number of ohms, not '0'"},
      {{"--z0", "-50", "--list", "x"}, "--z0 needs a positive number of ohms, not '-50'"},
      {{"--z0", "fifty", "--list", "x"}, "--z0 needs a positive number of ohms, not 'fifty'"},
      {{"--z0", "nan", "--list", "x"}, "--z0 needs a positive number of ohms, not 'nan'"},
      {{"--z0", "1e999", "--list", "x"}, "--z0 '1e999' is out of range"},
      {{"--chart=gain,sw", "x"},
       "--chart takes a list of gain, fb, fr, swr, r or x, separated by commas, not 'gain,sw'"},
      {{"--chart=gain,", "x"},
       "--chart takes a list of gain, fb, fr, swr, r or x, separated by commas, not 'gain,'"},
      // The word after --chart is not its value.
      {{"--chart", "swr", "x"}, "--chart takes one pattern, not several"},
      {{"--chart", "--list", "x"}, "--chart and --list do not go together"},
      {{"--chart", "--summary", "x"}, "--chart and --summary do not go together"},
      {{"--chart", "--cut", "azimuth", "x"}, "--chart and --cut do not go together"},
      {{"--csv", "x"}, "--csv needs --list, --summary, --chart or --cut"},
      {{"--csv", "-o", "a.png", "--chart", "x"}, "--csv and --output do not go together"},
      {{"--csv", "--summary", "--json", "x"}, "--csv and --json do not go together"},
  };
  for (const Row& row : rows) {
    const ParsedCommandLine result = parse(row.arguments);
    // An ASSERT, because the get below would throw if the line had been accepted. It ends the
    // test, so the rows after the first accepted one are not tried.
    ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << row.message;
    EXPECT_EQ(std::get<UsageError>(result).message, row.message);
  }
}

// An option that the verb or the view would ignore is refused, naming both; the ones that only
// set what another sets later, or that the verb uses, are taken.
TEST(CommandLine, AnOptionIsTakenOnlyWhereItDoesSomething) {
  struct Row {
    std::vector<std::string_view> arguments;
    std::string outcome;
  };
  // The checks look at what the whole line adds up to: --horizontal followed by --vertical leaves
  // the vertical view, which can use --azimuth. The message names the option by its long form, so
  // -a5 is told as --azimuth, and then what ignores it, which need not have been typed: --z0 75 x
  // blames --vertical, the default view. With several misfits the option table's order decides, so
  // --azimuth is named although --window comes first on the line.
  const Row rows[] = {
      // Verbs that do not use the option.
      {{"--json", "--list", "x"}, "listing x"},
      {{"--json", "x"}, "usage: --json does not go with the picture on screen"},
      {{"--json", "-o", "a.png", "x"}, "usage: --json does not go with --output .png"},
      {{"--scale", "2", "--list", "x"}, "usage: --scale does not go with --list"},
      {{"--scale", "2", "-o", "a.svg", "x"}, "usage: --scale does not go with --output .svg"},
      {{"-a5", "-l", "x"}, "usage: --azimuth does not go with --list"},
      {{"--azimuth", "10", "--summary", "x"}, "usage: --azimuth does not go with --summary"},
      {{"--horizontal", "--list", "x"}, "usage: --horizontal does not go with --list"},
      {{"--cut", "azimuth", "--summary", "x"}, "usage: --cut does not go with --summary"},
      {{"--window", "--list", "x"}, "usage: --window does not go with --list"},
      {{"--terminal", "-o", "a.png", "x"}, "usage: --terminal does not go with --output .png"},
      // Views that do not use it.
      {{"--azimuth", "10", "--horizontal", "x"}, "usage: --azimuth does not go with --horizontal"},
      {{"--azimuth", "10", "--cut", "azimuth", "x"}, "usage: --azimuth does not go with --cut"},
      {{"--horizontal", "--cut", "elevation", "x"}, "usage: --horizontal does not go with --cut"},
      {{"--vertical", "--cut", "azimuth", "-o", "a.svg", "x"},
       "usage: --vertical does not go with --cut"},
      // The first in the table's order is named.
      {{"--window", "--azimuth", "5", "--list", "x"}, "usage: --azimuth does not go with --list"},
      // A later option replaces what an earlier one set.
      {{"--horizontal", "--vertical", "--azimuth", "5", "x"}, "listing x"},
      {{"--vertical", "--horizontal", "-o", "a.png", "x"}, "listing x"},
      {{"--terminal", "--window", "x"}, "listing x"},
      {{"--cut", "azimuth", "--cut", "elevation=90", "x"}, "listing x"},
      // Options the verb uses.
      {{"--theta-count", "19", "--gain", "vertical", "--table", "2", "--list", "x"}, "listing x"},
      {{"--summary", "--json", "-t", "19", "x"}, "listing x"},
      {{"--scale", "3", "x"}, "listing x"},  // the pictures s saves
      {{"--scale", "2", "--azimuth", "30", "--vertical", "-o", "t.gif", "x"}, "listing x"},
      {{"--cut", "elevation", "-s", "2", "-o", "c.png", "x"}, "listing x"},
      {{"--horizontal", "--terminal", "x"}, "listing x"},
      // The chart: every frequency, on the SWR's reference, not a table's view.
      {{"--chart", "-o", "a.gif", "x"}, "usage: --chart does not go with --output .gif"},
      {{"--chart", "--table", "2", "x"}, "usage: --table does not go with --chart"},
      {{"--chart", "--horizontal", "x"}, "usage: --horizontal does not go with --chart"},
      {{"--chart", "--azimuth", "10", "x"}, "usage: --azimuth does not go with --chart"},
      {{"--chart", "--json", "x"}, "usage: --json does not go with the picture on screen"},
      {{"--z0", "75", "x"}, "usage: --z0 does not go with --vertical"},
      {{"--z0", "75", "--cut", "azimuth", "--csv", "x"}, "usage: --z0 does not go with --cut"},
      {{"--sources", "--list", "x"}, "usage: --sources does not go with --list"},
      {{"--sources", "--chart", "x"}, "usage: --sources does not go with the picture on screen"},
      {{"--csv", "--cut", "azimuth", "--scale", "2", "x"}, "usage: --scale does not go with --csv"},
      {{"--csv", "--list", "--window", "x"}, "usage: --window does not go with --list"},
      {{"--chart", "--z0", "75", "--gain", "vertical", "-t", "19", "-s", "2", "x"}, "listing x"},
      {{"--chart=swr", "--z0", "75", "--csv", "x"}, "listing x"},
      {{"--chart", "-o", "a.svg", "x"}, "listing x"},
      {{"--csv", "--cut", "elevation=90", "--table", "3", "--gain", "horizontal", "x"},
       "listing x"},
      {{"--csv", "--summary", "--sources", "--z0", "75", "--table", "2", "x"}, "listing x"},
  };
  for (const Row& row : rows) {
    std::string name;
    for (std::string_view a : row.arguments) name += std::string(a) + " ";
    // Accepted and refused lines share one table because outcome gives text for both, so a rule
    // and its exceptions can stand next to each other.
    EXPECT_EQ(outcome(parse(row.arguments)), row.outcome) << name;
  }
}

// --help is made from the option and key tables: each option's names and value with its help
// beside or below them, the keys in one paragraph, every line within 94 columns.
TEST(CommandLine, TheUsageListsTheOptionsAndKeysWithinItsWidth) {
  const std::string usage = usageText();
  // A piece that starts with a newline must begin a line of the usage, and one that ends with a
  // newline must finish it, so the spacing is checked along with the words. The help starts after
  // 23 characters: "  -t, --theta-count N" takes 21 and two blanks follow. The names and values of
  // --cut and --gain are too long for that, so their help goes on the next line, behind 23 blanks.
  for (const char* text : {
           "\n  -t, --theta-count N  theta values per phi group; default: counted in the table\n",
           "\n      --horizontal     the view from above\n",
           "\n  -n, --table N        the Nth pattern table of each listing, 1 the first, or a list "
           "of "
           "them\n",
           "\n  -c, --cut azimuth[=THETA]|elevation[=PHI]\n                       a polar cut",
           "\n  -g, --gain total|vertical|horizontal|co,cross\n                       the gain "
           "column",
           "\n  -V, --version        print the version and exit\n",
           "\nIn the window (and in the terminal picture): Left/Right turn the side view 5 "
           "degrees,",
           "Ctrl-Z\nstops until the shell's fg, ? shows these keys' words on the status line "
           "(which otherwise ends\nin \"? keys\"); any other key ends.\n",
       }) {
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  }
  std::size_t start = 0;
  while (start < usage.size()) {
    // The walk relies on the usage ending with a newline. Without it, the last find would give
    // npos, and npos + 1 wraps round to 0, the start of the text.
    const std::size_t end = usage.find('\n', start);
    // The newline itself is not counted. The length is in bytes, which equals columns as long as
    // the text is plain ASCII.
    EXPECT_LE(end - start, 94u) << usage.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace radview
