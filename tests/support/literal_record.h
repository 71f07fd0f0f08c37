// A record of the pattern table read as the rules state it, item by item: the reference the
// viewer's fast reads are held to, on the product's reader or on the literal one.
#pragma once

#include "viewer/pattern_table.h"

namespace radview::testing {

// Theta, phi, the two gains of the polarisations (read past), the total gain, and the rest of
// the line as a string item.
template <class File>
PatternRecord readRecordLiterally(File& file) {
  PatternRecord r;
  r.theta = file.readNumber();
  r.phi = file.readNumber();
  file.readNumber();
  file.readNumber();
  r.totalGain = file.readNumber();
  file.readString();
  return r;
}

}  // namespace radview::testing
