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

  // The frequency as a 32-bit float, as the captions and figures print it.
  std::optional<float> frequencyAsFloat() const {
    if (!frequencyMHz) return std::nullopt;
    return static_cast<float>(*frequencyMHz);
  }
  std::int32_t phiCount() const { return thetaCount > 0 ? records / thetaCount : 0; }
  bool fillsWholeGroups() const { return thetaCount > 0 && records % thetaCount == 0; }
};

// Returns the frequency in MHz of a line "FREQUENCY= 1.4000E+01 MHZ" (the classic engines) or
// "FREQUENCY : 1.4000E+01 MHz" (nec2c), blanks around it allowed; nothing for any other line.
std::optional<double> frequencyOfLine(std::string_view line);

// Finds the tables of the listing open in `file` one at a time from its start, each when it is
// asked for. Reading a table's records between two calls does not disturb the search. The gains
// come from the column the table reader is set to (PatternTable::setGainColumn); the reader is
// switched to the command line's rules.
class TableCatalogue {
 public:
  TableCatalogue(TextFile& file, PatternTable& table);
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

// The text of --list: a header line, then one line per table of blank-separated columns:
//   table  freq_mhz  grid  records  peak_dbi  line
// freq_mhz with four decimals, or "-" when no FREQUENCY line came before the table; grid as
// THETAxPHI (with "+R" for R records beyond whole phi groups); peak_dbi with two decimals;
// line the heading's line number. Each line ends in "\n".
std::string tableListHeader();
std::string tableListLine(const ListedTable& table);
std::string tableListText(const std::vector<ListedTable>& tables);

}  // namespace radview
