#include "cli/table_antenna.h"

namespace radview {

TableAntenna tableAntennaOf(const FrequencyBlock& block) {
  TableAntenna antenna;
  for (const SourceFeed& source : block.sources) antenna.fedSegments.push_back(source.segment);
  antenna.currents = block.currents;
  if (block.ground) antenna.ground = block.ground->kind;
  return antenna;
}

}  // namespace radview
