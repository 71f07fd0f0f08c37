// Where the records of the pattern table start, by record number.
//
// Record 0 starts at the table's first data line, and record k + 1 where the reads of record k
// end (the six guarded item reads that skip a record). What those reads consume depends only on
// the file's bytes and on the position they start from, so a start, once found, holds for as
// long as the file is open, and a walk can seek to it instead of reading the records before it.
//
// The index keeps, in a ring buffer indexed by record number, the starts of the last `capacity`
// records up to the highest one found, from which reading on continues. On a table longer than
// the ring, the horizontal walk crosses the table once per theta row, and each row asks for the
// records just after those the row before read; so once the ring has wrapped, the starts that
// record reads find are also kept in a small 4-way set-associative cache. Both look-ups are
// O(1). Once the data is known to end, every record number from there on names the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "listing/text_file.h"

namespace radview {

// Wide enough for a skip of 32768 records past the last record of any file.
using RecordNumber = std::int64_t;

struct RecordStart {
  RecordNumber number = 0;
  FilePosition position = 0;
  friend bool operator==(const RecordStart&, const RecordStart&) = default;
};

class RecordIndex {
 public:
  // 128 K starts (1 MiB) hold every record of a full-sphere 1-degree table and then some.
  static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 17;

  // `capacity` is rounded up to a power of two. With 0 nothing is kept and every look-up misses,
  // so that every skip reads its records: the reference the tests hold the index to.
  explicit RecordIndex(std::size_t capacity = kDefaultCapacity);

  std::size_t capacity() const { return capacity_; }

  // Forgets every start; record 0 starts at `first`.
  void restart(FilePosition first);
  RecordStart first() const { return {0, first_}; }
  // The highest record whose start is known, from which reading on finds the next ones.
  RecordStart last() const { return capacity_ == 0 ? first() : RecordStart{last_, startOf(last_)}; }

  // The start of record k, when it is known. Past the end of the data that is the end, under
  // the number of the first record that starts there.
  bool find(RecordNumber k, RecordStart& found) const {
    if (capacity_ == 0 || k < 0) return false;
    if (k > last_) {
      if (!ended_) return false;
      found = last();
      return true;
    }
    if (static_cast<std::size_t>(last_ - k) < capacity_) {
      found = {k, startOf(k)};
      return true;
    }
    return findInCache(k, found);
  }

  // Record last().number + 1 starts at `position`: reading on from the last start found it.
  void extend(FilePosition position);
  // Record k starts at `position`, found by a read or a skip from an earlier record; k is at
  // most last().number + 1.
  void note(RecordNumber k, FilePosition position);
  // The data ends at last().position: no read from there consumes anything.
  void markEnd() { ended_ = capacity_ > 0; }

 private:
  static constexpr std::size_t kInitialRing = 1024;
  static constexpr std::size_t kWays = 4;
  static constexpr std::size_t kSets = 4096;

  struct Way {
    std::uint32_t key = 0;  // record number + 1; 0 for an empty way
    FilePosition position = 0;
  };
  using Set = std::array<Way, kWays>;

  FilePosition startOf(RecordNumber k) const {
    return ring_[static_cast<std::size_t>(k) & (capacity_ - 1)];
  }
  bool wrapped() const { return static_cast<std::size_t>(last_) >= capacity_; }
  bool findInCache(RecordNumber k, RecordStart& found) const;
  void cache(RecordNumber k, FilePosition position);

  std::size_t capacity_;
  FilePosition first_ = 0;
  RecordNumber last_ = 0;
  bool ended_ = false;
  // Grows by doubling up to capacity_; until it wraps, record k is at slot k.
  std::vector<FilePosition> ring_;
  std::vector<Set> sets_;  // taken when the ring first wraps
};

}  // namespace radview
