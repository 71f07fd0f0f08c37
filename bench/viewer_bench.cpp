// The viewer's work on generated full-sphere listings of 5, 2 and 1 degree grids: locating the
// table with its peak, one vertical redraw, one horizontal picture, skipping records, and
// memchr over the same bytes as the machine's reference speed. Every benchmark reports the
// bytes its reads pass over, so that each speed reads as a fraction of memchr's.
//
// Bytes passed over: locating reads the listing up to the table's end, and finds the peak on
// the way when the table's lines are data lines of the usual form, as in these listings; a walk
// reads every record twice (the skips between reads are look-ups in the record index, which pass
// over nothing; without it they would pass over far more, which is why the literal walks are
// also shown, on the small grids only).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/listing_tables.h"
#include "cli/picture.h"
#include "console/text_screen.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

using testing::GeneratedListing;
using testing::ListingShape;

// Grid steps in degrees, as the benchmarks' argument.
constexpr int kGrids[] = {5, 2, 1};

// A generated listing of one grid, written once per process and kept for every benchmark.
const GeneratedListing& listingOf(int step) {
  static std::map<int, std::unique_ptr<GeneratedListing>> listings;
  auto& listing = listings[step];
  if (!listing) listing = std::make_unique<GeneratedListing>(ListingShape::fullSphere(step));
  return *listing;
}

int thetaCountOf(int step) {
  return 180 / step + 1;
}

// The listing open as the viewer has it after the table pass: table located, peak found.
struct OpenListing {
  explicit OpenListing(int step, std::size_t indexCapacity = RecordIndex::kDefaultCapacity)
      : listing(listingOf(step)), table(file, indexCapacity) {
    // The viewer opens names relative to the current directory.
    std::filesystem::current_path(listing.directory());
    file.open(listing.baseName() + ".OUT");
    extent = table.locatePatternTable();
    if (!extent) throw std::logic_error("no table in the generated listing");
    peak = table.findPeakGain(*extent);
  }
  ~OpenListing() { file.close(); }

  std::int64_t tableBytes() const { return extent->tableEnd - extent->firstRecord; }

  const GeneratedListing& listing;
  TextFile file{realFileSystem()};
  PatternTable table;
  std::optional<TableExtent> extent;
  float peak = 0;
};

struct Canvas {
  Canvas() : screen(textScreen, display) {}
  TextScreen textScreen;
  testing::FakeDisplay display;
  Screen screen;
};

void BM_LocateTableAndPeak(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step);
  for (auto _ : state) {
    open.file.seek(1);
    PatternTable table(open.file);
    std::optional<TableExtent> extent = table.locatePatternTable();
    benchmark::DoNotOptimize(table.findPeakGain(*extent));
  }
  state.SetBytesProcessed(state.iterations() * (open.extent->tableEnd - 1));
  state.counters["peak_dB"] = open.peak;
}

void BM_VerticalRedraw(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step);
  Canvas picture;
  const TraceTarget target{open.table, picture.screen};
  float azimuth = 0;
  for (auto _ : state) {
    open.file.seek(open.extent->firstRecord);
    drawFrame(picture.screen, Projection::Vertical, open.peak, azimuth);
    traceVertical(target, *open.extent, thetaCountOf(step) - 1, open.peak, azimuth);
    benchmark::DoNotOptimize(picture.screen.picture().data());
    azimuth = azimuth >= 355 ? 0 : azimuth + 5;  // as the arrow keys turn it
  }
  state.SetBytesProcessed(state.iterations() * 2 * open.tableBytes());
}

void horizontalPicture(benchmark::State& state, std::size_t indexCapacity, int thetaCount) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step, indexCapacity);
  Canvas picture;
  const TraceTarget target{open.table, picture.screen};
  for (auto _ : state) {
    open.file.seek(open.extent->firstRecord);
    drawFrame(picture.screen, Projection::Horizontal, open.peak, 0);
    traceHorizontal(target, *open.extent, thetaCount - 1, open.peak);
    benchmark::DoNotOptimize(picture.screen.picture().data());
  }
  state.SetBytesProcessed(state.iterations() * 2 * open.tableBytes());
}

void BM_HorizontalPicture(benchmark::State& state) {
  horizontalPicture(state, RecordIndex::kDefaultCapacity,
                    thetaCountOf(static_cast<int>(state.range(0))));
}

void BM_HorizontalPictureLiteral(benchmark::State& state) {
  horizontalPicture(state, 0, thetaCountOf(static_cast<int>(state.range(0))));
}

// The largest theta count the question takes, on a table of far fewer rows: every skip runs
// off the end of the data.
void BM_HorizontalPictureThetaCount32767(benchmark::State& state) {
  horizontalPicture(state, RecordIndex::kDefaultCapacity, 32767);
}

void BM_VerticalRedrawLiteral(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step, 0);
  Canvas picture;
  const TraceTarget target{open.table, picture.screen};
  for (auto _ : state) {
    open.file.seek(open.extent->firstRecord);
    drawFrame(picture.screen, Projection::Vertical, open.peak, 0);
    traceVertical(target, *open.extent, thetaCountOf(step) - 1, open.peak, 0);
    benchmark::DoNotOptimize(picture.screen.picture().data());
  }
  state.SetBytesProcessed(state.iterations() * 3 * open.tableBytes());
}

// Every record of the table skipped with its six reads, each after its own end-of-file test,
// as written out in the rules: the speed of the literal reads.
void BM_SkipRecordsLiterally(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step);
  const auto records = static_cast<std::int32_t>(thetaCountOf(step) * (360 / step + 1));
  TextFile& file = open.file;
  for (auto _ : state) {
    file.seek(open.extent->firstRecord);
    for (std::int32_t j = 0; j < records; ++j) {
      for (int k = 0; k < 5; ++k) {
        if (!file.atEnd()) file.readNumber();
      }
      if (!file.atEnd()) file.readStringView();
    }
    benchmark::DoNotOptimize(file.position());
  }
  state.SetBytesProcessed(state.iterations() * open.tableBytes());
}

// The table crossed a phi group at a time through the record index, as the horizontal walk
// does.
void BM_SkipRecordsIndexed(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step);
  const std::int32_t group = thetaCountOf(step);
  std::int64_t groups = 0;
  for (auto _ : state) {
    RecordStart at = open.table.firstRecord(*open.extent);
    while (PatternTable::hasRecord(*open.extent, at)) {
      at = open.table.skipRecords(at, group);
      benchmark::DoNotOptimize(at);
      ++groups;
    }
  }
  state.SetBytesProcessed(state.iterations() * open.tableBytes());
  state.counters["skips"] =
      benchmark::Counter(static_cast<double>(groups), benchmark::Counter::kIsRate);
}

// The parts of a redraw on their own: every record of the table read once, as the walks read
// them (a walk reads each twice); and the frame alone.
void BM_ReadRecords(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  OpenListing open(step);
  for (auto _ : state) {
    RecordStart at = open.table.firstRecord(*open.extent);
    open.table.seek(at);
    while (PatternTable::hasRecord(*open.extent, at)) {
      benchmark::DoNotOptimize(open.table.readRecord(at, at));
    }
  }
  state.SetBytesProcessed(state.iterations() * open.tableBytes());
}

// One redraw of the command line's side view after a drag step, as its window does it: the whole
// picture (frame, trace from a viewpoint off the horizon, the frame's texts again) and its
// hand-over to the display (a copy into the fake window; the real window's own cost is
// window_bench's BM_Present). Each iteration moves the view half a degree in azimuth and
// elevation, as a one-pixel drag does. The second argument: 0 the meridians, 1 with the
// parallels, 2 with the depth cue, 3 both.
void BM_DragRedraw(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  const auto variant = state.range(1);
  OpenListing open(step);
  const std::vector<ListedTable> tables = listTables(open.file, open.table);
  const PatternGrid grid = gridOf(open.table, tables.at(0), thetaCountOf(step));
  Canvas picture;
  TablePicture view;
  view.table = &tables.at(0);
  view.thetaCount = thetaCountOf(step);
  view.mesh = (variant & 1) != 0;
  view.depth = (variant & 2) != 0;
  float azimuth = 0, theta = 60;
  for (auto _ : state) {
    view.azimuth = azimuth;
    view.theta = theta;
    drawTablePicture(picture.screen, grid, view);
    picture.screen.present();
    azimuth = azimuth <= 0 ? 359.5f : azimuth - 0.5f;
    theta = theta >= 120 ? 60 : theta + 0.5f;
  }
  state.counters["presents"] = picture.display.presentCount;
}

void BM_DrawFrame(benchmark::State& state) {
  Canvas picture;
  const Projection kind = state.range(0) == 1 ? Projection::Horizontal : Projection::Vertical;
  for (auto _ : state) {
    drawFrame(picture.screen, kind, 3.61f, 35);
    benchmark::DoNotOptimize(picture.screen.picture().data());
  }
}

// The machine's reference: one memchr over the whole listing for a byte it does not hold.
void BM_MemchrReference(benchmark::State& state) {
  const std::string& bytes = listingOf(static_cast<int>(state.range(0))).bytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memchr(bytes.data(), 26, bytes.size()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Wall-clock time, as the earlier figures were taken (when the reader had a read-ahead thread,
// whose work the benchmark thread's processor time would not have shown).
void timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void grids(benchmark::internal::Benchmark* b) {
  for (int step : kGrids) b->Arg(step);
  timed(b);
}

BENCHMARK(BM_MemchrReference)->Apply(grids);
BENCHMARK(BM_LocateTableAndPeak)->Apply(grids);
BENCHMARK(BM_VerticalRedraw)->Apply(grids);
BENCHMARK(BM_HorizontalPicture)->Apply(grids);
BENCHMARK(BM_SkipRecordsLiterally)->Apply(grids);
BENCHMARK(BM_ReadRecords)->Apply(grids);
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(2)->Apply(timed);
BENCHMARK(BM_DragRedraw)->ArgsProduct({{5, 1}, {0, 1, 2, 3}})->Apply(timed);
BENCHMARK(BM_SkipRecordsIndexed)->Apply(grids);
BENCHMARK(BM_VerticalRedrawLiteral)->Arg(5)->Arg(2)->Apply(timed);
BENCHMARK(BM_HorizontalPictureLiteral)->Arg(5)->Apply(timed);
BENCHMARK(BM_HorizontalPictureThetaCount32767)->Arg(5)->Apply(timed);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
