// The rows of --summary and of the chart, made as the listing is read: one per pattern table
// that has records, with the values of its FREQUENCY block, and, when asked for, one per block
// without such a table. A table's row is complete once what follows the table has been read
// (the average gain it may print), that is when the next table or the next block starts or the
// listing ends; each row is given out then, in the listing's order. Only the row waiting for
// its end is held.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/summary.h"
#include "viewer/listing_sections.h"

namespace radview {

class SweepRows final : private ListingSections::Observer {
 public:
  // `textOf` returns the text of a complete row. `blockRows`: the blocks without a table that
  // has records get a row of their own.
  SweepRows(std::function<std::string(const SummaryEntry&)> textOf, bool blockRows);
  SweepRows(const SweepRows&) = delete;
  SweepRows& operator=(const SweepRows&) = delete;

  // The reader of the listing's sections, which the table catalogue feeds.
  ListingSections& sections() { return sections_; }
  // A table's heading was found: the row before it is complete.
  void tableFound();
  // The row of the table found last, with the values of the block being read.
  void tableMeasured(SummaryEntry entry);
  // The listing has been read as far as it will be: the last rows are complete.
  void finish();

  // From now on the text of each row is handed to `write` as soon as the row is complete;
  // nullptr keeps it for takeText again.
  void setOutput(std::function<void(std::string_view)> write) { write_ = std::move(write); }
  // Returns the text of the rows completed since the last call, without an output.
  std::string takeText() { return std::exchange(text_, {}); }
  bool anyRow() const { return rows_ > 0; }

 private:
  void averageGainRead(const FrequencyBlock& block, const AverageGain& average) override;
  void blockEnded(const FrequencyBlock& block) override;
  void complete(const SummaryEntry& entry);
  void completeWaiting();
  // The antenna's figures for the rows.
  const std::optional<AntennaFigures>& antenna();

  std::function<std::string(const SummaryEntry&)> textOf_;
  bool blockRows_;
  ListingSections sections_{this};
  std::optional<SummaryEntry> waiting_;      // the table row whose end has not been read yet
  std::optional<AverageGain> blockAverage_;  // of the block being read, outside a table's row
  std::int32_t lastRowBlock_ = -1;           // the block of the last table row
  std::function<void(std::string_view)> write_;
  std::string text_;
  std::size_t rows_ = 0;
  // The antenna's figures as last measured, and the structure's segments and patches then.
  std::optional<std::optional<AntennaFigures>> antenna_;
  std::pair<std::size_t, std::size_t> antennaSize_{};
};

}  // namespace radview
