// What the pictures draw of the antenna for one table: the segments its sources feed, the
// currents and the ground of the table's FREQUENCY block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/frequency_block.h"

namespace radview {

struct TableAntenna {
  std::vector<std::int32_t> fedSegments;
  std::vector<SegmentCurrent> currents;
  std::optional<Ground::Kind> ground;
};

TableAntenna tableAntennaOf(const FrequencyBlock& block);

}  // namespace radview
