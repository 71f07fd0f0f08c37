// ANTENNA INPUT PARAMETERS: one row per source, after a few header lines.
//
//   TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS) ...
//     2    32  1.0000E+00  0.0000E+00  2.2805E-02  3.1005E-03  4.3054E+01 -5.8534E+00 ...
//
// A row is the tag and the segment, two whole numbers, and nine numbers: the voltage, the
// current, the impedance and the admittance as real and imaginary parts, and the power; the
// classic engines' fixed columns may print two numbers against each other. Whatever follows
// the nine is ignored.
#pragma once

#include <optional>
#include <string_view>

#include "viewer/section_reader.h"

namespace radview {

// Returns the source of a row, or nothing for any other line.
std::optional<SourceFeed> sourceOfRow(std::string_view line);

// Lines before the first row are header lines (at most kHeaderLines of them); the first line
// after a row that is not a row ends the section. A block keeps its first kMostSources rows, so
// that memory stays bounded whatever the listing holds.
class InputParametersReader final : public SectionReader {
 public:
  static constexpr int kHeaderLines = 6;
  static constexpr std::size_t kMostSources = 4096;

  void begin(FrequencyBlock& block) override;
  bool readLine(std::string_view line, FrequencyBlock& block) override;

 private:
  int headerLines_ = 0;
  bool rowsStarted_ = false;
};

}  // namespace radview
