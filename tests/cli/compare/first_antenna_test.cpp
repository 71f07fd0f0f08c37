// The antenna alone on a command line that names several listings, tables or gain columns: the
// first listing's, at the first table named, drawn as that listing alone draws it; an --output
// that is a listing not read is still refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/compared_patterns.h"
#include "cli/compared_run.h"
#include "cli/diagnostics.h"
#include "cli/first_antenna.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

const std::string kYagi5 = "/WORK/yagi5.out";
const std::string kYagi3 = "/WORK/yagi3.out";

struct Rig {
  Rig() {
    files.addFile(kYagi5, testing::readWholeFile(testing::exampleListing("yagi5.out")));
    files.addFile(kYagi3, testing::readWholeFile(testing::exampleListing("yagi3.out")));
  }

  // Writes the command line's --output as radview does: the comparison's picture, or the single
  // run's of the first listing.
  int write(std::vector<std::string_view> arguments) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    const Diagnostics diagnostics(console);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
      ADD_FAILURE() << error->message;
      return -1;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (drawsComparison(line)) {
      ComparedListings listings(line, files, console);
      if (const Result<> prepared = listings.prepare(); !prepared) {
        return diagnostics.statusOf(prepared);
      }
      return diagnostics.statusOf(writeComparedOutput(listings, outputs));
    }
    const CommandLine single = line.structureOnly ? firstListingLine(line) : line;
    TextFile file(files);
    CommandLineRun run(single, file, console);
    if (const Result<> prepared = run.prepare(); !prepared) return diagnostics.statusOf(prepared);
    if (const Result<> spared = outputSparesListings(line, outputs); !spared) {
      return diagnostics.statusOf(spared);
    }
    return diagnostics.statusOf(run.runWithoutDisplay(outputs));
  }

  // The SVG the command line writes with "-o x.svg" after its options.
  std::string svgOf(std::vector<std::string_view> arguments) {
    arguments.insert(arguments.begin(), {"-o", "x.svg"});
    EXPECT_EQ(write(arguments), 0) << console.error;
    return outputs.files["x.svg"];
  }

  testing::FakeFileSystem files;
  testing::FakeConsoleStreams console;
  testing::FakeOutputFiles outputs;
};

TEST(FirstAntenna, SeveralListingsTablesOrColumnsDrawTheFirstListingsAntennaAlone) {
  struct Case {
    std::vector<std::string_view> compared;
    std::vector<std::string_view> alone;
  };
  const Case cases[] = {
      {{"--structure-only", kYagi5, kYagi3}, {"--structure-only", kYagi5}},
      {{"--structure-only", kYagi3, kYagi5}, {"--structure-only", kYagi3}},
      {{"--structure-only", "--table", "all", kYagi5}, {"--structure-only", kYagi5}},
      // The currents are those of the first table named.
      {{"--structure-only", "--currents", "--table", "2,3", kYagi5, kYagi3},
       {"--structure-only", "--currents", "--table", "2", kYagi5}},
      {{"--structure-only", "--gain", "total,vertical", kYagi5}, {"--structure-only", kYagi5}},
      {{"--structure-only", "--gain", "co,cross", kYagi5, kYagi3}, {"--structure-only", kYagi5}},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(std::string(one.compared.back()) + " " + std::string(one.compared[1]));
    Rig rig;
    const std::string compared = rig.svgOf(one.compared);
    EXPECT_NE(compared.find("NEC2 POST-PROCESSOR - Antenna"), std::string::npos);
    EXPECT_EQ(compared, Rig().svgOf(one.alone));
    EXPECT_EQ(rig.console.error, "");
  }
  // Which table is named shows in the currents.
  EXPECT_NE(Rig().svgOf({"--structure-only", "--currents", "--table", "2", kYagi5}),
            Rig().svgOf({"--structure-only", "--currents", kYagi5}));
}

TEST(FirstAntenna, AnOutputThatIsALaterListingIsRefused) {
  Rig rig;
  const std::string picture = "/WORK/listing.svg";
  rig.files.addFile(picture, testing::readWholeFile(testing::exampleListing("yagi3.out")));
  EXPECT_EQ(rig.write({"--structure-only", "-o", picture, kYagi5, picture}), 1);
  EXPECT_EQ(rig.console.error, "radview: " + picture + ": is the listing being read\n");
  EXPECT_TRUE(rig.outputs.files.empty());
}

}  // namespace
}  // namespace radview
