// The figures of merit of real listings: nec2c's listings of the decks in fixtures/ and of the
// examples, and the classic engine's listing of theta -180…0, for each of the three gain
// columns, against the figures worked out from the listing's numbers in the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/viewer/figures/listed_table.h"
#include "viewer/figures_of_merit.h"

namespace radview {
namespace {

using testing::ExpectedFigures;
using testing::ListedTable;

std::filesystem::path sourceDir() {
  return RADVIEW_SOURCE_DIR;
}

std::filesystem::path sharedListing() {
  const char* shared = std::getenv("RADVIEW_SHARED_DIR");
  if (shared == nullptr) return {};
  return std::filesystem::path(shared) / "listings" / "dip-4n.4out";
}

void expectWidth(const char* what, const std::optional<float>& actual,
                 const std::optional<double>& expected) {
  SCOPED_TRACE(what);
  ASSERT_EQ(actual.has_value(), expected.has_value());
  // The samples lie a thousandth of a degree apart on each side.
  if (actual) {
    EXPECT_NEAR(*actual, *expected, 0.0025);
  }
}

void checkListing(const std::filesystem::path& path, int thetaCount, int records) {
  SCOPED_TRACE(path.filename().string());
  const ListedTable table = testing::readListedTable(path);
  ASSERT_EQ(table.thetaCount, thetaCount);
  ASSERT_EQ(table.records.size(), static_cast<std::size_t>(records));
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(table.columnNames[column]);
    const PatternGrid grid = testing::gridOfColumn(table, column);
    const FiguresOfMerit figures = figuresOf(grid);
    const ExpectedFigures expected = testing::expectedFigures(table, column);
    ASSERT_TRUE(figures.peak);
    EXPECT_EQ(figures.peak->record, static_cast<std::int32_t>(expected.peak));
    ASSERT_EQ(figures.frontToBack.has_value(), expected.frontToBack.has_value());
    if (figures.frontToBack) {
      EXPECT_NEAR(*figures.frontToBack, *expected.frontToBack, 1e-4);
    }
    expectWidth("azimuth", figures.azimuthBeamwidth, expected.azimuth);
    expectWidth("elevation", figures.elevationBeamwidth, expected.elevation);
  }
}

TEST(RealListings, Nec2cDecks) {
  const std::filesystem::path fixtures = sourceDir() / "tests" / "viewer" / "figures" / "fixtures";
  checkListing(fixtures / "yagi.out", 37, 37 * 37);
  checkListing(fixtures / "dipole.out", 19, 19 * 37);
  checkListing(fixtures / "vertical.out", 19, 19 * 37);
  checkListing(fixtures / "inverted_v.out", 19, 19 * 37);
}

TEST(RealListings, Examples) {
  const std::filesystem::path examples = sourceDir() / "examples";
  checkListing(examples / "dipole.out", 37, 37 * 73);
  checkListing(examples / "yagi3.out", 37, 37 * 73);
  checkListing(examples / "vertical.out", 19, 19 * 73);
}

TEST(RealListings, ClassicEngineThetaMinus180To0) {
  const std::filesystem::path path = sharedListing();
  if (path.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no shared listings";
  checkListing(path, 37, 37 * 73);
  // A dipole along X: the peak is the first record, the nadir (theta -180); behind it, at phi
  // 180, the nadir again; round the nadir the elevation cut in the plane of phi 0 falls to
  // -3 dB 42.9° either side, between theta -140 and -135.
  const ListedTable table = testing::readListedTable(path);
  const FiguresOfMerit figures = figuresOf(testing::gridOfColumn(table, 2));
  ASSERT_TRUE(figures.peak);
  EXPECT_EQ(figures.peak->record, 0);
  EXPECT_EQ(figures.peak->gain, 1.92f);
  EXPECT_EQ(figures.frontToBack, 0.0f);
  EXPECT_FALSE(figures.azimuthBeamwidth);  // the nadir row: one direction, one gain
  ASSERT_TRUE(figures.elevationBeamwidth);
  EXPECT_NEAR(*figures.elevationBeamwidth, 2 * (180 - (140 - 5 * 0.44 / 0.75)), 1e-3);
}

}  // namespace
}  // namespace radview
