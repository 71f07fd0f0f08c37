#include "viewer/record_memory.h"

#include <algorithm>
#include <array>

namespace radview {

namespace {

constexpr std::size_t kInitialRing = 1024;

std::size_t roundUpToPowerOfTwo(std::size_t n) {
  std::size_t p = 2;
  while (p < n) p *= 2;
  return p;
}

// One record's six guarded reads. True when the data has ended, so that nothing further can be
// consumed until the next seek.
bool readRecordGuarded(TextFile& file) {
  // A run is read only where every one of its numbers is there, as the guards would find.
  std::array<float, 5> numbers;
  if (file.readDataLine(numbers, 0)) return false;
  if (!file.readNumberRun(numbers, 0)) {
    for (int k = 0; k < 5; ++k) {
      if (file.atEnd()) return true;
      file.readNumber();
    }
  }
  if (file.atEnd()) return true;
  file.readStringView();
  return false;
}

}  // namespace

RecordMemory::RecordMemory(std::size_t capacity) : capacity_(roundUpToPowerOfTwo(capacity)) {}

template <class Value>
std::size_t RecordMemory::PositionCache<Value>::setOf(FilePosition key) const {
  return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 0x9E3779B1u) >> 19) % kSets;
}

template <class Value>
Value* RecordMemory::PositionCache<Value>::find(FilePosition key) {
  if (places_.empty()) return nullptr;
  Place* set = &places_[setOf(key) * kWays];
  for (std::size_t k = 0; k < kWays; ++k) {
    if (set[k].key == key) return &set[k].value;
  }
  return nullptr;
}

template <class Value>
Value& RecordMemory::PositionCache<Value>::insert(FilePosition key) {
  if (Value* known = find(key)) return *known;
  if (places_.empty()) {
    places_.assign(kWays * kSets, Place{});
    next_.assign(kSets, 0);
  }
  const std::size_t set = setOf(key);
  Place& place = places_[set * kWays + next_[set]];
  next_[set] = static_cast<std::uint8_t>((next_[set] + 1) % kWays);
  place.key = key;
  place.value = Value{};
  return place.value;
}

template <class Value>
void RecordMemory::PositionCache<Value>::clear() {
  for (Place& place : places_) place.key = 0;
}

void RecordMemory::forget() {
  hasRun_ = false;
  runHasLost_ = false;
  tailIsEnd_ = false;
  recordEnds_.clear();
  skipEnds_.clear();
}

bool RecordMemory::nextOf(FilePosition start, FilePosition& end) {
  Sequence s;
  if (find(start, s) && s < tail_) {
    end = at(s + 1);
    return true;
  }
  if (const FilePosition* known = recordEnds_.find(start)) {
    end = *known;
    return true;
  }
  return false;
}

bool RecordMemory::recallEnd(FilePosition start, FilePosition& end) {
  // Reading on along the run, the commonest case by far.
  if (startsAtHint(start)) {
    end = at(++hint_);
    return true;
  }
  Sequence s;
  if (find(start, s) && s < tail_) {
    hint_ = s + 1;  // the reader goes on from there
    end = at(hint_);
    return true;
  }
  if (const FilePosition* known = recordEnds_.find(start)) {
    end = *known;
    return true;
  }
  return false;
}

void RecordMemory::learnSkip(FilePosition start, std::int32_t n, FilePosition end) {
  SkipsFrom& from = skipEnds_.insert(start);
  from.count = n;
  from.end = end;
  FilePosition second;
  if (nextOf(start, second)) {
    SkipsFrom& after = skipEnds_.insert(second);
    after.countBefore = n;
    after.endBefore = end;
  }
}

// A skip of n from `start` answered by the caches: the same skip done before, or one from the
// record before `start` and the record after where it ended. Leaves the file where the skip
// ends; false, with the file untouched, when nothing is known.
bool RecordMemory::recall(TextFile& file, FilePosition start, std::int32_t n) {
  FilePosition end;
  const SkipsFrom* known = skipEnds_.find(start);
  if (known != nullptr && known->count == n) {
    file.seek(known->end);
    ++skipsRecalled_;
    return true;
  }
  if (n == 1 && nextOf(start, end)) {
    file.seek(end);
    ++skipsRecalled_;
    return true;
  }
  if (known == nullptr || known->countBefore != n) return false;
  const FilePosition before = known->endBefore;
  if (nextOf(before, end)) {
    file.seek(end);
  } else {
    // One record from there: read, as the literal skip would read it at this point.
    file.seek(before);
    readRecordGuarded(file);
    ++recordsRead_;
    end = file.position();
    noteRecord(before, end);
  }
  ++skipsRecalled_;
  learnSkip(start, n, end);
  return true;
}

bool RecordMemory::find(FilePosition start, Sequence& found) {
  if (!hasRun_) return false;
  // The walks come back to where they just were: a record or two back (the vertical walk's
  // seek after its two reads), where the last skip started (the horizontal walk's second skip
  // from the same place), or where the last jump landed.
  for (Sequence s : {hint_, hint_ - 1, hint_ - 2, hint_ + 1, skipFrom_, tail_}) {
    if (s >= head_ && s <= tail_ && at(s) == start) {
      found = s;
      return true;
    }
  }
  if (start < at(head_) || start > at(tail_)) return false;
  Sequence low = head_;
  Sequence high = tail_;
  while (low < high) {
    Sequence middle = low + (high - low) / 2;
    if (at(middle) < start) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (at(low) != start) return false;
  found = low;
  return true;
}

void RecordMemory::startRun(FilePosition start, FilePosition end) {
  if (ring_.empty()) {
    ring_.assign(std::min(kInitialRing, capacity_), 0);
    mask_ = ring_.size() - 1;
  }
  if (hasRun_) runHasLost_ = true;
  hasRun_ = true;
  tailIsEnd_ = false;
  head_ = 0;
  tail_ = 1;
  ring_[0] = start;
  ring_[1] = end;
  hint_ = tail_;
}

void RecordMemory::grow() {
  std::vector<FilePosition> bigger(ring_.size() * 2);
  const Sequence biggerMask = bigger.size() - 1;
  for (Sequence s = head_; s <= tail_; ++s) bigger[s & biggerMask] = at(s);
  ring_ = std::move(bigger);
  mask_ = biggerMask;
}

void RecordMemory::append(FilePosition end) {
  if (tail_ - head_ + 1 == ring_.size()) {
    if (ring_.size() < capacity_) {
      grow();
    } else {
      ++head_;  // the oldest start makes room
      runHasLost_ = true;
    }
  }
  ++tail_;
  ring_[tail_ & mask_] = end;
  tailIsEnd_ = false;
  hint_ = tail_;
}

void RecordMemory::noteRecord(FilePosition start, FilePosition end) {
  if (end <= start) return;
  // Reading on through records already in the run: each is the one after the last.
  if (startsAtHint(start) && !runHasLost_) {
    ++hint_;
    return;
  }
  // Kept on its own as well once the run has lost starts: it may be gone when the next row
  // needs the record.
  if (runHasLost_) recordEnds_.insert(start) = end;
  if (hasRun_ && start == at(tail_)) {
    append(end);
    return;
  }
  Sequence known;
  if (find(start, known)) {
    // Already in the run, and the position after it is the one the run holds next.
    hint_ = known + 1;
    return;
  }
  startRun(start, end);
}

void RecordMemory::skip(TextFile& file, std::int32_t n) {
  if (n <= 0) return;
  const FilePosition start = file.position();
  std::int64_t remaining = n;
  Sequence from;
  const bool inRun = find(start, from);
  if (inRun) {
    skipFrom_ = from;
    const Sequence ahead = tail_ - from;
    if (static_cast<Sequence>(remaining) <= ahead) {
      hint_ = from + static_cast<Sequence>(remaining);
      file.seek(at(hint_));
      return;
    }
  }
  if (recall(file, start, n)) return;
  if (inRun) {
    const Sequence ahead = tail_ - from;
    if (ahead > 0) file.seek(at(tail_));
    remaining -= static_cast<std::int64_t>(ahead);
    hint_ = tail_;
    // At the end of the data the literal reads would find nothing more to consume.
    if (tailIsEnd_) return;
  }
  while (remaining > 0) {
    const FilePosition recordStart = file.position();
    const bool ended = readRecordGuarded(file);
    const FilePosition recordEnd = file.position();
    ++recordsRead_;
    noteRecord(recordStart, recordEnd);
    if (ended) {
      if (hasRun_ && at(tail_) == recordEnd) tailIsEnd_ = true;
      break;
    }
    --remaining;
  }
  learnSkip(start, n, file.position());
}

void skipRecordsLiterally(TextFile& file, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    for (int k = 0; k < 5; ++k) {
      if (!file.atEnd()) file.readNumber();
    }
    if (!file.atEnd()) file.readStringView();
  }
}

}  // namespace radview
