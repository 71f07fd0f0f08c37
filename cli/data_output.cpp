// radview --csv with --chart or --cut: what the picture shows, as comma-separated values on
// standard output instead of the picture.
#include <string>
#include <vector>

#include "cli/chart.h"
#include "cli/run.h"
#include "cli/value_text.h"
#include "console/console_streams.h"
#include "runtime/printable_text.h"
#include "viewer/polar_cut.h"

namespace radview {

namespace {

// Writes the text whole, or returns the failure standard output reports.
Result<> written(ConsoleStreams& console, const std::string& text, Language language) {
  if (const Expected<void, std::string> done = console.writeOut(text); !done) {
    return unexpected(writeFailure(language, done.error()));
  }
  return {};
}

}  // namespace

Result<> CommandLineRun::chartData() {
  return written(console_, chartCsv(sweep_, line_.chart.value_or(kDefaultChartSeries)), language());
}

Result<> CommandLineRun::cutData() {
  const ListedTable& listed = tables_[firstTable()];
  warnAboutGroups(listed);
  const Result<PatternGrid> grid = reading([&] { return gridOf(listed); });
  if (!grid) return unexpected(grid.error());
  const TablePicture picture = pictureOf(listed, *grid);
  const bool azimuth = picture.cut->kind == CutRequest::Kind::Azimuth;
  const PolarCut cut = cutOfPicture(*grid, picture);
  // The angle as the cut's picture lays it out, and the gain column by the listing's name.
  const std::vector<Field> header{std::string(azimuth ? "phi_deg" : "theta_deg"),
                                  printableText(listed.gainName) + "_dbi"};
  std::string text = csvRow(header) + "\n";
  for (const CutPoint& point : cut.points) {
    const std::vector<Field> row{fixedDecimals(point.angle, 2), fixedDecimals(point.gain, 2)};
    text += csvRow(row) + "\n";
  }
  return written(console_, text, language());
}

}  // namespace radview
