#include "viewer/record_memory.h"

#include <algorithm>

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
  for (int k = 0; k < 5; ++k) {
    if (file.atEnd()) return true;
    file.readNumber();
  }
  if (file.atEnd()) return true;
  file.readString();
  return false;
}

}  // namespace

RecordMemory::RecordMemory(std::size_t capacity) : capacity_(roundUpToPowerOfTwo(capacity)) {}

void RecordMemory::forget() {
  hasRun_ = false;
  tailIsEnd_ = false;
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
    }
  }
  ++tail_;
  ring_[tail_ & mask_] = end;
  tailIsEnd_ = false;
  hint_ = tail_;
}

void RecordMemory::noteRecord(FilePosition start, FilePosition end) {
  if (end <= start) return;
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
  std::int64_t remaining = n;
  Sequence from;
  if (find(file.position(), from)) {
    skipFrom_ = from;
    const Sequence ahead = tail_ - from;
    if (static_cast<Sequence>(remaining) <= ahead) {
      hint_ = from + static_cast<Sequence>(remaining);
      file.seek(at(hint_));
      return;
    }
    if (ahead > 0) file.seek(at(tail_));
    remaining -= static_cast<std::int64_t>(ahead);
    hint_ = tail_;
    // At the end of the data the literal reads would find nothing more to consume.
    if (tailIsEnd_) return;
  }
  while (remaining > 0) {
    const FilePosition start = file.position();
    const bool ended = readRecordGuarded(file);
    const FilePosition end = file.position();
    ++recordsRead_;
    noteRecord(start, end);
    if (ended) {
      if (hasRun_ && at(tail_) == end) tailIsEnd_ = true;
      return;
    }
    --remaining;
  }
}

void skipRecordsLiterally(TextFile& file, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    for (int k = 0; k < 5; ++k) {
      if (!file.atEnd()) file.readNumber();
    }
    if (!file.atEnd()) file.readString();
  }
}

}  // namespace radview
