// Every radiation-pattern table of a listing, in order, with what the command line tells of it:
// the frequency of the FREQUENCY block it belongs to, the line its heading stands on, its
// records, its grid and its peak. The tables are found by the same reader and rules as the
// dialogue's one table; the listing is read as a stream and nothing of it is kept.
#pragma once

#include <cstdint>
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
  std::int32_t records = 0;      // data lines, as the tracer's walks count them
  // Consecutive records from the first whose phi equals the first record's phi: the theta
  // values of each phi group.
  std::int32_t thetaCount = 0;
  float peakGain = 0;  // the largest gain, negative or not; 0 without records
  // The gain column's name in the table's header, as the listing prints it ("TOTAL", ...).
  std::string gainName;

  // As the captions and figures print it, a 32-bit float.
  std::optional<float> frequencyAsFloat() const {
    if (!frequencyMHz) return std::nullopt;
    return static_cast<float>(*frequencyMHz);
  }
  std::int32_t phiCount() const { return thetaCount > 0 ? records / thetaCount : 0; }
  bool fillsWholeGroups() const { return thetaCount > 0 && records % thetaCount == 0; }
};

// The frequency a line of the listing gives, in MHz: "FREQUENCY= 1.4000E+01 MHZ" (the classic
// engines) or "FREQUENCY : 1.4000E+01 MHz" (nec2c), blanks around it allowed; nothing for any
// other line.
std::optional<double> frequencyOfLine(std::string_view line);

// Reads the listing open in `file` from its start to its end, the gains from the column the
// table reader is set to (PatternTable::setGainColumn). A table ends at its empty line, at
// the first line that is not a record or at the end of the data (TableEnd::FirstLineNotARecord).
// Raises what the reader raises (a number beyond a float's range in a table, say).
std::vector<ListedTable> listTables(TextFile& file, PatternTable& table);

// The text of --list: a header line, then one line per table of blank-separated columns:
//   table  freq_mhz  grid  records  peak_dbi  line
// freq_mhz with four decimals, or "-" when no FREQUENCY line came before the table; grid as
// THETAxPHI (with "+R" for R records beyond whole phi groups); peak_dbi with two decimals;
// line the heading's line number.
std::string tableListText(const std::vector<ListedTable>& tables);

}  // namespace radview
