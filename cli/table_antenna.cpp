#include "cli/table_antenna.h"

#include <utility>

namespace radview {

TableAntenna tableAntennaOf(const FrequencyBlock& block) {
  TableAntenna antenna;
  for (const SourceFeed& source : block.sources) antenna.fedSegments.push_back(source.segment);
  antenna.currents = block.currents;
  if (block.ground) antenna.ground = block.ground->kind;
  return antenna;
}

void BlockAntennas::stop() {
  stopped_ = true;
  blocks_.clear();
  blocks_.shrink_to_fit();
}

std::vector<BlockAntenna> BlockAntennas::take() {
  return std::exchange(blocks_, {});
}

void BlockAntennas::blockEnded(const FrequencyBlock& block) {
  if (!stopped_) blocks_.push_back({block.frequencyMHz, tableAntennaOf(block)});
}

}  // namespace radview
