// The radiation-pattern table of the listing open as file 1: finding and bounding it, its peak
// gain, and record-level access for the tracer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "viewer/pattern_grid.h"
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

// Called for every string item the heading search reads, with the position it was read from:
// the command line finds the FREQUENCY lines and the heading's line this way, in the same pass.
class HeadingSearchObserver {
 public:
  virtual ~HeadingSearchObserver() = default;
  virtual void itemRead(FilePosition start, std::string_view text) = 0;
};

// The reader's rules. The dialogue's are the listing format's: a table ends at the empty line
// after it, and only when more follows; a record is five number items and a string item, read
// by the item rules wherever they lead (a number item may take the line end, a string item
// stops at a comma); the file is read with kDialogueLimits.
//
// The command line's: a record is one line whose first five fields (separated by blanks or
// tabs) are numbers and nothing else (isNumberField), read through its line end; the first line
// that is not a record ends the table, as does the end of the data, since nec2c goes on from
// the last table of a frequency sweep straight to its "DATA CARD" line and a listing may end
// with its table. A listing that ends within a table's header lines leaves a table without
// records, and one that ends in blanks after its tables ends the heading search without a
// fault. The file is read with kCommandLineLimits: lines that are not records may be of any
// length, while a record line of kTextLimit characters or more is a fault. Every fault of a
// record is raised as a ListingFault, with its line. A plain data line (five plain decimals,
// then text without a comma) is the same record by both rules.
enum class TableRules { Dialogue, CommandLine };

// A fault that the reader raised on a record, with the start of that record's line.
class ListingFault : public RuntimeError {
 public:
  ListingFault(const RuntimeError& error, FilePosition lineStart) noexcept
      : RuntimeError(error), lineStart_(lineStart) {}
  FilePosition lineStart() const noexcept { return lineStart_; }

 private:
  FilePosition lineStart_;
};

// Which gain a record carries as its gain: the listing's first two gain columns (VERT. and HOR.,
// or MAJOR and MINOR, as the engine names them) or the total, the dialogue's. The values are the
// places of the columns among a record's five numbers.
enum class GainColumn : std::size_t { Vertical = 2, Horizontal = 3, Total = 4 };

// What the pass that locates a table learns of its records along the way.
struct TableCounts {
  std::int32_t records = 0;
  std::int32_t leadingPhiRecords = 0;  // from the first, those with the first one's phi
  float largestGain = 0;               // negative or not; 0 without records
  // The peak of the total gain, whatever column the records carry, as PatternGrid::peak finds
  // it; its gain 0 at theta 0 and phi 0 without records.
  Peak totalPeak;
  friend bool operator==(const TableCounts&, const TableCounts&) = default;
};

// The counts of records taken one by one, in table order.
class TableCounter {
 public:
  // A record of the gain column read and its total gain.
  void add(float theta, float phi, float gain, float total) {
    if (counts_.records == 0) {
      firstPhi_ = phi;
      counts_.largestGain = gain;
    } else if (gain > counts_.largestGain) {
      counts_.largestGain = gain;
    }
    if (counts_.records == 0 || peakRank(total) > peakRank(counts_.totalPeak.gain)) {
      counts_.totalPeak = Peak{total, theta, phi, counts_.records};
    }
    if (!pastFirstGroup_ && phi == firstPhi_) {
      ++counts_.leadingPhiRecords;
    } else {
      pastFirstGroup_ = true;
    }
    ++counts_.records;
  }
  const TableCounts& counts() const { return counts_; }

 private:
  TableCounts counts_;
  float firstPhi_ = 0;
  bool pastFirstGroup_ = false;
};

class PatternTable {
 public:
  // indexCapacity: see RecordIndex; 0 turns the index off, so that every skip reads all its
  // records and the table pass reads the table twice.
  explicit PatternTable(TextFile& file, std::size_t indexCapacity = RecordIndex::kDefaultCapacity);

  // Finds the next table; empty when the heading is missing or, by the dialogue's rules, the
  // table is not closed.
  std::optional<TableExtent> locatePatternTable(HeadingSearchObserver* observer = nullptr);
  // Runs the heading search alone, as locatePatternTable begins, and returns whether a table
  // follows. The file is left after the heading.
  bool headingFollows(HeadingSearchObserver* observer = nullptr);
  // Returns the largest total gain of the table, never below 0 dB.
  float findPeakGain(const TableExtent& extent);
  // Sets the rules (the dialogue's by default) and the file's limits to match them.
  void setRules(TableRules rules);
  // The counts of the table located last, when locating it read every one of its records
  // (always by the command line's rules; by the dialogue's when every line was a plain data
  // line); nothing otherwise, when they have to be counted by reading.
  const std::optional<TableCounts>& countsOnTheWay() const { return countsOnTheWay_; }
  // Sets the gain column the records and the peak are read from (the total by default);
  // PatternRecord::totalGain then holds that column's value.
  void setGainColumn(GainColumn column);
  // By the command line's rules, each table located from now on leaves its records (theta, phi
  // and the gain column, in table order) in `records`, emptied first; nullptr stops it. So a
  // table is read once into its grid.
  void collectRecords(std::vector<GridRecord>* records) { collected_ = records; }
  // Returns the chosen column's name in the header of the table located last, as the listing
  // prints it ("TOTAL", "VERTC", "MAJOR", ...).
  std::string_view gainName() const;
  // The same of any column.
  std::string_view gainName(GainColumn column) const;
  // Returns whether the next line to be read is a data line.
  bool hasMoreRecords(const TableExtent& extent);
  // Reads five number items and the rest of the line as a string item, with no end-of-data
  // guard.
  PatternRecord readRecord();
  // Skips n records, each of their six item reads made only while the data has not ended;
  // nothing when n <= 0. 32-bit, so that a phi group of 32767 + 1 records does not overflow.
  void skipRecords(std::int32_t n);

  // The same operations by record number, for the walks. Each consumes and throws what the
  // operation above does after a seek to the record's start, but a skip to a record whose start
  // the index knows is a look-up, and a record whose end is known is read up to its last
  // number only. A skip leaves the file anywhere; a read leaves it after the record.
  RecordStart firstRecord(const TableExtent& extent);
  static bool hasRecord(const TableExtent& extent, RecordStart at) {
    // tableEnd - 2 is where the terminating line starts after CR LF line ends; with one-byte
    // line ends it is the last byte of the last data line, so the test still recognises a data
    // line.
    return at.position < extent.tableEnd - 2;
  }
  // Reads the record at `at`; `next` receives the record after it.
  PatternRecord readRecord(RecordStart at, RecordStart& next);
  // Returns the record n after `from`; past the end of the data, the first record that starts
  // at the end.
  RecordStart skipRecords(RecordStart from, std::int32_t n) {
    if (n <= 0) return from;
    if (RecordStart known; index_.find(from.number + n, known)) return known;
    return skipByReading(from, from.number + n);
  }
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
    bool valid = false;          // every line so far was a plain data line (readDataLine)
    TableCounter counter;
  };
  // A string item's text of this many characters is refused.
  static constexpr FilePosition kLongestDataLine = TextFile::kTextLimit;

  bool commandLine() const { return rules_ == TableRules::CommandLine; }
  // Reads on to the next heading and returns whether it is of the classic engines' form, or
  // nothing when there is none (by the dialogue's rules, also when the data ends after it).
  std::optional<bool> searchHeading(HeadingSearchObserver* observer);
  // Reads the search's next string item into line_. By the command line's rules the data may
  // end in blanks there, after which there is no item (false).
  bool readSearchedItem();
  TextFile::LineRest lineRest() const {
    return commandLine() ? TextFile::LineRest::WholeLine : TextFile::LineRest::StringItem;
  }
  // Reads the header lines after a heading of the classic engines' form or of the Unix engines'.
  void readHeaderLines(bool classic);
  // Runs the dialogue's table pass, from the first data line on.
  std::optional<TableExtent> scanTableItems(TableExtent extent);
  // Runs the command line's: every line a record, up to the first that is not.
  TableExtent scanRecordLines(TableExtent extent);
  // Reads one plain data line as a record into `numbers` (theta, phi and the gain column),
  // indexing its start and taking its gain; returns false, with nothing consumed, for any other
  // line.
  bool readDataRecord(PeakOnTheWay& onTheWay, std::array<float, 5>& numbers);
  // Returns whether the line just read whole is a record by the command line's rule; `numbers`
  // receives its five numbers when `parsed`. Throws for a record too long (one cut at the
  // limit) and, when parsed, for a number beyond a float's range.
  bool recordOfLine(std::string_view line, std::span<float, 5> numbers, bool parsed);
  // Reads a record's five numbers, keeping the values of those in `kept`, and the rest of its
  // line.
  void readRecordItems(std::span<float, 5> numbers, std::uint32_t kept);
  // Makes the six guarded reads of one skipped record; by the command line's rule reads the
  // record's line, or, at a line that is not a record, nothing (false).
  bool skipRecordItems();
  // Skips to record `to`, whose start the index does not know.
  RecordStart skipByReading(RecordStart from, RecordNumber to);
  // Reads records on from `from` up to record `to`, or to the end of the data; `extending` when
  // `from` is the index's last start, whose followers are new.
  RecordStart readOn(RecordStart from, RecordNumber to, bool extending);

  TextFile& file_;
  std::string line_;            // scratch of the heading search, as the search leaves it
  FilePosition lineStart_ = 1;  // where line_ was read from, when an observer follows
  RecordIndex index_;
  std::optional<KnownPeak> peakOnTheWay_;
  std::optional<TableCounts> countsOnTheWay_;
  std::uint64_t recordsReadOn_ = 0;
  std::vector<GridRecord>* collected_ = nullptr;
  TableRules rules_ = TableRules::Dialogue;
  void readGainNames(std::string_view line);
  static inline const std::array<std::string, 3> kUsualGainNames{"VERT.", "HOR.", "TOTAL"};
  static constexpr std::size_t kTotal = static_cast<std::size_t>(GainColumn::Total);
  std::size_t gain_ = kTotal;
  // Of a record's five numbers theta, phi and the gain are given values; the others are read
  // past.
  std::uint32_t keptNumbers_ = 0b10011;
  std::array<std::string, 3> gainNames_ = kUsualGainNames;
};

}  // namespace radview
