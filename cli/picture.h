// The picture of one table as the command line draws it, from the table's grid in memory: the
// dialogue's frame, tracer and screen, with the command line's rules (every theta row of the
// view from above, rings closed round the full circle, the true peak as the scale, the frame's
// texts printed again over the pattern, and the frequency when the listing has several tables).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/command_line.h"
#include "cli/listing_tables.h"
#include "viewer/pattern_grid.h"
#include "viewer/pattern_table.h"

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
};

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

// Clears the screen and draws the whole picture of the table from its grid, read with the
// picture's theta count. For a cut, returns where it was drawn.
std::optional<DrawnCut> drawTablePicture(Screen& screen, const PatternGrid& grid,
                                         const TablePicture& picture);

}  // namespace radview
