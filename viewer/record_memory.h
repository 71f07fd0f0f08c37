// A bounded memory of where recent records of the listing start, so that skipping records that
// were passed over not long ago costs a seek instead of their reads.
//
// One record is what the six guarded reads of a skipped record (five number items and one
// string item, each only when the data has not ended) consume. What they consume depends on
// nothing but the file's bytes and the position they start from, so the position after a record
// is a function of the position before it. The memory keeps one run of consecutive record
// starts: slot k + 1 holds the position after the record that starts at slot k. Positions grow
// along a run (every record that is not at the end of the data consumes a byte at least), so a
// start is found by a binary search, or at once when it is one of the last places visited.
//
// The run lives in a ring: when it is full, the oldest starts are forgotten, so the memory stays
// the same size however long the table is. A record from a start outside the run begins a new
// run there. A skip from a start in the run jumps as far along it as it can, then reads on
// literally and extends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/text_file.h"

namespace radview {

class RecordMemory {
 public:
  // 128 K starts (half a megabyte) hold every record of a full-sphere 1-degree table and its
  // tail, and the phi groups of much finer grids.
  static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 17;

  // `capacity` is rounded up to a power of two, at least 2.
  explicit RecordMemory(std::size_t capacity = kDefaultCapacity);

  // Consumes from `file` exactly what n skipped records consume, as the literal reads would.
  // Nothing when n <= 0. Stops as soon as the data has ended. A failing read raises its
  // RuntimeError just as the literal reads would; what was learnt before it is kept.
  void skip(TextFile& file, std::int32_t n);

  // Tells the memory that one record starting at `start` ended at `end`, read by other means
  // (the records the tracer reads). Ignored unless end > start.
  void noteRecord(FilePosition start, FilePosition end);

  // Forgets everything; for a file whose bytes may have changed.
  void forget();

  // For tests: how many starts are remembered, and how many records skip() began to read
  // literally.
  std::size_t size() const { return hasRun_ ? static_cast<std::size_t>(tail_ - head_ + 1) : 0; }
  std::size_t capacity() const { return capacity_; }
  std::uint64_t recordsRead() const { return recordsRead_; }

 private:
  using Sequence = std::uint64_t;  // a slot's number along the run; never reused

  FilePosition at(Sequence s) const { return ring_[s & mask_]; }
  bool find(FilePosition start, Sequence& found);
  void startRun(FilePosition start, FilePosition end);
  void append(FilePosition end);
  void grow();

  std::size_t capacity_;
  std::vector<FilePosition> ring_;  // grows up to capacity_ as the run gets longer
  Sequence mask_ = 0;
  bool hasRun_ = false;
  Sequence head_ = 0;       // oldest remembered start
  Sequence tail_ = 0;       // newest start; the records from it on are not known yet
  bool tailIsEnd_ = false;  // the data ends at the tail: no record starts there
  Sequence hint_ = 0;       // the slot last found or reached, where the next search starts
  Sequence skipFrom_ = 0;   // the slot the last skip started from
  std::uint64_t recordsRead_ = 0;
};

// The six guarded reads per record, with no memory; the reference the memory must agree with.
void skipRecordsLiterally(TextFile& file, std::int32_t n);

}  // namespace radview
