// The radiation-pattern tables of a listing, in order, with what the command line reports of
// each: the frequency of its FREQUENCY block, the line of its heading, its records, grid and
// peak. The same reader as the dialogue's finds them, with the command line's rules
// (TableRules::CommandLine); the listing is read as a stream and none of it is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/feed_match.h"
#include "viewer/frequency_block.h"
#include "viewer/frequency_line.h"
#include "viewer/listing_sections.h"
#include "viewer/pattern_table.h"

namespace radview {

struct ListedTable {
  int number = 1;                      // 1-based
  std::optional<double> frequencyMHz;  // of the last FREQUENCY line before the heading
  TableExtent extent;
  std::int64_t headingLine = 0;  // 1-based line number of the RADIATION PATTERNS heading
  std::int32_t records = 0;      // data lines, counted as the tracer's walks count them
  // The number of leading records whose phi equals the first record's: the theta values of
  // each phi group.
  std::int32_t thetaCount = 0;
  float peakGain = 0;  // the largest gain, negative or not; 0 without records
  // The peak of the total gain, whatever column --gain reads: the pictures' scale and the
  // direction of a cut by default. Its gain is 0 without records.
  Peak totalPeak;
  // The gain column's name in the table's header, as the listing prints it ("TOTAL", ...).
  std::string gainName;
  // The names of the first and second gain columns, for a comparison of columns.
  std::string firstColumnName, secondColumnName;

  // The frequency as a 32-bit float, as the captions and figures print it.
  std::optional<float> frequencyAsFloat() const {
    if (!frequencyMHz) return std::nullopt;
    return static_cast<float>(*frequencyMHz);
  }
  std::int32_t phiCount() const { return thetaCount > 0 ? records / thetaCount : 0; }
  bool fillsWholeGroups() const { return thetaCount > 0 && records % thetaCount == 0; }
};

// Finds the tables of the listing open in `file` one at a time from its start, each when it is
// asked for. Reading a table's records between two calls does not disturb the search. The gains
// come from the column the table reader is set to (PatternTable::setGainColumn); the reader is
// switched to the command line's rules. With `sections`, every line the search passes is
// handed to that reader of the listing's other sections as well.
class TableCatalogue {
 public:
  TableCatalogue(TextFile& file, PatternTable& table, ListingSections* sections = nullptr);
  ~TableCatalogue();
  TableCatalogue(const TableCatalogue&) = delete;
  TableCatalogue& operator=(const TableCatalogue&) = delete;

  // Returns the next table, or none after the last, with its records in `records` when that is
  // given (see PatternTable::collectRecords). Throws what the reader throws: a ListingFault,
  // with its line, for a bad record (a number beyond a float's range, a record too long).
  std::optional<ListedTable> next(std::vector<GridRecord>* records = nullptr);
  // Returns whether another table follows the last one returned, by finding its heading without
  // reading its records. The search has moved on afterwards: do not call next() after it.
  bool anotherFollows();

 private:
  class Search;
  TextFile& file_;
  PatternTable& table_;
  std::unique_ptr<Search> search_;
  FilePosition searchFrom_ = 1;  // where the search for the next table resumes
  int found_ = 0;
};

// Returns every table up to the end of the listing.
std::vector<ListedTable> listTables(TextFile& file, PatternTable& table);

// The first source of the table's FREQUENCY block, if it has one, and the SWR's reference.
struct ListedFeed {
  std::optional<SourceFeed> source;
  double z0 = kDefaultZ0;
};

// The text of --list: a header line, then one line per table of blank-separated columns:
//   table  freq_mhz  grid  records  peak_dbi  line  r_ohm  x_ohm  swr
// freq_mhz with four decimals, or "-" when no FREQUENCY line came before the table; grid as
// THETAxPHI (with "+R" for R records beyond whole phi groups); peak_dbi with two decimals;
// line the heading's line number; r_ohm and x_ohm the first source's impedance as the listing
// prints it, and swr its SWR against Z0 with three decimals ("-" without a source). Each line
// ends in "\n". The CSV form has the same columns, separated by commas, absent values empty.
std::string tableListHeader();
std::string tableListLine(const ListedTable& table, const ListedFeed& feed = {});
std::string tableListText(const std::vector<ListedTable>& tables);
std::string tableListCsvHeader();
std::string tableListCsvLine(const ListedTable& table, const ListedFeed& feed = {});
// The same as a JSON line: {"table":N,"frequency_mhz":F or null,"theta_count":T,"phi_count":P,
// "records_beyond_groups":R,"records":N,"peak_dbi":G,"line":L,"resistance_ohm":R or null,
// "reactance_ohm":X or null,"swr":S or null}, the numbers as the text form writes them.
std::string tableListJsonLine(const ListedTable& table, const ListedFeed& feed = {});

}  // namespace radview
