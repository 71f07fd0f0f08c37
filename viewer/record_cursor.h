// The records a tracer walks, by record number: those of the table in the listing, read again
// from the file on every walk (the dialogue's), or those of the table's grid in memory (the
// command line's). The walks are written once, as templates over a cursor with these
// operations:
//
//   RecordStart first();                       record 0
//   bool has(RecordStart at);                  whether a record starts there
//   RecordStart skip(RecordStart from, n);     n records on (none when n <= 0); past the end of
//                                              the data, the first record that starts at the end
//   PatternRecord read(RecordStart at, RecordStart& next);   the record, and the one after it
//   void leaveAt(RecordStart at);              where the walk leaves the listing when it is done
//
// Both give the same records, and answer `has` alike, for a table the command line's rules
// located and the grid read from it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "viewer/pattern_grid.h"
#include "viewer/pattern_table.h"

namespace radview {

// The table in the listing, through the reader and its record index.
class ListingRecords {
 public:
  ListingRecords(PatternTable& table, const TableExtent& extent) : table_(table), extent_(extent) {}

  RecordStart first() { return table_.firstRecord(extent_); }
  bool has(RecordStart at) const { return PatternTable::hasRecord(extent_, at); }
  RecordStart skip(RecordStart from, std::int32_t n) { return table_.skipRecords(from, n); }
  PatternRecord read(RecordStart at, RecordStart& next) { return table_.readRecord(at, next); }
  void leaveAt(RecordStart at) { table_.seek(at); }

 private:
  PatternTable& table_;
  TableExtent extent_;
};

// The grid's records; a record's place is its number alone.
class GridRecords {
 public:
  explicit GridRecords(std::span<const GridRecord> records) : records_(records) {}

  RecordStart first() const { return {}; }
  bool has(RecordStart at) const { return at.number < count(); }
  RecordStart skip(RecordStart from, std::int32_t n) const {
    if (n <= 0 || from.number >= count()) return from;
    return {std::min(from.number + n, count()), 0};
  }
  PatternRecord read(RecordStart at, RecordStart& next) const {
    const GridRecord& record = records_[static_cast<std::size_t>(at.number)];
    next = {at.number + 1, 0};
    return {record.theta, record.phi, record.gain};
  }
  void leaveAt(RecordStart) const {}

 private:
  RecordNumber count() const { return static_cast<RecordNumber>(records_.size()); }

  std::span<const GridRecord> records_;
};

}  // namespace radview
