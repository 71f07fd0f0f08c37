// What a listing prints for one frequency besides its pattern tables: the part from one
// FREQUENCY line to the next, with the values its sections hold.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/listed_number.h"

namespace radview {

// One row of ANTENNA INPUT PARAMETERS: a source, on segment `segment` of wire `tag`.
struct SourceFeed {
  std::int32_t tag = 0;
  std::int32_t segment = 0;
  ListedNumber voltageReal, voltageImaginary;  // volts
  ListedNumber currentReal, currentImaginary;  // amperes
  ListedNumber resistance, reactance;          // ohms: the impedance R + jX
  ListedNumber conductance, susceptance;       // siemens: the admittance
  ListedNumber power;                          // watts
  friend bool operator==(const SourceFeed&, const SourceFeed&) = default;
};

// POWER BUDGET; a line the listing lacks leaves its value out.
struct PowerBudget {
  std::optional<ListedNumber> inputPower;     // watts
  std::optional<ListedNumber> radiatedPower;  // watts
  std::optional<ListedNumber> structureLoss;  // watts
  std::optional<ListedNumber> networkLoss;    // watts
  std::optional<ListedNumber> efficiency;     // percent
  friend bool operator==(const PowerBudget&, const PowerBudget&) = default;
};

// The AVERAGE POWER GAIN line that follows a pattern table that asked for it: the power gain
// averaged over the solid angle the pattern covers (a ratio, 1 for a lossless antenna over the
// whole sphere), and that solid angle in units of pi steradians (4 for the whole sphere).
struct AverageGain {
  ListedNumber gain;
  std::optional<ListedNumber> solidAngle;
  friend bool operator==(const AverageGain&, const AverageGain&) = default;
};

// ANTENNA ENVIRONMENT: free space, a perfect ground or a finite one with its relative
// dielectric constant and conductivity (siemens per metre), as far as the listing gives them.
struct Ground {
  enum class Kind { FreeSpace, Perfect, Finite };
  Kind kind = Kind::FreeSpace;
  std::optional<ListedNumber> permittivity;
  std::optional<ListedNumber> conductivity;
  friend bool operator==(const Ground&, const Ground&) = default;
};

// A row of CURRENTS AND LOCATION: the current on segment `segment` of wire `tag`.
struct SegmentCurrent {
  std::int32_t segment = 0;
  std::int32_t tag = 0;
  double magnitude = 0;  // amperes
  double phase = 0;      // degrees
  friend bool operator==(const SegmentCurrent&, const SegmentCurrent&) = default;
};

struct FrequencyBlock {
  // 1 for the first FREQUENCY line; 0 for what comes before any, which has no frequency.
  std::int32_t number = 0;
  std::optional<double> frequencyMHz;
  std::vector<SourceFeed> sources;  // in the listing's order
  std::optional<PowerBudget> budget;
  std::optional<Ground> ground;
  std::vector<SegmentCurrent> currents;  // in the listing's order
  // The pattern tables found in the block so far.
  std::int32_t tables = 0;
  friend bool operator==(const FrequencyBlock&, const FrequencyBlock&) = default;
};

}  // namespace radview
