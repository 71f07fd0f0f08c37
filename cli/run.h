// radview [OPTIONS] LISTING: the listing's tables, listed, drawn into files or shown in the
// window, with Unix-style messages and exit statuses for everything that goes wrong before a
// picture is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/listing_tables.h"
#include "cli/picture.h"
#include "viewer/pattern_table.h"

namespace radview {

class ConsoleStreams;
class OutputFiles;
class OutputStreamFailure;
class RuntimeError;
class TextFile;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What --help, --version or a usage error print, and the exit status; nothing for a command
// line that asks for a listing.
std::optional<int> answerWithoutListing(const ParsedCommandLine& parsed, ConsoleStreams& console,
                                        std::string_view version);

// One run on a listing: opened, its tables found, then listed, written or shown.
class CommandLineRun {
 public:
  CommandLineRun(const CommandLine& line, TextFile& file, ConsoleStreams& console);

  // Opens the listing; for a picture, also finds its tables (as far as the picture needs them:
  // every one for the window, up to the one asked for and the next for --output) and checks
  // the table asked for. The exit status when that failed (reported on standard error), nothing
  // when the run goes on.
  std::optional<int> prepare();

  // --list: the tables on standard output, each line written as soon as its table is read.
  int list();
  // --output: the picture of the table asked for written to the file, with no display at all.
  int writeOutput(OutputFiles& outputs);
  // --summary: each table's figures of merit on standard output, as text or JSON lines, each
  // written as soon as its table is read.
  int summary();

  // The tables of the listing that --table selects, in order, each read when the one before is
  // done: for one with records, the text `textOf` returns is written on standard output (at the
  // latest before the listing is read on), after the warning about a --theta-count that does not
  // divide it ("... `done` as they are"); one without records is reported on standard error
  // ("table N has no records"). The exit status: a failure when the listing fails, standard
  // output refuses the text, the table asked for is not there, or no table has records (none at
  // all: "no radiation pattern table").
  // With `records`, each table's records are read into it on the way, before `textOf`.
  int forEachTable(std::string_view done,
                   const std::function<std::string(const ListedTable&)>& textOf,
                   std::vector<GridRecord>* records = nullptr);
  // "no table N: the listing has COUNT pattern tables".
  void reportNoSuchTable(std::size_t count) const;

  const CommandLine& commandLine() const { return line_; }
  // The tables prepare() found.
  const std::vector<ListedTable>& tables() const { return tables_; }
  // The table shown first: the one --table asks for, else the first.
  std::size_t firstTable() const { return static_cast<std::size_t>(line_.table.value_or(1) - 1); }
  // Whether --list and --summary take table `number` (1-based): the one --table asks for, else
  // every one.
  bool selects(int number) const { return !line_.table || number == *line_.table; }
  // The theta count to draw a table with: --theta-count, or the one found in it.
  std::int32_t thetaCountOf(const ListedTable& table) const;
  // The table's records in the grid of thetaCountOf(table): for the table shown first, those
  // prepare() read as it found the table (the first time it is asked for), else read from the
  // listing again. Raises what the reader raises.
  PatternGrid gridOf(const ListedTable& table);
  // How a table is drawn from its grid: as the options say, and a table that holds a single
  // cut, without --horizontal or --vertical, as that cut.
  TablePicture pictureOf(const ListedTable& table, const PatternGrid& grid) const;
  // Says on standard error when the table's records do not fill whole groups of the count, and
  // what is done with them all the same ("drawn", "listed", "measured").
  void warnAboutGroups(const ListedTable& table, std::string_view done = "drawn") const;
  // The listing's name as messages and captions give it: the path as typed, made printable.
  std::string shownName() const;
  // "radview: PATH: what" on standard error.
  void report(std::string_view what) const;
  // The same for an error the reader raised, with its line: the record's for a ListingFault,
  // else the one the reader stood on; gives the failure's exit status.
  int reportListingError(const RuntimeError& error);
  // What is said of a table without records, which has no picture.
  static std::string noRecordsMessage(const ListedTable& table);
  // "radview: write error: why" for standard output that took nothing more; gives the failure's
  // exit status.
  int reportWriteError(const OutputStreamFailure& failure) const;

  TextFile& file() { return file_; }

 private:
  CommandLine line_;
  TextFile& file_;
  ConsoleStreams& console_;
  PatternTable table_;
  std::vector<ListedTable> tables_;
  bool severalTables_ = false;            // the listing holds more than one table
  std::optional<PatternGrid> firstGrid_;  // of the table shown first, until it is asked for
};

// The last component of a path: the listing's name in titles and captions.
std::string_view fileNameOf(std::string_view path);

// The line of the listing the reader stands on, for a message about what it read there; or the
// line holding `position`.
std::int64_t lineOfPosition(TextFile& file);
std::int64_t lineOfPosition(TextFile& file, FilePosition position);

}  // namespace radview
