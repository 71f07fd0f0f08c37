// A reader of one section of a listing: the lines after a heading such as
// "--------- ANTENNA INPUT PARAMETERS ---------", into the frequency block they belong to.
#pragma once

#include <string_view>

#include "viewer/frequency_block.h"

namespace radview {

class SectionReader {
 public:
  virtual ~SectionReader() = default;
  // The section's heading was read: what follows belongs to `block`.
  virtual void begin(FrequencyBlock& block) = 0;
  // Takes the next line of the section, without its line end; returns whether the section may
  // go on after it.
  virtual bool readLine(std::string_view line, FrequencyBlock& block) = 0;
};

}  // namespace radview
