// The summary's antenna columns on real listings: the wires and segments, the overall lengths
// along X, Y and Z that the decks gave their wires, and the ground, the same on every row.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

std::string structureFixture(const char* name) {
  return testing::readWholeFile(std::filesystem::path(RADVIEW_SOURCE_DIR) /
                                "tests/viewer/structure/fixtures" / name);
}

// The last eight fields of each line after the header.
std::vector<std::string> antennaFields(const std::string& text, std::size_t line) {
  std::istringstream lines(text);
  std::string row;
  for (std::size_t k = 0; k <= line; ++k) std::getline(lines, row);
  std::istringstream fields(row);
  std::vector<std::string> all;
  for (std::string field; fields >> field;) all.push_back(field);
  // Counted from the end, so the columns before these do not matter; the line must hold at least
  // eight words.
  return std::vector<std::string>(all.end() - 8, all.end());
}

TEST(AntennaSummary, WiresSegmentsExtentAndGround) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t rows;
    std::vector<std::string> fields;
  };
  // A dash marks a value that is missing: free and perfect ground have no constants, and a listing
  // without structure still names its ground.
  const Case cases[] = {
      {"yagi5",
       testing::readWholeFile(testing::exampleListing("yagi5.out")),
       3,
       {"5", "105", "17.000", "10.520", "0.000", "free", "-", "-"}},
      {"vertical",
       testing::readWholeFile(testing::exampleListing("vertical.out")),
       1,
       {"1", "10", "0.000", "0.000", "0.250", "perfect", "-", "-"}},
      {"moved",
       structureFixture("moved.out"),
       1,
       {"2", "10", "1.500", "0.000", "0.000", "free", "-", "-"}},
      {"finite",
       structureFixture("finite_ground.out"),
       1,
       {"1", "5", "0.000", "0.000", "0.250", "finite", "13.000", "0.005000"}},
      {"no structure",
       structureFixture("no_structure.out"),
       1,
       {"-", "-", "-", "-", "-", "free", "-", "-"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CommandLineRig run(test.bytes);
    ASSERT_EQ(run({"--summary", kListing}), 0) << run.console.error;
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(antennaFields(run.console.out, 0),
              (std::vector<std::string>{"wires", "segments", "ext_x_m", "ext_y_m", "ext_z_m",
                                        "ground", "eps_r", "sig_s_m"}));
    for (std::size_t row = 1; row <= test.rows; ++row) {
      EXPECT_EQ(antennaFields(run.console.out, row), test.fields) << row;
    }
  }
}

TEST(AntennaSummary, JsonKeysComeLast) {
  CommandLineRig run(structureFixture("finite_ground.out"));
  ASSERT_EQ(run({"--summary", "--json", "--sources", kListing}), 0) << run.console.error;
  const std::string& line = run.console.out;
  const std::size_t sources = line.find(R"("sources":[)");
  // The closing brace and the newline are part of the search, so these keys must end the object.
  const std::size_t antenna = line.find(
      R"(,"wires":1,"segments":5,"extent_x_m":0.000,"extent_y_m":0.000,"extent_z_m":0.250,)"
      R"("ground":"finite","ground_permittivity":13.000,"ground_conductivity_s_m":0.005000})"
      "\n");
  // npos is the largest size_t, so a missing antenna part would pass the order check below.
  ASSERT_NE(sources, std::string::npos) << line;
  ASSERT_NE(antenna, std::string::npos) << line;
  EXPECT_LT(sources, antenna);
}

}  // namespace
}  // namespace radview
