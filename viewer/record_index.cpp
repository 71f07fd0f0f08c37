#include "viewer/record_index.h"

#include <algorithm>

namespace radview {

namespace {

std::size_t roundUpToPowerOfTwo(std::size_t n) {
  if (n == 0) return 0;
  std::size_t p = 1;
  while (p < n) p *= 2;
  return p;
}

std::size_t setOf(RecordNumber k, std::size_t sets) {
  // Fibonacci hashing: the records a row needs are a phi group apart, a stride that would fall
  // on few sets of a plain modulo when it shares factors with their count.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15u) >> 40) &
         (sets - 1);
}

}  // namespace

RecordIndex::RecordIndex(std::size_t capacity) : capacity_(roundUpToPowerOfTwo(capacity)) {}

void RecordIndex::restart(FilePosition first) {
  first_ = first;
  last_ = 0;
  ended_ = false;
  if (capacity_ == 0) return;
  if (ring_.empty()) ring_.assign(std::min(kInitialRing, capacity_), 0);
  ring_[0] = first;
  for (Set& set : sets_) set.fill(Way{});
}

void RecordIndex::extend(FilePosition position) {
  if (capacity_ == 0 || ended_) return;
  ++last_;
  if (static_cast<std::size_t>(last_) == ring_.size() && ring_.size() < capacity_) {
    ring_.resize(std::min(2 * ring_.size(), capacity_));
  }
  ring_[static_cast<std::size_t>(last_) & (capacity_ - 1)] = position;
}

void RecordIndex::note(RecordNumber k, FilePosition position) {
  if (capacity_ == 0) return;
  if (k == last_ + 1) extend(position);
  // The ring will lose it as reading on goes further.
  if (wrapped()) cache(k, position);
}

bool RecordIndex::findInCache(RecordNumber k, RecordStart& found) const {
  if (sets_.empty()) return false;
  const auto key = static_cast<std::uint32_t>(k + 1);
  for (const Way& way : sets_[setOf(k, kSets)]) {
    if (way.key == key) {
      found = {k, way.position};
      return true;
    }
  }
  return false;
}

void RecordIndex::cache(RecordNumber k, FilePosition position) {
  if (sets_.empty()) sets_.assign(kSets, Set{});
  Set& set = sets_[setOf(k, kSets)];
  const auto key = static_cast<std::uint32_t>(k + 1);
  // The newest in the first way, the oldest falls out of the last.
  std::size_t way = 0;
  while (way + 1 < kWays && set[way].key != key) ++way;
  for (; way > 0; --way) set[way] = set[way - 1];
  set[0] = {key, position};
}

}  // namespace radview
