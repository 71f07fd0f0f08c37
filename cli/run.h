// radview [OPTIONS] LISTING: the listing's tables listed, measured, drawn into files or shown,
// with Unix-style messages and exit statuses for everything that fails before a picture is
// shown. Every step returns its failure as a value; the reader's exceptions are turned into
// such values where the run reads the listing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/command_line.h"
#include "cli/diagnostics.h"
#include "cli/listing_tables.h"
#include "cli/outcome.h"
#include "cli/picture.h"
#include "cli/summary.h"
#include "cli/sweep_rows.h"
#include "cli/table_antenna.h"
#include "console/picture_display.h"
#include "listing/file_system.h"
#include "runtime/runtime_error.h"
#include "viewer/listing_sections.h"
#include "viewer/pattern_table.h"
#include "viewer/sweep_chart.h"

namespace radview {

class ConsoleStreams;
class OutputFiles;
class TextFile;

// Prints --help or --version, or turns a usage error into its failure; returns nothing for a
// command line that names a listing.
// The help and the messages are in `language`.
std::optional<Result<>> answerWithoutListing(const ParsedCommandLine& parsed,
                                             ConsoleStreams& console, std::string_view version,
                                             Language language = Language::English);

// One run on a listing: opened, its tables found, then listed, written or shown.
class CommandLineRun {
 public:
  CommandLineRun(const CommandLine& line, TextFile& file, ConsoleStreams& console);

  // Opens the listing; for a picture, also finds its tables (as far as the picture needs them:
  // every one for the window, up to the one asked for and the next for --output) and checks
  // the table asked for, and that its picture draws a line of the pattern; for the chart, reads
  // the whole sweep. The antenna alone needs no pattern table: without one, the whole listing
  // is read for its FREQUENCY blocks (blockAntennas()).
  Result<> prepare();

  // Runs the verb that needs no display (--list, --summary, --output or --csv), after
  // prepare().
  Result<> runWithoutDisplay(OutputFiles& outputs);

  // --list: writes the tables to standard output, each line as soon as its table is read.
  Result<> list();
  // --output: writes the picture of the table asked for to the file, with no display at all.
  Result<> writeOutput(OutputFiles& outputs);
  // --summary: writes each table's figures of merit to standard output as text or JSON lines,
  // each as soon as its table is read.
  Result<> summary();

  // Reads the tables that --table selects in order, each after the one before is done. For a
  // table with records, writes the text `textOf` returns to standard output (before the reader
  // next waits for the file), after a warning when --theta-count does not divide it ("... `done`
  // as they are", `done` one of Drawn, Listed, Measured); a table without records is reported on
  // standard error ("table N has no records"). Fails when the listing cannot be read, standard
  // output refuses the text, the table asked for does not exist, or no table has records ("no
  // radiation pattern table" when there are none at all).
  // With `records`, reads each table's records into it on the way, before `textOf`.
  // With `sections`, the lines between the tables are read by it too. With `rows` (whose
  // sections those are), the rows it completes are written as they are completed, its blocks'
  // rows count as shown, and after the table --table asks for the listing is read on to the
  // next heading, for what follows that table.
  Result<> forEachTable(Message done, const std::function<std::string(const ListedTable&)>& textOf,
                        std::vector<GridRecord>* records = nullptr,
                        ListingSections* sections = nullptr, SweepRows* rows = nullptr);
  // --chart with --csv: writes the chart's points, after prepare().
  Result<> chartData();
  // --cut with --csv: writes the cut of the table asked for, after prepare().
  Result<> cutData();

  const CommandLine& commandLine() const { return line_; }
  const Diagnostics& diagnostics() const { return diagnostics_; }
  // The tables that prepare() found.
  const std::vector<ListedTable>& tables() const { return tables_; }
  // For the antenna alone of a listing without pattern tables (tables() empty), what each of
  // its FREQUENCY blocks adds to the antenna, as prepare() read them: one picture each, the
  // one --table asks for first.
  const std::vector<BlockAntenna>& blockAntennas() const { return blockAntennas_; }
  // The antenna alone with the currents of block `block` (0-based) of blockAntennas().
  TablePicture blockPictureOf(std::size_t block) const;
  // The listing's antenna structure as prepare() read it: empty when no picture draws it or the
  // listing has none.
  const AntennaStructure& structure() const { return structure_; }
  // For the chart, the frequencies that prepare() found, in increasing order, and the gain
  // column of their figures as the listing names it.
  const std::vector<SweepPoint>& sweep() const { return sweep_; }
  const std::string& sweepGainColumn() const { return sweepGainColumn_; }
  // The table shown first: the one --table asks for, else the first.
  std::size_t firstTable() const { return static_cast<std::size_t>(line_.table.value_or(1) - 1); }
  // Whether --list and --summary take table `number` (1-based): the one --table asks for, else
  // every one.
  bool selects(int number) const {
    if (line_.tableList) return line_.tableList->selects(number);
    return !line_.table || number == *line_.table;
  }
  // The theta count to draw a table with: --theta-count, or the one counted in the table.
  std::int32_t thetaCountOf(const ListedTable& table) const;
  // Returns the table's records in the grid of thetaCountOf(table): for the table shown first,
  // those prepare() read as it found the table (the first time it is asked for), else read from
  // the listing again. Throws what the reader throws.
  PatternGrid gridOf(const ListedTable& table);
  // How a table is drawn from its grid: as the options say, and a table that holds a single
  // cut, without --horizontal or --vertical, as that cut.
  TablePicture pictureOf(const ListedTable& table, const PatternGrid& grid) const;
  // Warns on standard error when the table's records do not fill whole groups of the count,
  // saying what is done with them anyway (Drawn, Listed, Measured).
  void warnAboutGroups(const ListedTable& table, Message done = Message::Drawn) const;
  // Writes the warning "radview: PATH: what"; the run goes on.
  void warnAbout(std::string_view what) const { warn(what); }
  // The language of the captions, the status line and the messages.
  Language language() const { return line_.language; }
  // The listing's name in messages and captions: the path as typed, made printable.
  std::string shownName() const;

  TextFile& file() { return file_; }
  // --summary --compare: the entry the differences are taken from, once one is measured; set
  // from outside to compare with another listing's first table.
  void setCompareBase(const SummaryEntry& entry) { compareBase_ = entry; }
  const std::optional<SummaryEntry>& compareBase() const { return compareBase_; }
  // The table's grid in a gain column, read from the listing again; the column the run was
  // set to stays.
  Result<PatternGrid> readGrid(const ListedTable& table, GainColumn column);

 private:
  // Returns the listing's failure "PATH: what".
  Failure listingFailure(std::string_view what) const;
  // Writes the warning "radview: PATH: what"; the run goes on.
  void warn(std::string_view what) const;
  // Returns the failure for an error the reader threw, with its line: the record's for a
  // ListingFault, otherwise the line the reader was on.
  Failure failureOf(const RuntimeError& error);
  // Returns the failure "no table N: the listing has COUNT pattern tables".
  Failure noSuchTable(std::size_t count) const;
  // Fails, saying why and what to use instead, when the picture of the table shown first would
  // draw no line of the pattern (drawsAPatternLine).
  Result<> drawsALine() const;
  // Warns that the antenna is drawn in the spherical views only, and which to use, when the
  // table shown first is drawn as its single cut.
  void warnOfAntennaInCut() const;
  // For the antenna alone of a listing without pattern tables: keeps the blocks' antennas (the
  // part before the first FREQUENCY line when there is none), or fails for a listing without a
  // structure or a --table beyond the blocks.
  Result<> takeBlockAntennas(const ListingSections& sections, std::vector<BlockAntenna> blocks);
  // Returns the message for a table without records, which has no picture.
  std::string noRecordsMessage(const ListedTable& table) const;
  // Returns the entry of a table with records, its figures measured on the grid of its records.
  SummaryEntry entryOf(const ListedTable& table, std::vector<GridRecord> records) const;
  // Reads every table and block of the listing into sweep_, one point per FREQUENCY block (its
  // first table's figures) in increasing frequency; fails with fewer than two frequencies.
  Result<> readSweep();

  // Runs `read`, which reads the listing, and returns its value; what the reader throws (a bad
  // record, a file that cannot be opened or read) is returned as the failure that reports it.
  template <class Read>
  Result<std::invoke_result_t<Read>> reading(Read&& read);

  CommandLine line_;
  TextFile& file_;
  ConsoleStreams& console_;
  Diagnostics diagnostics_;
  PatternTable table_;
  std::vector<ListedTable> tables_;
  // The antenna, when the pictures may draw it: the listing's structure and, for each table of
  // tables_, what its block adds.
  AntennaStructure structure_;
  std::vector<TableAntenna> tableAntennas_;
  std::vector<BlockAntenna> blockAntennas_;
  bool severalTables_ = false;            // the listing holds more than one table
  std::optional<PatternGrid> firstGrid_;  // of the table shown first, until it is asked for
  std::vector<SweepPoint> sweep_;
  std::string sweepGainColumn_;
  std::optional<SummaryEntry> compareBase_;
};

template <class Read>
Result<std::invoke_result_t<Read>> CommandLineRun::reading(Read&& read) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Read>>) {
      read();
      return {};
    } else {
      return read();
    }
  } catch (const PathRefused& refused) {
    return unexpected(listingFailure(refused.what()));
  } catch (const RuntimeError& error) {
    return unexpected(failureOf(error));
  }
}

// Returns the failure "write error: REASON" for standard output that refused a write.
Failure writeFailure(Language language, std::string_view reason);

// Returns what is missing for a picture on screen, in words: "no window system", "the terminal
// shows no pictures (kitty graphics or sixel)", "no window system and the terminal shows no
// pictures (kitty graphics or sixel)"; empty for None.
std::string_view describeRefusal(PictureRefusal refusal, Language language);

// Returns the last component of a path: the listing's name in titles and captions.
std::string_view fileNameOf(std::string_view path);

// Returns the line of the listing the reader is on, for a message about what it read there, or
// the line that holds `position`; 0 when it cannot be counted.
std::int64_t lineOfPosition(TextFile& file);
std::int64_t lineOfPosition(TextFile& file, FilePosition position);

}  // namespace radview
