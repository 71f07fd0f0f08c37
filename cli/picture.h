// The picture of one table as the command line draws it, from the table's grid in memory: the
// dialogue's frame, tracer and screen, with the command line's rules (every theta row of the
// view from above, rings closed round the full circle, the true peak as the scale, the frame's
// texts printed again over the pattern in the user's language, the axis letters where the axes
// point, the curves of a dense grid thinned, and the frequency when the listing has several
// tables).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/command_line.h"
#include "cli/listing_tables.h"
#include "cli/table_antenna.h"
#include "viewer/antenna_structure.h"
#include "viewer/pattern_grid.h"
#include "viewer/pattern_table.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {

class Screen;

struct TablePicture {
  const ListedTable* table = nullptr;
  std::int32_t thetaCount = 1;  // records per phi group, as the table's grid is read
  Projection projection = Projection::Vertical;
  float azimuth = 0;
  bool showFrequency = false;  // the listing holds more than one table
  // A polar cut instead of the spherical view, and the listing's name for its caption.
  std::optional<CutRequest> cut;
  std::string_view fileName;
  // The side view's elevation (90: on the horizon), its parallels and its depth cue.
  float theta = 90;
  bool mesh = false;
  bool depth = false;
  Language language = Language::English;
  // The column drawn (the table reader's), and whether the rings are relative to its own peak
  // rather than the total gain's.
  GainChoice gain = GainChoice::Total;
  bool ownPeak = false;
  // --every: one curve in N of each kind; none for the default (curveStrideOf).
  std::optional<std::int32_t> every{};
  // The listing's antenna and what the table's block adds (none when not read): drawn inside
  // the spherical views with showStructure, in the colours of its currents with `currents`, or
  // alone, in four views, with structureOnly; its farthest point at structureSize of the outer
  // circle.
  const AntennaStructure* structure = nullptr;
  const TableAntenna* tableAntenna = nullptr;
  bool showStructure = false;
  bool currents = false;
  bool structureOnly = false;
  float structureSize = kDefaultStructureSize;
};

// The stride that leaves curves at least 5 degrees apart on a grid of `step` degrees: the
// smallest N with N × step ≥ 5 (within 0.01 degrees), 1 for a step of 5 degrees or more or
// none at all, and at most kMostCurveStride.
std::int32_t curveStrideOf(float step);
inline constexpr std::int32_t kMostCurveStride = kMostEvery;

// Where a cut was drawn: the theta of its row or the phi of its plane, and the grid's step
// across cuts of its kind (theta for azimuth cuts, phi for elevation cuts), 0 with one.
struct DrawnCut {
  float angle = 0;
  float stepAcross = 0;
};

// Returns the table's records as the pictures, the figures and the cuts use them: theta, phi and
// the gain of the table reader's column, in phi groups of `thetaCount` records. Reads the table
// from the listing again; throws what the reader throws.
PatternGrid gridOf(PatternTable& table, const ListedTable& listed, std::int32_t thetaCount);

// Returns the spherical views' frame words in the language.
const FrameWords& frameWordsOf(Language language);

// The words of a cut's captions in the language, from the message table.
const CutWords& cutWordsOf(Language language);

// Returns the cut the picture asks for: through the total gain's peak by default whatever
// column is drawn, relative to that peak unless the picture asks for the column's own.
PolarCut cutOfPicture(const PatternGrid& grid, const TablePicture& picture);

// Returns whether the spherical view draws a line of the pattern at all: not the side view (its
// meridians) of a table of a single theta row, nor the view from above of one of a single phi
// group, nor any view of a single record.
bool drawsAPatternLine(const PatternGrid& grid, const TablePicture& picture);

// The message that says why the picture draws no line and what to use instead ("table {0} has
// a single theta row, ...: use --cut azimuth"); none when it draws one.
std::optional<Message> whyNoPatternLine(const PatternGrid& grid, const TablePicture& picture);

// Clears the screen and draws the whole picture of the table from its grid, read with the
// picture's theta count. For a cut, returns where it was drawn.
std::optional<DrawnCut> drawTablePicture(Screen& screen, const PatternGrid& grid,
                                         const TablePicture& picture);

}  // namespace radview
