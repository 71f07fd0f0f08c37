/*
 * Turns measured tables and block ends into rows of text, holding each table's row back while an
 * average gain may still follow it. tableMeasured parks the entry in waiting_; the next table, the
 * block's end or finish passes it to complete, which writes or stores the text.
 */
#include "cli/sweep_rows.h"

#include <utility>

namespace radview {

SweepRows::SweepRows(std::function<std::string(const SummaryEntry&)> textOf, bool blockRows)
    : textOf_(std::move(textOf)), blockRows_(blockRows) {}

void SweepRows::complete(const SummaryEntry& entry) {
  const std::string text = textOf_(entry);
  if (write_) {
    write_(text);
  } else {
    text_ += text;
  }
  ++rows_;
}

void SweepRows::completeWaiting() {
  if (!waiting_) return;
  complete(*waiting_);
  waiting_.reset();
}

void SweepRows::tableFound() {
  completeWaiting();
}

void SweepRows::tableMeasured(SummaryEntry entry) {
  completeWaiting();
  addBlockValues(entry, sections_.block());
  entry.antenna = antenna();
  lastRowBlock_ = entry.block;
  waiting_ = std::move(entry);
}

void SweepRows::averageGainRead(const FrequencyBlock&, const AverageGain& average) {
  // The average gain follows the table it was measured over.
  if (waiting_) {
    waiting_->averageGain = average;
  } else {
    blockAverage_ = average;
  }
}

void SweepRows::blockEnded(const FrequencyBlock& block) {
  completeWaiting();
  // The waiting row has already gone out, which keeps the listing's order. A block whose number
  // equals lastRowBlock_ has a table row and needs no other.
  if (blockRows_ && lastRowBlock_ != block.number) {
    SummaryEntry entry = summaryEntryOf(block);
    entry.antenna = antenna();
    entry.averageGain = blockAverage_;
    complete(entry);
  }
  blockAverage_.reset();
}

const std::optional<AntennaFigures>& SweepRows::antenna() {
  // The structure comes before the blocks: its figures are measured once, again only if it
  // changed.
  const AntennaStructure& structure = sections_.structure();
  const std::pair<std::size_t, std::size_t> size{structure.segments.size(),
                                                 structure.patches.size()};
  // The outer optional tells figures not yet measured from a measurement that yielded none.
  if (!antenna_ || antennaSize_ != size) {
    antenna_ = antennaFiguresOf(structure);
    antennaSize_ = size;
  }
  return *antenna_;
}

void SweepRows::finish() {
  // Comes before completeWaiting so that an average gain reported here can still reach the waiting
  // row.
  sections_.finish();
  completeWaiting();
}

}  // namespace radview
