// The sections of a listing that describe the antenna and what flows on it:
//
//   the wire table           one row per wire of the deck, its last five numbers the radius, the
//                            segment count, the first and last segment and the tag:
//        1    -4.25000   -5.26000    0.00000   -4.25000    5.26000    0.00000    0.01000    21 1 21
//        1
//                            (an arc's or a helix's row has words in place of the ends)
//   SEGMENTATION DATA        one row per segment: number, centre X Y Z, length, the
//                            orientation angles alpha and beta, radius, the connections I- I I+
//                            and the tag
//   SURFACE PATCH DATA       one row per patch: number, centre X Y Z, unit normal X Y Z, area,
//                            the two unit tangents X Y Z
//   ANTENNA ENVIRONMENT      FREE SPACE, PERFECT GROUND or FINITE GROUND ..., with the finite
//                            ground's "RELATIVE DIELECTRIC CONST: 13.000" and
//                            "CONDUCTIVITY:  5.000E-03 MHOS/METER" (or "= ...")
//   CURRENTS AND LOCATION    one row per segment: number, tag, centre X Y Z and length in
//                            wavelengths, the current's real and imaginary part, magnitude and
//                            phase
//
// Both engines print the same columns; the classic ones' fixed columns may run two numbers
// together, which read as two. The structure's sections come before the first FREQUENCY line
// and are kept for the whole listing; the environment and the currents belong to their block.
#pragma once

#include <cstddef>
#include <string_view>

#include "viewer/antenna_structure.h"
#include "viewer/section_reader.h"

namespace radview {

// Most rows of each kind a listing keeps, so that memory stays bounded whatever it holds.
inline constexpr std::size_t kMostStructureRows = 200000;

// Return the row of each table, or nothing for any other line.
std::optional<StructureWire> wireOfRow(std::string_view line);
std::optional<StructureSegment> segmentOfRow(std::string_view line);
std::optional<StructurePatch> patchOfRow(std::string_view line);
std::optional<SegmentCurrent> currentOfRow(std::string_view line);

// Lines that are no wire row are passed over up to the next heading. A new wire table starts a
// new structure.
class WireTableReader final : public SectionReader {
 public:
  explicit WireTableReader(AntennaStructure& structure) : structure_(structure) {}
  void begin(FrequencyBlock& block) override;
  bool readLine(std::string_view line, FrequencyBlock& block) override;

 private:
  AntennaStructure& structure_;
};

// Rows of a table: header lines before the first row, and the first line after a row that is
// neither a row nor blank ends the section.
class StructureRowsReader : public SectionReader {
 public:
  void begin(FrequencyBlock& block) override;
  bool readLine(std::string_view line, FrequencyBlock& block) override;

 protected:
  static constexpr int kHeaderLines = 12;
  // Takes the line if it is a row; returns whether it was.
  virtual bool takeRow(std::string_view line, FrequencyBlock& block) = 0;
  virtual void clear(FrequencyBlock& block) = 0;

 private:
  int headerLines_ = 0;
  bool rowsStarted_ = false;
};

class SegmentationReader final : public StructureRowsReader {
 public:
  explicit SegmentationReader(AntennaStructure& structure) : structure_(structure) {}

 private:
  bool takeRow(std::string_view line, FrequencyBlock& block) override;
  void clear(FrequencyBlock& block) override;
  AntennaStructure& structure_;
};

class PatchDataReader final : public StructureRowsReader {
 public:
  explicit PatchDataReader(AntennaStructure& structure) : structure_(structure) {}

 private:
  bool takeRow(std::string_view line, FrequencyBlock& block) override;
  void clear(FrequencyBlock& block) override;
  AntennaStructure& structure_;
};

class CurrentsReader final : public StructureRowsReader {
 private:
  bool takeRow(std::string_view line, FrequencyBlock& block) override;
  void clear(FrequencyBlock& block) override;
};

// Reads up to the next heading.
class EnvironmentReader final : public SectionReader {
 public:
  void begin(FrequencyBlock& block) override;
  bool readLine(std::string_view line, FrequencyBlock& block) override;
};

}  // namespace radview
