// The figures of merit and the polar cuts on full-sphere grids (theta 0…180, phi 0…360) of the
// generated pattern held in memory: the figures of one table (with and without making its grid,
// which finds the peak), the cuts through its peak, the picture of its azimuth cut, and the
// figures and summary lines of 100 tables of 5° spheres, as --summary of a long frequency sweep
// needs them. The argument is the grid step in degrees.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cli/picture.h"
#include "cli/summary.h"
#include "console/text_screen.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/listing_generator.h"
#include "viewer/figures_of_merit.h"
#include "viewer/pattern_grid.h"
#include "viewer/polar_cut.h"

namespace radview {
namespace {

// Gains rounded to hundredths, as a listing holds them.
PatternGrid sphereOf(int step, double offset = 0) {
  std::vector<GridRecord> records;
  const int thetaCount = 180 / step + 1;
  for (int phi = 0; phi <= 360; phi += step) {
    for (int theta = 0; theta <= 180; theta += step) {
      const double gain = std::round((testing::patternGain(theta, phi) + offset) * 100) / 100;
      records.push_back(
          {static_cast<float>(theta), static_cast<float>(phi), static_cast<float>(gain)});
    }
  }
  return PatternGrid(std::move(records), thetaCount);
}

const PatternGrid& gridOf(int step) {
  static std::map<int, PatternGrid> grids;
  auto found = grids.find(step);
  if (found == grids.end()) found = grids.emplace(step, sphereOf(step)).first;
  return found->second;
}

void BM_FiguresOf(benchmark::State& state) {
  const PatternGrid& grid = gridOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(figuresOf(grid));
  state.SetItemsProcessed(state.iterations() * grid.recordCount());
  state.counters["records"] = grid.recordCount();
}

// The grid made from the records as read (a copy of them here), its peak found on the way, and
// its figures.
void BM_GridAndFiguresOf(benchmark::State& state) {
  const PatternGrid& grid = gridOf(static_cast<int>(state.range(0)));
  const std::vector<GridRecord> records(grid.records().begin(), grid.records().end());
  for (auto _ : state) {
    std::vector<GridRecord> copy = records;
    const PatternGrid made(std::move(copy), grid.thetaCount());
    benchmark::DoNotOptimize(figuresOf(made));
  }
  state.SetItemsProcessed(state.iterations() * grid.recordCount());
}

void BM_MakeCut(benchmark::State& state, CutKind kind) {
  const PatternGrid& grid = gridOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(makeCut(grid, kind));
}

void BM_DrawAzimuthCut(benchmark::State& state) {
  const PatternGrid& grid = gridOf(static_cast<int>(state.range(0)));
  const PolarCut cut = makeCut(grid, CutKind::Azimuth);
  TextScreen textScreen;
  testing::FakeDisplay display;
  Screen screen(textScreen, display);
  const CutCaptions captions{"GRID.OUT", 300.0f, "TOTAL", &cutWordsOf(Language::English)};
  for (auto _ : state) {
    drawPolarCut(screen, cut, captions);
    benchmark::DoNotOptimize(screen.picture().data());
  }
  state.counters["points"] = static_cast<double>(cut.points.size());
}

// 100 tables of 5° spheres, each a little different: figures and one summary line each.
void BM_SummaryOf100Tables(benchmark::State& state) {
  std::vector<PatternGrid> tables;
  for (int i = 0; i < 100; ++i) tables.push_back(sphereOf(5, 0.01 * i));
  for (auto _ : state) {
    std::string text = summaryHeader() + "\n";
    for (int i = 0; i < 100; ++i) {
      text += summaryLine(summaryEntryOf(i + 1, 14.0f + 0.01f * i, tables[i], "TOTAL")) + "\n";
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

BENCHMARK(BM_FiguresOf)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GridAndFiguresOf)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MakeCut, Azimuth, CutKind::Azimuth)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MakeCut, Elevation, CutKind::Elevation)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_DrawAzimuthCut)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SummaryOf100Tables)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
