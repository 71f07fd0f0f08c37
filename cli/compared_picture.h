// The picture of a comparison: every pattern on one cut or one spherical view, each in its own
// colour on the common ring scale and reference, with a legend line per pattern (its file,
// table, frequency and, when columns are compared, its column).
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/compared_patterns.h"

namespace radview {

class Screen;

// How the patterns are seen: as the command line's single picture is.
struct ComparedView {
  Projection projection = Projection::Vertical;
  float azimuth = 0;
  float theta = 90;
  bool mesh = false;
  std::optional<CutRequest> cut;
  // --structure, --currents or w: the first listing's antenna inside the spherical view.
  bool structure = false;
};

// Returns what a pattern's legend line says after its file's name: " tN F MHz", then its column
// when columns are compared.
std::string legendDetailOf(const ComparedPattern& pattern, bool withColumn);

// Clears the screen and draws the whole picture. For a cut, returns the angle it lies at.
std::optional<float> drawComparedPicture(Screen& screen, const ComparedListings& listings,
                                         const ComparedView& view);

}  // namespace radview
