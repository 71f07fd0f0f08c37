/*
 * Extracts from a FREQUENCY block what the pictures need of the antenna, collects it block by
 * block until stopped, and words the view options suggested in place of a cut.
 */
#include "cli/table_antenna.h"

#include <cmath>
#include <utility>

#include "runtime/number_format.h"
#include "viewer/angles.h"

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
  // clear() alone would keep the vector's capacity.
  blocks_.shrink_to_fit();
}

std::vector<BlockAntenna> BlockAntennas::take() {
  return std::exchange(blocks_, {});
}

void BlockAntennas::blockEnded(const FrequencyBlock& block) {
  if (!stopped_) blocks_.push_back({block.frequencyMHz, tableAntennaOf(block)});
}

std::string antennaViewInsteadOf(const CutRequest& cut, const PatternGrid& grid) {
  if (cut.kind == CutRequest::Kind::Azimuth) return "--horizontal";
  // The view's azimuth is a quarter turn less than the plane's phi: phi 120.5 gives 30.5, written
  // with one decimal, while phi 120 gives plain 30.
  const double azimuth = degreesInCircle(static_cast<double>(grid.phiOfGroup(0)) - 90);
  const int decimals = azimuth == std::round(azimuth) ? 0 : 1;
  return "--vertical --azimuth " + fixedDecimals(azimuth, decimals);
}

}  // namespace radview
