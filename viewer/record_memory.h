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
//
// A table longer than the ring is crossed by the horizontal walk once per theta row, and each
// row starts one record after the last: every skip of a phi group starts where no start of the
// run is left. For those the memory keeps two small caches besides: where single records end
// (the records the tracer reads), and where recent skips ended. A skip of n records from the
// start of the record after p ends one record after the skip of n from p did, so each skip of a
// row follows from the skip of the row before and one record that was read there.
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

  // Where the record that starts at `start` ends, when that is known; a reader that needs the
  // record's numbers reads them and then seeks there instead of reading the rest of its line.
  bool recallEnd(FilePosition start, FilePosition& end);

  // Forgets everything; for a file whose bytes may have changed.
  void forget();

  // For tests: how many starts are remembered, how many records skip() began to read
  // literally, and how many skips the caches answered.
  std::size_t size() const { return hasRun_ ? static_cast<std::size_t>(tail_ - head_ + 1) : 0; }
  std::size_t capacity() const { return capacity_; }
  std::uint64_t recordsRead() const { return recordsRead_; }
  std::uint64_t skipsRecalled() const { return skipsRecalled_; }

 private:
  using Sequence = std::uint64_t;  // a slot's number along the run; never reused

  // A small cache from positions to what is known from them, four places for each hash value;
  // a new key takes the place of the oldest of the four. Position 0 marks an empty place.
  template <class Value>
  class PositionCache {
   public:
    Value* find(FilePosition key);
    Value& insert(FilePosition key);
    void clear();

   private:
    static constexpr std::size_t kWays = 4;
    static constexpr std::size_t kSets = std::size_t{1} << 13;
    struct Place {
      FilePosition key = 0;
      Value value{};
    };
    std::size_t setOf(FilePosition key) const;
    std::vector<Place> places_;       // taken at the first insert
    std::vector<std::uint8_t> next_;  // per set: the place the next new key takes
  };

  struct SkipsFrom {
    std::int32_t count = 0;  // a skip of `count` records from this position ended at `end`
    FilePosition end = 0;
    std::int32_t countBefore = 0;  // one from the record before this position ended at endBefore
    FilePosition endBefore = 0;
  };

  FilePosition at(Sequence s) const { return ring_[s & mask_]; }
  // Whether `start` is the slot last found or reached, with a known record after it: where a
  // reader going on along the run stands.
  bool startsAtHint(FilePosition start) const {
    return hasRun_ && hint_ >= head_ && hint_ < tail_ && at(hint_) == start;
  }
  bool find(FilePosition start, Sequence& found);
  void startRun(FilePosition start, FilePosition end);
  void append(FilePosition end);
  void grow();
  bool nextOf(FilePosition start, FilePosition& end);
  bool recall(TextFile& file, FilePosition start, std::int32_t n);
  void learnSkip(FilePosition start, std::int32_t n, FilePosition end);

  std::size_t capacity_;
  std::vector<FilePosition> ring_;  // grows up to capacity_ as the run gets longer
  Sequence mask_ = 0;
  bool hasRun_ = false;
  Sequence head_ = 0;        // oldest remembered start
  Sequence tail_ = 0;        // newest start; the records from it on are not known yet
  bool tailIsEnd_ = false;   // the data ends at the tail: no record starts there
  bool runHasLost_ = false;  // starts were forgotten: the run was full, or began anew
  Sequence hint_ = 0;        // the slot last found or reached, where the next search starts
  Sequence skipFrom_ = 0;    // the slot the last skip started from
  std::uint64_t recordsRead_ = 0;
  std::uint64_t skipsRecalled_ = 0;
  PositionCache<FilePosition> recordEnds_;  // where the record from a position ends
  PositionCache<SkipsFrom> skipEnds_;
};

// The six guarded reads per record, with no memory; the reference the memory must agree with.
void skipRecordsLiterally(TextFile& file, std::int32_t n);

}  // namespace radview
