// The listing outside its pattern tables, read line by line as the table search passes it: the
// FREQUENCY blocks, each from its FREQUENCY line to the next, and in each the sections a reader
// is known for (see section_reader.h), chosen by the title of their heading. Nothing is kept
// but the block being read, so memory stays flat in the listing's size and its number of
// blocks, but for the antenna's structure, which the listing prints once before its first
// FREQUENCY line.
//
// A heading is a line whose first and last characters other than blanks are dashes, with a
// title between the dashes: "--------- POWER BUDGET ---------" (nec2c) or
// "- - - POWER BUDGET - - -" (the classic engines). A heading of another title, the pattern
// tables' own included, ends the section before it.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "listing/text_file.h"
#include "viewer/frequency_block.h"
#include "viewer/input_parameters.h"
#include "viewer/power_budget.h"
#include "viewer/structure_sections.h"

namespace radview {

// Returns the title of a heading ("POWER BUDGET"), or nothing for any other line.
std::optional<std::string_view> headingTitle(std::string_view line);

class ListingSections {
 public:
  // Told of what is read, in the listing's order.
  class Observer {
   public:
    virtual ~Observer() = default;
    // An AVERAGE POWER GAIN line, in `block`.
    virtual void averageGainRead(const FrequencyBlock& block, const AverageGain& average) = 0;
    // `block` ends: the next FREQUENCY line or the end of the listing follows.
    virtual void blockEnded(const FrequencyBlock& block) = 0;
  };

  explicit ListingSections(Observer* observer = nullptr) : observer_(observer) {}
  // The table of readers points into the object.
  ListingSections(const ListingSections&) = delete;
  ListingSections& operator=(const ListingSections&) = delete;

  // Takes a line (or an item of one) read at `start`, without its line end (a CR left of a CR LF
  // is taken off). A line whose start is not after the last one's was taken already and is
  // passed over, so a search that reads a line again does no harm.
  void readLine(FilePosition start, std::string_view line);
  // The listing has ended: the block being read ends.
  void finish();

  // The block being read: the part before the first FREQUENCY line (number 0) at first.
  const FrequencyBlock& block() const { return block_; }
  // The antenna as read so far: empty until its sections have been read, and for a listing
  // without them.
  const AntennaStructure& structure() const { return structure_; }

 private:
  void startBlock(double frequencyMHz);

  Observer* observer_;
  FrequencyBlock block_;
  SectionReader* section_ = nullptr;  // of the section being read, if a reader knows it
  std::optional<FilePosition> lastStart_;
  bool finished_ = false;
  AntennaStructure structure_;
  InputParametersReader inputParameters_;
  PowerBudgetReader powerBudget_;
  WireTableReader wireTable_{structure_};
  SegmentationReader segmentation_{structure_};
  PatchDataReader patchData_{structure_};
  EnvironmentReader environment_;
  CurrentsReader currents_;
  // The readers, by the title of the section each reads: another section of the listing is
  // one more reader and one more row.
  const std::array<std::pair<std::string_view, SectionReader*>, 7> readers_{{
      {"ANTENNA INPUT PARAMETERS", &inputParameters_},
      {"POWER BUDGET", &powerBudget_},
      {"STRUCTURE SPECIFICATION", &wireTable_},
      {"SEGMENTATION DATA", &segmentation_},
      {"SURFACE PATCH DATA", &patchData_},
      {"ANTENNA ENVIRONMENT", &environment_},
      {"CURRENTS AND LOCATION", &currents_},
  }};
};

}  // namespace radview
