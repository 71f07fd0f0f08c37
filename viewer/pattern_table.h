// The radiation-pattern table of the listing open as file 1: finding and bounding it, its peak
// gain, and record-level access for the tracer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "services/text_file.h"
#include "viewer/record_index.h"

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

class PatternTable {
 public:
  // indexCapacity: see RecordIndex; 0 makes every read and skip the literal one.
  explicit PatternTable(TextFile& file, std::size_t indexCapacity = RecordIndex::kDefaultCapacity);

  // Empty when the heading is missing or the table is not closed.
  std::optional<TableExtent> locatePatternTable();
  float findPeakGain(const TableExtent& extent);
  bool hasMoreRecords(const TableExtent& extent);
  PatternRecord readRecord();
  // Consumes n records' worth of reads; nothing when n <= 0. Wide so that a theta count of
  // 32767 plus one still counts.
  void skipRecords(std::int32_t n);

  // The same operations by record number, for the walks. Each does what the operation above
  // does after a seek to the record's start, and raises what it raises, but a skip over
  // records whose starts the index knows is a look-up, and a record whose end is known is read
  // up to its last number only.
  RecordStart firstRecord(const TableExtent& extent);
  static bool hasRecord(const TableExtent& extent, RecordStart at) {
    // tableEnd - 2 is where the terminating line starts after CR LF line ends; with one-byte
    // line ends it is the last byte of the last data line, so the test still tells a data line
    // apart.
    return at.position < extent.tableEnd - 2;
  }
  // `next` is the record after it.
  PatternRecord readRecord(RecordStart at, RecordStart& next);
  // Past the end of the data, the first record that starts at the end.
  RecordStart skipRecords(RecordStart from, std::int32_t n);
  void seek(RecordStart at) { file_.seek(at.position); }

  // For tests: the records skipped by reading them since the table was made.
  std::uint64_t recordsReadOn() const { return recordsReadOn_; }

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

  // One data line of the usual form read as a record, indexed and its gain taken; false, with
  // nothing consumed, for any other line.
  bool readDataRecord(PeakOnTheWay& onTheWay);
  // A record's five numbers, of which `kept` are given values, and the rest of its line.
  void readRecordItems(std::span<float, 5> numbers, std::uint32_t kept);
  // The six guarded reads of one skipped record.
  void skipRecordItems();
  // Reads records on from `from` up to record `to`, or to the end of the data; `extending` when
  // `from` is the index's last start, whose followers are new.
  RecordStart readOn(RecordStart from, RecordNumber to, bool extending);

  TextFile& file_;
  std::string line_;  // scratch of the heading search, as the search leaves it
  RecordIndex index_;
  std::optional<KnownPeak> peakOnTheWay_;
  std::uint64_t recordsReadOn_ = 0;
};

}  // namespace radview
