// The values a NEC2 listing prints for each frequency, read for the tests by regular
// expressions, apart from the program's own readers: each FREQUENCY block's frequency, its
// sources' tag, segment and impedance, its power budget and the average gains after its
// tables, every number as the text the listing holds.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace radview::testing {

struct PrintedSource {
  int tag = 0;
  int segment = 0;
  std::string resistance, reactance;
};

struct PrintedBlock {
  double frequencyMHz = 0;
  std::vector<PrintedSource> sources;
  // By the line's name: "INPUT POWER", ..., "EFFICIENCY".
  std::map<std::string, std::string> budget;
  // The average gain and its solid angle, for each AVERAGE POWER GAIN line.
  std::vector<std::pair<std::string, std::string>> averages;
};

std::vector<PrintedBlock> printedBlocks(const std::string& listing);

// The significant digits of a number's text: those of its mantissa from the first non-zero
// one (all of them for a zero).
int significantDigits(std::string_view number);

// The number's text as a double.
double valueOf(const std::string& number);

}  // namespace radview::testing
