// What the pictures draw of the antenna for one table: the segments its sources feed, the
// currents and the ground of the table's FREQUENCY block. The antenna alone of a listing
// without pattern tables has one such picture per FREQUENCY block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "viewer/frequency_block.h"
#include "viewer/listing_sections.h"
#include "viewer/pattern_grid.h"

namespace radview {

struct TableAntenna {
  std::vector<std::int32_t> fedSegments;
  std::vector<SegmentCurrent> currents;
  std::optional<Ground::Kind> ground;
};

TableAntenna tableAntennaOf(const FrequencyBlock& block);

// The options of the spherical view that shows the antenna with a table of a single cut, for
// the message that a cut draws none: from above for an azimuth cut; for an elevation cut, the
// side view facing its plane, the plane's phi to the right.
std::string antennaViewInsteadOf(const CutRequest& cut, const PatternGrid& grid);

// A FREQUENCY block's antenna, with the block's frequency (none for the part of a listing
// before its first FREQUENCY line).
struct BlockAntenna {
  std::optional<double> frequencyMHz;
  TableAntenna antenna;
};

// Collects each block's antenna as the listing's sections end it, until stop() is called,
// which lets the collected ones go: once a pattern table is found, the tables carry them.
class BlockAntennas final : public ListingSections::Observer {
 public:
  void stop();
  // Returns the blocks collected, in the listing's order.
  std::vector<BlockAntenna> take();

 private:
  void averageGainRead(const FrequencyBlock&, const AverageGain&) override {}
  void blockEnded(const FrequencyBlock& block) override;

  std::vector<BlockAntenna> blocks_;
  bool stopped_ = false;
};

}  // namespace radview
