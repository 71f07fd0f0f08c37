/*
 * Turns command-line options into the settings of a CommandLine. A constant table pairs each
 * option's name, help, verbs and views with a handler; the handlers share one signature, check the
 * value they are given and either write fields of the line or return a UsageError already put into
 * words. verbOf and viewOf reduce a filled line to one thing to do and one kind of picture, and
 * nameOf spells these as the options that ask for them. Handlers work on the same line in turn, so
 * a later option can replace what an earlier one set.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "viewer/angles.h"

namespace radview {

namespace {

// Held as a long long so that values read by readWhole are compared before they are narrowed to
// int, and so that -kLargestInt - 1, the smallest int, is computed without trouble.
constexpr long long kLargestInt = std::numeric_limits<int>::max();

// The message is worded in line.language as it stands at the time of the call, so a --lang applied
// earlier already counts.
UsageError usage(const CommandLine& line, Message message,
                 std::initializer_list<std::string_view> arguments) {
  // say builds a new string here, which is why callers can pass temporaries such as
  // std::to_string(...) among the arguments: they live until the full expression ends.
  return UsageError{say(line.language, message, arguments)};
}

// The result of reading a value as a number.
enum class Reading { Number, NotANumber, OutOfRange };

// Reads a whole decimal number, optionally signed, with nothing after it; OutOfRange for one
// beyond a long long.
Reading readWhole(std::string_view text, long long& value) {
  // from_chars accepts a minus sign but no plus sign, so the plus is taken off first. A text of
  // "+" alone becomes empty and is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // On failure from_chars leaves value untouched, so callers must look at the Reading before they
  // use the number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the range error, so that a long run of digits with a letter after it is not a
  // number rather than out of range. It also turns away "2-5", where reading stops at the dash;
  // setTable relies on that to recognise a list.
  if (text.empty() || end != text.data() + text.size()) return Reading::NotANumber;
  if (error == std::errc::result_out_of_range) return Reading::OutOfRange;
  return error == std::errc{} ? Reading::Number : Reading::NotANumber;
}

// Reads a finite decimal number with nothing after it; OutOfRange for one beyond a double,
// while one too small for a double reads as 0.
Reading readDecimal(std::string_view text, double& value) {
  // Same treatment of the plus sign as in readWhole, since from_chars does not take one for
  // floating-point numbers either.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "30deg" stops after 30 and is refused, and so is an empty
  // value.
  if (text.empty() || end != text.data() + text.size()) return Reading::NotANumber;
  if (error == std::errc::result_out_of_range) {
    // from_chars does not tell overflow from underflow; strtod, on the same text, does.
    value = std::strtod(std::string(text).c_str(), nullptr);
    // strtod gives an infinity for "1e400", which is out of range, and zero or a tiny number for
    // "1e-400", which counts as read.
    return std::isfinite(value) ? Reading::Number : Reading::OutOfRange;
  }
  // from_chars also reads "inf" and "nan" as valid values; the finiteness test keeps them out, so
  // a Reading of Number promises a finite value.
  if (error != std::errc{} || !std::isfinite(value)) return Reading::NotANumber;
  return Reading::Number;
}

// The usage error for a count or a table number beyond an int.
UsageError outOfRange(const CommandLine& line, std::string_view name, std::string_view value) {
  // The lower end, 1, is part of the message's text; only the upper end is passed in, so it
  // follows the size of int.
  return usage(line, Message::OutOfRangeUpTo, {name, value, std::to_string(kLargestInt)});
}

// Reads a number of degrees, or returns the usage error for anything else; `shown` is the value
// as the message quotes it and `needs` the message that says what the option needs.
std::variant<double, UsageError> degreesOf(const CommandLine& line, std::string_view name,
                                           std::string_view value, std::string_view shown,
                                           Message needs) {
  // Only the form of the number is checked here; limits on the angle are the caller's business.
  // Callers test the result for a UsageError first and take the double after that.
  double degrees = 0;
  switch (readDecimal(value, degrees)) {
    case Reading::Number:
      break;
    case Reading::NotANumber:
      // The two texts differ for a value inside a word: for "azimuth=x" what is read is "x", while
      // the message quotes "azimuth=x", as it was typed.
      return usage(line, needs, {name, shown});
    case Reading::OutOfRange:
      return usage(line, Message::OutOfRange, {name, shown});
  }
  return degrees;
}

// The usage error for a value that is none of the option's words.
UsageError notOneOf(const CommandLine& line, std::string_view name,
                    std::span<const std::string_view> words, std::string_view value) {
  // listOf takes std::string elements while the word tables hold views, hence the copy.
  const std::vector<std::string> listed(words.begin(), words.end());
  // For --lang the words come out as "en or es", with the conjunction in the user's language.
  return usage(line, Message::TakesWords, {name, listOf(line.language, listed), value});
}

// The one place that ties an extension to its format and its verb. Reading a path, listing the
// extensions in a message, verbOf and nameOf all go through these rows. Extensions are written in
// lower case and without the dot, since outputTypeOf lowers the typed one before comparing; the
// order of the rows is the order in which messages list them.
constexpr std::array kOutputTypes{
    OutputType{"png", OutputFormat::Png, Verb::Png},
    OutputType{"svg", OutputFormat::Svg, Verb::Svg},
    OutputType{"gif", OutputFormat::Gif, Verb::Gif},
};

// Returns the type of the picture file at `path` by its extension, in any case; null for none.
const OutputType* outputTypeOf(std::string_view path) {
  // The directory part is cut off first, so that a dot in a directory's name is not taken for the
  // start of an extension: "run.png/plot" has none.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot at the very start makes a hidden file's name, not an extension, so ".png" alone is
  // refused along with "plot".
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  // Only what follows the last dot counts: "plot.v2.PNG" gives "PNG", lowered to "png" next. A
  // path ending in a dot gives an empty extension, which matches no row.
  std::string extension(name.substr(dot + 1));
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char may have for bytes of a non-ASCII name.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const OutputType& type : kOutputTypes) {
    // The pointer refers to the constant table, so it stays valid and nobody has to free it.
    if (type.extension == extension) return &type;
  }
  return nullptr;
}

// ".png, .svg or .gif".
std::string outputExtensions(Language language) {
  // Built from the table, so a new row shows up in the message without a change here.
  std::vector<std::string> extensions;
  for (const OutputType& type : kOutputTypes)
    extensions.push_back("." + std::string(type.extension));
  return listOf(language, extensions);
}

// --- What each option does -------------------------------------------------------------------

OptionOutcome setThetaCount(CommandLine& line, std::string_view name, std::string_view value) {
  long long count = 0;
  const Reading reading = readWhole(value, count);
  // Three different complaints are possible, and this one comes first: "ten" is not a whole number
  // at all, "0" is no count, and a value beyond an int is too large.
  if (reading == Reading::NotANumber) return usage(line, Message::NeedsAWholeNumber, {name, value});
  // Any value below 1 is no count, however far below; above an int's largest it is out of range.
  const bool negative = value.starts_with('-');
  // When the number does not fit a long long, count was not written, so the sign has to come from
  // the text: a minus followed by thirty digits is reported as below 1, not as too large.
  if ((reading == Reading::Number && count < 1) || (reading == Reading::OutOfRange && negative)) {
    return usage(line, Message::NeedsACount, {name, value});
  }
  // Covers both a value beyond a long long and one that fits it but not an int; past this line the
  // cast below keeps the value.
  if (reading == Reading::OutOfRange || count > kLargestInt) return outOfRange(line, name, value);
  line.thetaCount = static_cast<int>(count);
  return {};
}

// Shares the projection with setVertical, so of --horizontal and --vertical the one applied last
// holds.
OptionOutcome setHorizontal(CommandLine& line, std::string_view, std::string_view) {
  line.projection = Projection::Horizontal;
  // Recorded apart from the projection, which has a value whether or not an option was typed and
  // so cannot tell the two cases apart.
  line.projectionGiven = true;
  return {};
}

OptionOutcome setVertical(CommandLine& line, std::string_view, std::string_view) {
  line.projection = Projection::Vertical;
  line.projectionGiven = true;
  return {};
}

OptionOutcome setAzimuth(CommandLine& line, std::string_view name, std::string_view value) {
  const auto degrees = degreesOf(line, name, value, value, Message::NeedsDegrees);
  if (const auto* error = std::get_if<UsageError>(&degrees)) return *error;
  // Any finite number of degrees is accepted; it goes through azimuthInCircle before it is stored,
  // so there is no range error to report here as there is for the tilt.
  line.azimuth = azimuthInCircle(std::get<double>(degrees));
  return {};
}

// Reads "all", or table numbers and spans of them ("1,3", "2-5") separated by commas.
std::optional<TableList> tableListOf(std::string_view value) {
  // Spans are kept as first and last table, in the order typed: "1,3" gives (1,1) and (3,3), "2-5"
  // gives (2,5). Overlaps and repeats are not merged. Whether the listing has such tables is not
  // known here. An empty optional stands for a malformed list, for which setTable words the error.
  TableList list;
  if (value == "all") {
    list.all = true;
    return list;
  }
  // The condition is <= and not <, so that a trailing comma still leads to one more round: in "1,"
  // the second item is empty and the list is refused. An empty value is refused in its first round
  // in the same way.
  for (std::size_t start = 0; start <= value.size();) {
    // Without another comma find gives npos, which min turns into the end of the text, so the last
    // item needs no special case.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view item = value.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    long long first = 0;
    long long last = 0;
    // With no dash the position is npos and substr takes the whole item. An item that begins with
    // a dash has nothing before it and fails here.
    if (readWhole(item.substr(0, dash), first) != Reading::Number) return std::nullopt;
    // A number alone is a span of one table; the value is overwritten only if a dash follows.
    last = first;
    if (dash != std::string_view::npos &&
        readWhole(item.substr(dash + 1), last) != Reading::Number) {
      return std::nullopt;
    }
    // Spans run upwards from 1, so "0-3" and "5-2" are refused. Checking last against the largest
    // int is enough for both ends, as first is not above it.
    if (first < 1 || last < first || last > kLargestInt) return std::nullopt;
    list.spans.emplace_back(static_cast<int>(first), static_cast<int>(last));
    // Steps over the comma. After the last item this is size + 1, which ends the loop.
    start = comma + 1;
  }
  return list;
}

OptionOutcome setTilt(CommandLine& line, std::string_view name, std::string_view value) {
  const auto degrees = degreesOf(line, name, value, value, Message::NeedsDegrees);
  if (const auto* error = std::get_if<UsageError>(&degrees)) return *error;
  const double theta = std::get<double>(degrees);
  // Both ends are allowed: 0 and 180 pass, -1 and 180.5 do not. Unlike the azimuth, a tilt outside
  // its limits is an error and is not brought back into them.
  if (!(theta >= 0 && theta <= 180)) {
    return usage(line, Message::TakesFromTo, {name, "0", "180", value});
  }
  line.tilt = static_cast<float>(theta);
  return {};
}

OptionOutcome setMesh(CommandLine& line, std::string_view, std::string_view) {
  line.mesh = true;
  return {};
}

OptionOutcome setDepth(CommandLine& line, std::string_view, std::string_view) {
  line.depth = true;
  return {};
}

OptionOutcome setStructure(CommandLine& line, std::string_view, std::string_view) {
  line.structure = true;
  return {};
}

OptionOutcome setStructureSize(CommandLine& line, std::string_view name, std::string_view value) {
  double share = 0;
  const Reading reading = readDecimal(value, share);
  // Text that is no number, a number beyond a double and a share outside the limits all get the
  // same message. The lower limit is tested against kSmallestStructureSize but written in the
  // message as "0.05", so the two have to be changed together, with the help text.
  if (reading != Reading::Number || !(share >= kSmallestStructureSize && share <= 1)) {
    return usage(line, Message::TakesFromTo, {name, "0.05", "1", value});
  }
  // Set only after the check, so a refused value changes nothing in the line.
  line.structureSize = static_cast<float>(share);
  // The size of an antenna that is drawn.
  line.structure = true;
  return {};
}

OptionOutcome setCurrents(CommandLine& line, std::string_view, std::string_view) {
  line.currents = true;
  return {};
}

OptionOutcome setStructureOnly(CommandLine& line, std::string_view, std::string_view) {
  // viewOf looks at this flag before it looks at the chart, the cut or the projection.
  line.structureOnly = true;
  return {};
}

OptionOutcome setEvery(CommandLine& line, std::string_view name, std::string_view value) {
  long long every = 0;
  const Reading reading = readWhole(value, every);
  if (reading == Reading::NotANumber) return usage(line, Message::NeedsAWholeNumber, {name, value});
  // The limit in the message is made from kMostEvery, while the option's help writes its range out
  // as words; a new limit needs both help texts changed too.
  if (reading == Reading::OutOfRange || every < 1 || every > kMostEvery) {
    return usage(line, Message::TakesFromTo, {name, "1", std::to_string(kMostEvery), value});
  }
  line.every = static_cast<int>(every);
  return {};
}

// Takes either one number, kept in line.table, or a list, kept in line.tableList. Each successful
// path leaves at most one of the two in force, so a later --table replaces an earlier one of
// either form: "--table 2-5 --table 3" ends with table 3 and no list.
OptionOutcome setTable(CommandLine& line, std::string_view name, std::string_view value) {
  line.tableList.reset();
  long long number = 0;
  // Tried as a single number first, so "-3" is read as a negative number and does not reach the
  // list reader.
  const Reading reading = readWhole(value, number);
  if (reading == Reading::NotANumber) {
    // Text with a comma or a dash was probably meant as a list and gets the message that shows the
    // list forms; anything else, such as "two", only hears that a whole number is needed.
    const bool list = value == "all" || value.find_first_of(",-") != std::string_view::npos;
    if (!list) return usage(line, Message::NeedsAWholeNumber, {name, value});
    const std::optional<TableList> tables = tableListOf(value);
    if (!tables) return usage(line, Message::TakesTableList, {name, value});
    // One table named alone is that table, as a number is.
    const bool one = !tables->all && tables->spans.size() == 1 &&
                     tables->spans.front().first == tables->spans.front().second;
    // Dropped because a list follows; for a list that names one table it is filled again at once.
    // "3-3" takes that path and ends up the same as "3".
    line.table.reset();
    if (one) {
      line.table = tables->spans.front().first;
    } else {
      line.tableList = tables;
    }
    return {};
  }
  // Bounds the number by both ends of an int so that the cast below keeps its value; zero and
  // small negative numbers pass on purpose.
  if (reading == Reading::OutOfRange || number < -kLargestInt - 1 || number > kLargestInt) {
    return outOfRange(line, name, value);
  }
  // 0 and below are refused later, when the listing can say how many tables it has.
  line.table = static_cast<int>(number);
  return {};
}

OptionOutcome setList(CommandLine& line, std::string_view, std::string_view) {
  line.list = true;
  return {};
}

OptionOutcome setOutput(CommandLine& line, std::string_view name, std::string_view value) {
  const OutputType* type = outputTypeOf(value);
  if (type == nullptr) {
    // An extension that is missing and one that is not known get the same message, which quotes
    // the whole path and lists the extensions of the table.
    return usage(line, Message::WritesFiles, {name, outputExtensions(line.language), value});
  }
  line.output = std::string(value);
  // The format is settled from the extension here and stored beside the path, so verbOf can
  // compare formats without taking the path apart again. The file itself is not touched.
  line.outputFormat = type->format;
  return {};
}

OptionOutcome setScale(CommandLine& line, std::string_view name, std::string_view value) {
  long long scale = 0;
  const Reading reading = readWhole(value, scale);
  if (reading == Reading::NotANumber) return usage(line, Message::NeedsAWholeNumber, {name, value});
  // readWhole leaves scale at 0 when the number is out of range, but the Reading is tested first
  // so that the code does not depend on it. Accepted values run from 1 to kLargestScale, both
  // included.
  if (reading == Reading::OutOfRange || scale < 1 || scale > kLargestScale) {
    return usage(line, Message::TakesFromTo, {name, "1", std::to_string(kLargestScale), value});
  }
  line.scale = static_cast<int>(scale);
  return {};
}

OptionOutcome setSummary(CommandLine& line, std::string_view, std::string_view) {
  line.summary = true;
  return {};
}

OptionOutcome setJson(CommandLine& line, std::string_view, std::string_view) {
  line.json = true;
  return {};
}

// The words some options take, as the usage writes them.
constexpr std::string_view kCutWords[] = {"azimuth[=THETA]", "elevation[=PHI]"};
// The order matters to setGain: the first three words match its list of choices by position, and
// the fourth is looked at as a whole because it contains a comma.
constexpr std::string_view kGainWords[] = {"total", "vertical", "horizontal", "co,cross"};
// Matched by position with kLanguages in setLanguage.
constexpr std::string_view kLanguageWords[] = {"en", "es"};
// Used by position in setRelativeTo: the second word is the one that turns ownPeak on.
constexpr std::string_view kRelativeWords[] = {"total", "column"};

OptionOutcome setCsv(CommandLine& line, std::string_view, std::string_view) {
  line.csv = true;
  return {};
}

OptionOutcome setSources(CommandLine& line, std::string_view, std::string_view) {
  line.sources = true;
  return {};
}

OptionOutcome setZ0(CommandLine& line, std::string_view name, std::string_view value) {
  double ohms = 0;
  const Reading reading = readDecimal(value, ohms);
  // Separate from the next test so that "1e400", which is a number, is called out of range and not
  // told to be a number.
  if (reading == Reading::OutOfRange) return usage(line, Message::OutOfRange, {name, value});
  // Zero and negative values are refused. So is "1e-400", which readDecimal reads as 0, so a
  // stored impedance is always above zero.
  if (reading == Reading::NotANumber || !(ohms > 0)) {
    return usage(line, Message::NeedsOhms, {name, value});
  }
  line.z0 = ohms;
  return {};
}

// "gain, fb, fr, swr, r or x".
std::string seriesWords(Language language) {
  // Made from kChartSeries, the same array that setChart searches, so the message names exactly
  // the words that are accepted.
  std::vector<std::string> words;
  for (const ChartSeries series : kChartSeries) words.emplace_back(seriesWord(series));
  return listOf(language, words);
}

// Reads a comma-separated list of series into a set, word by word, and hands the set over at the
// end. One unknown word refuses the whole value.
OptionOutcome setChart(CommandLine& line, std::string_view name, std::string_view value) {
  // The option's value may be left out, which reaches this point as an empty text and stands for
  // the default series. It has to be handled before the loop, which would look up an empty word.
  if (value.empty()) {
    line.chart = kDefaultChartSeries;
    return {};
  }
  // Collected apart from line.chart so that an error halfway through leaves an earlier choice as
  // it was.
  ChartSeriesSet chosen;
  // The same walk as in tableListOf: for "swr,r" the words are "swr" at 0 and "r" at 4, then start
  // becomes 6 and the loop ends.
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view word = value.substr(start, comma - start);
    const auto* series = std::find_if(std::begin(kChartSeries), std::end(kChartSeries),
                                      [&](ChartSeries s) { return seriesWord(s) == word; });
    if (series == std::end(kChartSeries)) {
      // Quotes the whole value, not only the word that failed.
      return usage(line, Message::TakesSeries, {name, seriesWords(line.language), value});
    }
    chosen.add(*series);
    start = comma + 1;
  }
  line.chart = chosen;
  return {};
}

// Splits the value at its first '=': the part before it names the kind of cut, the part after it,
// if there is one, the angle. "elevation=45" gives an elevation cut at 45 degrees, and "elevation"
// one whose angle stays as CutRequest sets it up.
OptionOutcome setCut(CommandLine& line, std::string_view name, std::string_view value) {
  const std::size_t equals = value.find('=');
  // Without an '=' the position is npos, so the kind is the whole value.
  const std::string_view kind = value.substr(0, equals);
  CutRequest cut;
  // The table's words are in the form the usage shows, with "[=THETA]" after them, so the typed
  // kind is compared with the bare word.
  if (kind == OptionSpec::bareWord(kCutWords[0])) {
    cut.kind = CutRequest::Kind::Azimuth;
  } else if (kind == OptionSpec::bareWord(kCutWords[1])) {
    cut.kind = CutRequest::Kind::Elevation;
  } else {
    return notOneOf(line, name, kCutWords, value);
  }
  // Tests for the '=' and not for text after it, so "azimuth=" is an error that asks for the
  // degrees and is not taken for a cut without an angle.
  if (equals != std::string_view::npos) {
    const auto degrees =
        degreesOf(line, name, value.substr(equals + 1), value, Message::NeedsDegreesAfterEquals);
    if (const auto* error = std::get_if<UsageError>(&degrees)) return *error;
    // Reduced modulo 360 with its sign kept: a negative theta is a row on the far side.
    cut.angle = static_cast<float>(std::fmod(std::get<double>(degrees), 360.0));
  }
  // Assigned last, so neither an unknown kind nor a bad angle disturbs a cut that was set before.
  line.cut = cut;
  return {};
}

// Leaves one of three states: one gain in line.gain with line.gains empty, several gains in
// line.gains with the first of them also in line.gain, or coCross alone. "vertical,total" gives
// Vertical as the gain and both, in that order, as the gains.
OptionOutcome setGain(CommandLine& line, std::string_view name, std::string_view value) {
  // Parallel to the first three entries of kGainWords; the index of a word found there picks its
  // choice, so the two must keep the same order.
  constexpr GainChoice kChoices[] = {GainChoice::Total, GainChoice::Vertical,
                                     GainChoice::Horizontal};
  // Both are cleared first because the value may set neither: "--gain total" after "--gain
  // co,cross" has to undo the pair, and after a list it has to undo the list.
  line.gains.clear();
  line.coCross = false;
  // Compared whole and before the loop, which would otherwise split it at its comma into two words
  // that are not gains.
  if (value == kGainWords[3]) {
    line.coCross = true;
    return {};
  }
  std::vector<GainChoice> chosen;
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view word = value.substr(start, comma - start);
    // The search stops before the fourth word, so its end position also serves as the sign that
    // nothing was found.
    const auto* found = std::find(std::begin(kGainWords), std::begin(kGainWords) + 3, word);
    if (found == std::begin(kGainWords) + 3) {
      // A single wrong word gets the short message that lists the three words. Once there is a
      // comma the user meant a list, and the longer message explains the list forms and co,cross.
      if (value.find(',') == std::string_view::npos) {
        return notOneOf(line, name, std::span(kGainWords).first(3), value);
      }
      return usage(line, Message::TakesGainList, {name, value});
    }
    // Order and repeats are kept: "total,total" gives two entries.
    chosen.push_back(kChoices[found - std::begin(kGainWords)]);
    start = comma + 1;
  }
  // There is a first element whatever the value, because the loop runs at least once and each
  // round either adds a choice or returns.
  line.gain = chosen.front();
  // Filled only for two or more, so an empty list means a single gain.
  if (chosen.size() > 1) line.gains = chosen;
  return {};
}

OptionOutcome setRings(CommandLine& line, std::string_view name, std::string_view value) {
  // ringKindOf decides which words are valid and kRingWords is what the error lists; a new scale
  // has to be known to both.
  const std::optional<RingKind> kind = ringKindOf(value);
  if (!kind) return notOneOf(line, name, kRingWords, value);
  line.rings = *kind;
  return {};
}

// Accepts a gain from -999 to 999, both included; negative values are as good as positive ones
// here, unlike for --range.
OptionOutcome setReference(CommandLine& line, std::string_view name, std::string_view value) {
  double dBi = 0;
  const Reading reading = readDecimal(value, dBi);
  if (reading == Reading::OutOfRange || std::fabs(dBi) > 999) {
    return usage(line, Message::OutOfRange, {name, value});
  }
  if (reading == Reading::NotANumber) return usage(line, Message::NeedsDecibels, {name, value});
  line.reference = static_cast<float>(dBi);
  return {};
}

// Accepts a span above 0 and up to 999 dB. The centre lies this far below the outer ring, so a
// zero or negative span would leave no scale between them.
OptionOutcome setRange(CommandLine& line, std::string_view name, std::string_view value) {
  double dB = 0;
  const Reading reading = readDecimal(value, dB);
  // Only the upper side is tested here: 1000 is out of range, while -5 falls through to the
  // message that asks for a positive number.
  if (reading == Reading::OutOfRange || dB > 999) {
    return usage(line, Message::OutOfRange, {name, value});
  }
  if (reading == Reading::NotANumber || !(dB > 0)) {
    return usage(line, Message::NeedsPositiveDecibels, {name, value});
  }
  line.range = static_cast<float>(dB);
  return {};
}

OptionOutcome setCompare(CommandLine& line, std::string_view, std::string_view) {
  line.compare = true;
  return {};
}

// Compares with the two words by position and turns the choice into a flag; a word that is neither
// is refused before the flag is touched.
OptionOutcome setRelativeTo(CommandLine& line, std::string_view name, std::string_view value) {
  if (value != kRelativeWords[0] && value != kRelativeWords[1]) {
    return notOneOf(line, name, kRelativeWords, value);
  }
  // "column" gives true and "total" false, so a later "total" takes back an earlier "column".
  line.ownPeak = value == kRelativeWords[1];
  return {};
}

// Writes the same field as setTerminal, so when both options are applied the last one holds.
OptionOutcome setWindow(CommandLine& line, std::string_view, std::string_view) {
  line.display = DisplayChoice::Window;
  return {};
}

OptionOutcome setTerminal(CommandLine& line, std::string_view, std::string_view) {
  line.display = DisplayChoice::Terminal;
  return {};
}

// Changes the language of the line itself, so errors worded after this call are in the new
// language. An unknown word leaves the language alone, and its error is in the one held so far.
OptionOutcome setLanguage(CommandLine& line, std::string_view name, std::string_view value) {
  constexpr Language kLanguages[] = {Language::English, Language::Spanish};
  // Checks the lengths only; that "en" stands beside English and "es" beside Spanish has to be
  // kept by hand when a language is added.
  static_assert(std::size(kLanguages) == std::size(kLanguageWords));
  for (std::size_t k = 0; k < std::size(kLanguageWords); ++k) {
    if (value == kLanguageWords[k]) {
      line.language = kLanguages[k];
      return {};
    }
  }
  // Reached when no word matched exactly: "ES" and "es_AR" are refused here, although
  // languageOfCode would take the second.
  return notOneOf(line, name, kLanguageWords, value);
}

// Leaves the line alone and answers with a Request, which is how the caller can tell it from an
// ordinary option, whose handler returns an empty outcome, and from an error.
OptionOutcome askForHelp(CommandLine&, std::string_view, std::string_view) {
  return Request::Help;
}

OptionOutcome askForVersion(CommandLine&, std::string_view, std::string_view) {
  return Request::Version;
}

// --- The table ---------------------------------------------------------------------------------

constexpr Verbs kPictures{Verb::Png, Verb::Svg, Verb::Gif, Verb::Show};
// The antenna alone is that of a table's block, for its currents.
constexpr PictureViews kTableViewsAndAntenna{PictureView::Side, PictureView::Above,
                                             PictureView::Cut, PictureView::Antenna};
// The pictures that the chart may be.
constexpr Verbs kCharts{Verb::Png, Verb::Svg, Verb::Show, Verb::Csv};

// The help of --chart names the default series.
static_assert(kDefaultChartSeries ==
              ChartSeriesSet{ChartSeries::Gain, ChartSeries::FrontToBack, ChartSeries::Swr});

// Kept out of the table so that the assertion after it can search the text itself.
constexpr Translated kScaleHelp{
    "whole-number enlargement of .png and .gif output, and of the pictures s saves (1 to 8, "
    "default 1)",
    "ampliación entera de la salida .png y .gif, y de las imágenes que guarda s (1 a 8, "
    "por omisión 1)"};
// Ties the limit written in both help texts to kLargestScale: raising the constant without
// rewriting the two sentences stops the build.
static_assert(kLargestScale == 8 && kScaleHelp.english.find("(1 to 8,") != std::string_view::npos &&
              kScaleHelp.spanish.find("(1 a 8,") != std::string_view::npos);

// One row per option, with the handler that applies it. Options that write the same field share a
// Setting: --horizontal and --vertical are both Projection, --window and --terminal both Display.
// --horizontal leaves out Verb::Gif, which --vertical has through kPictures, since a .gif is the
// turning side view. Where an option takes fixed words, the row points to the same array its error
// message lists. Designated initialisers must follow the order of OptionSpec's members, and a
// member left out keeps its default.
constexpr OptionSpec kOptions[] = {
    {.longName = "theta-count",
     .shortName = 't',
     .valueName = "N",
     .help = {"theta values per phi group; default: counted in the table",
              "valores de theta por grupo de phi; por omisión: contados en la tabla"},
     .setting = Setting::ThetaCount,
     .apply = setThetaCount},
    {.longName = "horizontal",
     .help = {"the view from above", "la vista desde arriba"},
     .setting = Setting::Projection,
     .verbs = {Verb::Png, Verb::Svg, Verb::Show},
     .views = {PictureView::Above},
     .apply = setHorizontal},
    {.longName = "vertical",
     .help = {"the view from the side (the default)", "la vista de costado (por omisión)"},
     .setting = Setting::Projection,
     .verbs = kPictures,
     .views = {PictureView::Side},
     .apply = setVertical},
    {.longName = "azimuth",
     .shortName = 'a',
     .valueName = "DEG",
     .help = {"the side view's starting azimuth, default 0",
              "el azimut inicial de la vista de costado, por omisión 0"},
     .setting = Setting::Azimuth,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Antenna},
     .apply = setAzimuth},
    {.longName = "tilt",
     .valueName = "DEG",
     .help = {"the side view's starting theta: 90 on the horizon (the default), 0 from above, 180 "
              "from below; a .gif turns at that tilt",
              "el theta inicial de la vista de costado: 90 en el horizonte (por omisión), 0 desde "
              "arriba, 180 desde abajo; un .gif gira con esa inclinación"},
     .setting = Setting::Tilt,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Antenna},
     .apply = setTilt},
    {.longName = "mesh",
     .help = {"the side view with its parallels as well, as a mesh (m in the window)",
              "la vista de costado también con sus paralelos, como una malla (m en la ventana)"},
     .setting = Setting::Mesh,
     .verbs = kPictures,
     .views = {PictureView::Side},
     .apply = setMesh},
    {.longName = "depth",
     .help = {"the side view with what lies behind the centre in dark grey (d in the window)",
              "la vista de costado con lo que queda detrás del centro en gris oscuro (d en la "
              "ventana)"},
     .setting = Setting::Depth,
     .verbs = kPictures,
     .views = {PictureView::Side},
     .apply = setDepth},
    {.longName = "every",
     .valueName = "N",
     .help = {"draw one theta row and one meridian in N of the spherical views (1 to 999); by "
              "default those that leave the curves 5 degrees apart, every one on a grid of 5 "
              "degrees or coarser",
              "dibuja una fila de theta y un meridiano de cada N en las vistas esféricas (1 a "
              "999); por omisión los que dejan las curvas a 5 grados unas de otras, todas en una "
              "grilla de 5 grados o más"},
     .setting = Setting::Every,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above},
     .apply = setEvery},
    {.longName = "structure",
     .help = {"draw the listing's antenna inside the spherical views, in the pattern's projection "
              "with its origin at the centre, the fed segments marked, the ground where it lies (w "
              "in the window)",
              "dibuja la antena del listado dentro de las vistas esféricas, en la proyección del "
              "diagrama con su origen en el centro, los segmentos alimentados marcados, el suelo "
              "donde está (w en la ventana)"},
     .setting = Setting::Structure,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above},
     .apply = setStructure},
    {.longName = "structure-size",
     .valueName = "F",
     .help = {"draw the antenna with its farthest point at F of the outer circle, 0.05 to 1 "
              "(default 1/3)",
              "dibuja la antena con su punto más lejano a F del círculo exterior, 0.05 a 1 (por "
              "omisión 1/3)"},
     .setting = Setting::StructureSize,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above},
     .apply = setStructureSize},
    {.longName = "currents",
     .help = {"the antenna drawn in the colours of its currents, relative to the largest of the "
              "table's frequency, with a legend",
              "la antena dibujada en los colores de sus corrientes, relativas a la mayor de la "
              "frecuencia de la tabla, con una leyenda"},
     .setting = Setting::Currents,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above, PictureView::Antenna},
     .apply = setCurrents},
    {.longName = "structure-only",
     .help = {"the antenna alone: from above, from the front, from the side and a view the keys "
              "turn, with its length along each axis",
              "la antena sola: desde arriba, de frente, de costado y una vista que giran las "
              "teclas, con su largo en cada eje"},
     .setting = Setting::StructureOnly,
     .verbs = {Verb::Png, Verb::Svg, Verb::Show},
     .views = {PictureView::Antenna},
     .apply = setStructureOnly},
    {.longName = "table",
     .shortName = 'n',
     .valueName = "N",
     .help = {"the Nth pattern table of each listing, 1 the first, or a list of them (1,3 or "
              "2-5 or all) drawn on one picture; by default the first, and for --list and "
              "--summary every table",
              "la N-ésima tabla de diagrama de cada listado, 1 la primera, o una lista de ellas "
              "(1,3 o 2-5 o all) dibujadas en una imagen; por omisión la primera, y para --list y "
              "--summary todas"},
     .setting = Setting::Table,
     .views = kTableViewsAndAntenna,
     .apply = setTable},
    {.longName = "list",
     .shortName = 'l',
     .help = {"print the listing's pattern tables and exit",
              "escribe las tablas de diagrama del listado y termina"},
     .setting = Setting::List,
     .verbs = {Verb::List},
     .apply = setList},
    {.longName = "output",
     .shortName = 'o',
     .valueName = "FILE",
     .help = {"write the picture to FILE and exit, without any display: .png the exact picture, "
              ".svg the same drawing as vectors, .gif the side view turning a full circle (72 "
              "frames, 5 degrees apart)",
              "escribe la imagen en FILE y termina, sin mostrar nada: .png la imagen exacta, .svg "
              "el mismo dibujo en vectores, .gif la vista de costado dando una vuelta completa "
              "(72 cuadros, a 5 grados uno de otro)"},
     .setting = Setting::Output,
     .verbs = {Verb::Png, Verb::Svg, Verb::Gif},
     .apply = setOutput},
    {.longName = "scale",
     .shortName = 's',
     .valueName = "K",
     .help = kScaleHelp,
     .setting = Setting::Scale,
     .verbs = {Verb::Png, Verb::Gif, Verb::Show},
     .apply = setScale},
    {.longName = "summary",
     .help = {"print the figures of each table and each frequency and exit: the peak and its "
              "direction, front-to-back and front-to-rear ratios, -3 dB beamwidths and edges, "
              "take-off angle, side lobes, the first source's impedance and SWR, the power "
              "budget, the average gain",
              "escribe las cifras de cada tabla y cada frecuencia y termina: el máximo y su "
              "dirección, las relaciones frente/espalda y frente/atrás, los anchos de haz a -3 dB "
              "y sus bordes, el ángulo de salida, los lóbulos laterales, la impedancia y la ROE "
              "de la primera fuente, el balance de potencia, la ganancia media"},
     .setting = Setting::Summary,
     .verbs = {Verb::Summary},
     .apply = setSummary},
    {.longName = "json",
     .help = {"with --summary or --list: one JSON object per line, for each table (and with "
              "--summary each frequency without one)",
              "con --summary o --list: un objeto JSON por línea, para cada tabla (y con --summary "
              "cada frecuencia sin tabla)"},
     .setting = Setting::Json,
     .verbs = {Verb::Summary, Verb::List},
     .apply = setJson},
    {.longName = "csv",
     .help = {"with --list or --summary: comma-separated values with a header row; with --chart "
              "the chart's data, with --cut the cut's angles and gains, instead of the picture",
              "con --list o --summary: valores separados por comas con una fila de encabezados; "
              "con --chart los datos del gráfico, con --cut los ángulos y ganancias del corte, en "
              "lugar de la imagen"},
     .setting = Setting::Csv,
     .verbs = {Verb::List, Verb::Summary, Verb::Csv},
     .views = {PictureView::Cut, PictureView::Chart},
     .apply = setCsv},
    {.longName = "sources",
     .help = {"with --summary: every source of each frequency, one line each (in JSON a list), "
              "not only the first",
              "con --summary: todas las fuentes de cada frecuencia, una por línea (en JSON una "
              "lista), no solo la primera"},
     .setting = Setting::Sources,
     .verbs = {Verb::Summary},
     .apply = setSources},
    {.longName = "z0",
     .valueName = "OHMS",
     .help = {"the reference impedance of the SWR, the reflection and the return loss (default 50)",
              "la impedancia de referencia de la ROE, la reflexión y la pérdida de retorno (por "
              "omisión 50)"},
     .setting = Setting::Z0,
     .verbs = {Verb::List, Verb::Summary, Verb::Png, Verb::Svg, Verb::Show, Verb::Csv},
     .views = {PictureView::Chart},
     .apply = setZ0},
    {.longName = "chart",
     .valueName = "LIST",
     .optionalValue = true,
     .help = {"the sweep chart of every frequency instead of a table's picture: the series of "
              "LIST, any of gain, fb, fr, swr, r and x separated by commas (default gain,fb,swr), "
              "and the ranges where the SWR is 2 or less",
              "el gráfico del barrido de todas las frecuencias en lugar de la imagen de una tabla: "
              "las series de LIST, cualquiera de gain, fb, fr, swr, r y x separadas por comas (por "
              "omisión gain,fb,swr), y los intervalos donde la ROE es 2 o menos"},
     .setting = Setting::Chart,
     .verbs = kCharts,
     .views = {PictureView::Chart},
     .apply = setChart},
    {.longName = "cut",
     .shortName = 'c',
     .words = kCutWords,
     .help = {"a polar cut instead of the spherical view: the azimuth pattern at one theta, or "
              "the elevation pattern in the plane PHI / PHI + 180; default the peak's theta or phi",
              "un corte polar en lugar de la vista esférica: el diagrama de azimut en un theta, o "
              "el de elevación en el plano PHI / PHI + 180; por omisión el theta o el phi del "
              "máximo"},
     .setting = Setting::Cut,
     .verbs = {Verb::Png, Verb::Svg, Verb::Show, Verb::Csv},
     .views = {PictureView::Cut},
     .apply = setCut},
    {.longName = "gain",
     .shortName = 'g',
     .words = kGainWords,
     .help = {"the gain column drawn and measured: the total (the default) or the listing's "
              "first or second gain column (VERT./HOR. or MAJOR/MINOR); a list of them separated "
              "by commas draws each as one pattern; co,cross draws MAJOR and MINOR, or the linear "
              "column holding the peak and the other, with the cross-polar discrimination",
              "la columna de ganancia que se dibuja y se mide: la total (por omisión) o la "
              "primera o segunda columna de ganancia del listado (VERT./HOR. o MAJOR/MINOR); una "
              "lista de ellas separadas por comas dibuja cada una como un diagrama; co,cross "
              "dibuja MAJOR y MINOR, o la columna lineal que tiene el máximo y la otra, con la "
              "discriminación de polarización cruzada"},
     .setting = Setting::Gain,
     .apply = setGain},
    {.longName = "relative-to",
     .words = kRelativeWords,
     .help = {"with --gain vertical or horizontal: the rings relative to the total gain's peak "
              "(the default), so that the column is drawn at its size beside the pattern, or to "
              "the column's own",
              "con --gain vertical u horizontal: los anillos relativos al máximo de la ganancia "
              "total (por omisión), para que la columna se dibuje a su tamaño junto al diagrama, "
              "o al de la columna misma"},
     .setting = Setting::RelativeTo,
     .verbs = kPictures,
     .apply = setRelativeTo},
    {.longName = "rings",
     .words = kRingWords,
     .help = {"the ring scale of the pictures: sqrt (radius 10^(dB/40), the default), arrl (the "
              "amateur-radio charts' 0.89^(-dB/2), rings at 0, -3, -6, -10, -20, -30 dB), linear "
              "(in dB down to --range, rings every 10 dB) or field (10^(dB/20))",
              "la escala de anillos de las imágenes: sqrt (radio 10^(dB/40), por omisión), arrl "
              "(la 0.89^(-dB/2) de las cartas de radioaficionados, anillos en 0, -3, -6, -10, "
              "-20, -30 dB), linear (en dB hasta --range, anillos cada 10 dB) o field "
              "(10^(dB/20))"},
     .setting = Setting::Rings,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above, PictureView::Cut},
     .apply = setRings},
    {.longName = "ref",
     .valueName = "DBI",
     .help = {"the gain at the outer ring instead of the highest peak drawn, so that pictures "
              "share their rings; a pattern above it is drawn beyond the outer ring",
              "la ganancia del anillo exterior en lugar del máximo más alto dibujado, para que "
              "las imágenes compartan sus anillos; un diagrama por encima se dibuja más allá del "
              "anillo exterior"},
     .setting = Setting::Reference,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above, PictureView::Cut},
     .apply = setReference},
    {.longName = "range",
     .valueName = "DB",
     .help = {"with --rings linear: how far below the outer ring the centre lies (default 40)",
              "con --rings linear: cuánto por debajo del anillo exterior está el centro (por "
              "omisión 40)"},
     .setting = Setting::Range,
     .verbs = kPictures,
     .views = {PictureView::Side, PictureView::Above, PictureView::Cut},
     .apply = setRange},
    {.longName = "compare",
     .help = {"with --summary of several tables: each one's differences from the first (peak, "
              "F/B, beamwidths) as well",
              "con --summary de varias tablas: también las diferencias de cada una con la "
              "primera (máximo, F/B, anchos de haz)"},
     .setting = Setting::Compare,
     .verbs = {Verb::Summary},
     .apply = setCompare},
    {.longName = "window",
     .help = {"show the picture in a window (the default when one can be opened)",
              "muestra la imagen en una ventana (por omisión, cuando se puede abrir una)"},
     .setting = Setting::Display,
     .verbs = {Verb::Show},
     .apply = setWindow},
    {.longName = "terminal",
     .help = {"show the picture in the terminal itself (kitty graphics or sixel)",
              "muestra la imagen en la terminal misma (gráficos de kitty o sixel)"},
     .setting = Setting::Display,
     .verbs = {Verb::Show},
     .apply = setTerminal},
    {.longName = "lang",
     .words = kLanguageWords,
     .help = {"the language of the captions, the status line, this help and the messages: "
              "English or Spanish; by default the first of LC_ALL, LC_MESSAGES and LANG that is "
              "set (es...: Spanish)",
              "el idioma de los rótulos, la línea de estado, esta ayuda y los mensajes: inglés o "
              "español; por omisión el primero de LC_ALL, LC_MESSAGES y LANG que esté definido "
              "(es...: español)"},
     .setting = Setting::Language,
     .apply = setLanguage},
    {.longName = "help",
     .shortName = 'h',
     .help = {"print this help and exit", "escribe esta ayuda y termina"},
     .apply = askForHelp},
    {.longName = "version",
     .shortName = 'V',
     .help = {"print the version and exit", "escribe la versión y termina"},
     .apply = askForVersion},
};

}  // namespace

// A view of the constant table, valid for the whole run; nothing is copied and the rows cannot be
// changed through it.
std::span<const OptionSpec> optionTable() {
  return kOptions;
}

std::span<const OutputType> outputTypes() {
  return kOutputTypes;
}

// Picks one verb by a fixed order of precedence, since several flags may be set at once. It reads
// the line without checking whether the options go together.
Verb verbOf(const CommandLine& line) {
  if (line.list) return Verb::List;
  if (line.summary) return Verb::Summary;
  // Comes after --list and --summary because with those two --csv only selects the form of their
  // output: "--summary --csv" is still Summary, while "--chart --csv" is Csv.
  if (line.csv) return Verb::Csv;
  // With none of the above and no output file the picture is shown. The format is looked at only
  // when there is a file.
  if (!line.output) return Verb::Show;
  for (const OutputType& type : kOutputTypes) {
    if (type.format == line.outputFormat) return type.verb;
  }
  // Reached only for a format that has no row in the output table; setOutput takes its formats
  // from those rows.
  return Verb::Png;
}

// Like verbOf, an order of precedence: the antenna alone comes before the chart, the chart before
// a cut, and a cut before the spherical views. "--horizontal --cut azimuth" is thus a Cut.
PictureView viewOf(const CommandLine& line) {
  if (line.structureOnly) return PictureView::Antenna;
  if (line.chart) return PictureView::Chart;
  if (line.cut) return PictureView::Cut;
  return line.projection == Projection::Horizontal ? PictureView::Above : PictureView::Side;
}

// Gives the verb as a user would type it, for use in messages. The language matters for one verb
// only, Show, which has no option of its own to name and is described in words.
std::string nameOf(Verb verb, Language language) {
  switch (verb) {
    case Verb::List:
      return "--list";
    case Verb::Summary:
      return "--summary";
    case Verb::Show:
      return std::string(wordsOf(Message::ThePictureOnScreen, language));
    case Verb::Csv:
      return "--csv";
    case Verb::Png:
    case Verb::Svg:
    case Verb::Gif:
      // The three picture files leave the switch to be named from the output table, so their
      // extensions are not repeated here: Verb::Svg gives "--output .svg".
      break;
  }
  for (const OutputType& type : kOutputTypes) {
    if (type.verb == verb) return "--output ." + std::string(type.extension);
  }
  // Names the option without an extension for a verb that no row of the table has.
  return "--output";
}

// The option that asks for each view, the reverse of what viewOf decides. Option names are the
// same in both languages, so no language is needed.
std::string nameOf(PictureView view) {
  switch (view) {
    case PictureView::Side:
      return "--vertical";
    case PictureView::Above:
      return "--horizontal";
    case PictureView::Cut:
      return "--cut";
    case PictureView::Chart:
      return "--chart";
    case PictureView::Antenna:
      return "--structure-only";
  }
  // The cases above all return; this is for a value that is none of the listed views, and gives an
  // empty name.
  return {};
}

}  // namespace radview
