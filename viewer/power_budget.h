// POWER BUDGET: a line "NAME = VALUE UNIT" for each of the input power, the radiated power,
// the structure loss and the network loss (watts) and the efficiency (percent).
//
//                                INPUT POWER   =  1.1403E-02 Watts
//                                EFFICIENCY    =  100.00 Percent
#pragma once

#include <string_view>

#include "viewer/section_reader.h"

namespace radview {

// Blank lines are passed over; the efficiency, or a line that is none of the five, ends the
// section.
class PowerBudgetReader final : public SectionReader {
 public:
  void begin(FrequencyBlock& block) override;
  bool readLine(std::string_view line, FrequencyBlock& block) override;
};

}  // namespace radview
