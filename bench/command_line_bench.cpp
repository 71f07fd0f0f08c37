// What the command line adds to reading a listing: finding every table with its frequency,
// heading line, records, theta count and peak, against locating the dialogue's one table and its
// peak; on the generated 1° listing, and on a sweep of 100 tables of 5°.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/listing_tables.h"
#include "listing/text_file.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::ListingShape;

const std::string& listingOf(int tables) {
  static std::map<int, std::string> listings;
  std::string& bytes = listings[tables];
  if (bytes.empty()) {
    ListingShape shape = ListingShape::fullSphere(tables == 1 ? 1 : 5);
    if (tables > 1) {
      for (int k = 0; k < tables; ++k) shape.frequenciesMHz.push_back(14.0 + 0.05 * k);
    }
    bytes = testing::makeListing(shape);
  }
  return bytes;
}

struct OpenListing {
  explicit OpenListing(int tables) : files(listingOf(tables)) {
    file.openPath(FakeFileSystem::kListingPath);
  }
  FakeFileSystem files;
  TextFile file{files};
};

void BM_LocateTableAndPeak(benchmark::State& state) {
  OpenListing open(1);
  for (auto _ : state) {
    open.file.seek(1);
    PatternTable table(open.file);
    const std::optional<TableExtent> extent = table.locatePatternTable();
    if (!extent) throw std::logic_error("no table");
    benchmark::DoNotOptimize(table.findPeakGain(*extent));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(listingOf(1).size()));
}

void listAll(benchmark::State& state, int tables) {
  OpenListing open(tables);
  for (auto _ : state) {
    PatternTable table(open.file);
    const std::vector<ListedTable> listed = listTables(open.file, table);
    if (listed.size() != static_cast<std::size_t>(tables)) throw std::logic_error("tables");
    benchmark::DoNotOptimize(listed.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(listingOf(tables).size()));
}

// The same listing through the command line's table finder: the theta count, the records and
// the peak counted on the way, the frequency and the heading's line found alongside.
void BM_ListTables(benchmark::State& state) {
  listAll(state, 1);
}

void BM_ListTablesOfASweep(benchmark::State& state) {
  listAll(state, 100);
}

BENCHMARK(BM_LocateTableAndPeak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTablesOfASweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
