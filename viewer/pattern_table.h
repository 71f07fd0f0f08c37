// The radiation-pattern table of the listing open as file 1: finding and bounding it, its peak
// gain, and record-level access for the tracer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/text_file.h"
#include "viewer/record_memory.h"

namespace radview {

struct TableExtent {
  FilePosition firstRecord = 0;  // first byte of the first data line
  FilePosition tableEnd = 0;     // just after the line that ends the table
  friend bool operator==(const TableExtent&, const TableExtent&) = default;
};

struct PatternRecord {
  float theta = 0;      // degrees from the +Z axis
  float phi = 0;        // degrees from the +X axis
  float totalGain = 0;  // dB
  friend bool operator==(const PatternRecord&, const PatternRecord&) = default;
};

// Told of every string item the heading search reads, with the position it was read from: the
// command line finds the FREQUENCY lines and the heading's line this way, in the same pass.
class HeadingSearchObserver {
 public:
  virtual ~HeadingSearchObserver() = default;
  virtual void itemRead(FilePosition start, std::string_view text) = 0;
};

// What ends a table: the empty line after it, as the classic engines print it, and only when more
// follows; or, for the command line, also the first line that is not a record (five numbers
// first) and the end of the data, since nec2c goes on from the last table of a frequency sweep
// straight to its "DATA CARD" line, and a listing may end with its table.
enum class TableEnd { EmptyLine, FirstLineNotARecord };

class PatternTable {
 public:
  explicit PatternTable(TextFile& file);

  // Empty when the heading is missing or the table is not closed.
  std::optional<TableExtent> locatePatternTable(HeadingSearchObserver* observer = nullptr);
  float findPeakGain(const TableExtent& extent);
  void setTableEnd(TableEnd rule) { tableEnd_ = rule; }
  bool hasMoreRecords(const TableExtent& extent);
  // The same test for a record that would start at `position`, for walks that know where they
  // are.
  static bool hasRecordAt(const TableExtent& extent, FilePosition position) {
    // tableEnd - 2 is where the terminating line starts after CR LF line ends; with one-byte
    // line ends it is the last byte of the last data line, so the test still tells a data line
    // apart.
    return position < extent.tableEnd - 2;
  }
  PatternRecord readRecord();
  // Consumes n records' worth of reads; nothing when n <= 0. Wide so that a theta count of
  // 32767 plus one still counts.
  void skipRecords(std::int32_t n);

  // Skips over records read or skipped not long ago cost a seek, and the table is read once to
  // locate it and find its peak; switched off, every read is the literal one. For tests that
  // compare the two; on by default.
  void useRecordMemory(bool on);

 private:
  // The peak gain found while locating the table, and where the search for it would leave the
  // file; kept for the one findPeakGain that follows.
  struct KnownPeak {
    TableExtent extent;
    FilePosition after = 0;
    float peak = 0;
  };
  struct PeakOnTheWay {
    float peak = 0;
    FilePosition lastStart = 0;  // where the line read last starts
    bool valid = false;          // every line so far was a data line of the usual form
  };
  // A string item's text of this many characters is refused.
  static constexpr FilePosition kLongestDataLine = 32767;

  // One data line of the usual form read as a record, noted and its gain taken; false, with
  // nothing consumed, for any other line.
  bool readDataRecord(PeakOnTheWay& onTheWay);

  // A record's five numbers, of which `kept` are given values, and the rest of its line.
  void readRecordItems(std::span<float, 5> numbers, std::uint32_t kept);

  TextFile& file_;
  std::string line_;            // scratch of the heading search, as the search leaves it
  FilePosition lineStart_ = 1;  // where line_ was read from, when an observer follows
  RecordMemory recordMemory_;
  bool useRecordMemory_ = true;
  std::optional<KnownPeak> peakOnTheWay_;
  TableEnd tableEnd_ = TableEnd::EmptyLine;
};

}  // namespace radview
