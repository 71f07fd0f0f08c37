// The command line, headless, on an arbitrary listing with arbitrary options: every run must
// end with an exit status of 0, 1 or 2, a failure must say why on standard error, and a run
// that succeeds in writing a picture must have written one. No crash, no hang, no leak, no
// undefined behaviour.
//
// Input:
//   byte 0  bits 0-2 what is asked: --list, --summary, --summary --json, a PNG, an SVG, an
//           azimuth cut as PNG, an elevation cut as SVG, the view from above as PNG; bits 3-4
//           the gain column (total, vertical, horizontal, total); bit 5 a theta count from byte
//           1; bit 6 a table number from byte 2; bit 7 a cut's angle from byte 3, and where no
//           cut is drawn: --csv with --list, --csv --sources with --summary, --sources with
//           --summary --json, the sweep chart instead of the side view as SVG, the antenna in
//           its currents' colours in the side view's PNG, and the antenna alone in place of
//           the view from above
//   byte 1  the theta count (1 to 256)
//   byte 2  the table number (signed)
//   byte 3  the azimuth, or the cut's angle, in degrees (signed, times 3)
//   then the listing.
// A PNG of the side view that was written is followed by the window's side view of the same
// table from the elevation byte 1 gives (0 to 180, in halves of a degree above 180 steps),
// with the parallels (byte 2's bit 0) and the depth cue (bit 1): it may raise what a picture
// raises, and otherwise leaves colour 15 current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"
#include "tests/support/screen_fixture.h"

namespace radview::fuzzing::command_line_target {

inline void viewFromAnElevation(CommandLineRun& run, const std::uint8_t* data, int azimuth) {
  const ListedTable& listed = run.tables()[run.firstTable()];
  // Read without a fault: the picture of the same table was written.
  const PatternGrid grid = run.gridOf(listed);
  TablePicture picture = run.pictureOf(listed, grid);
  if (picture.cut || picture.projection != Projection::Vertical) return;
  picture.azimuth = static_cast<float>(azimuth);
  picture.theta = data[1] <= 180 ? static_cast<float>(data[1]) : (data[1] - 180) * 0.5f + 0.25f;
  picture.mesh = (data[2] & 1) != 0;
  picture.depth = (data[2] & 2) != 0;
  testing::ScreenFixture canvas;
  try {
    drawTablePicture(canvas.screen, grid, picture);
  } catch (const RuntimeError&) {
    return;  // the program's fatal end, as for any picture
  }
  if (canvas.screen.currentColor() != 15) std::abort();
}

inline int run(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t flags = data[0];
  std::vector<std::string> words;
  const int angle = static_cast<std::int8_t>(data[3]) * 3;
  const char* const gains[] = {"total", "vertical", "horizontal", "total"};
  words.push_back("--gain=" + std::string(gains[(flags >> 3) & 3]));
  if ((flags & 0x20) != 0) words.push_back("--theta-count=" + std::to_string(data[1] + 1));
  if ((flags & 0x40) != 0) {
    words.push_back("--table=" + std::to_string(static_cast<std::int8_t>(data[2])));
  }
  const bool bit7 = (flags & 0x80) != 0;
  const std::string cutAngle = bit7 ? "=" + std::to_string(angle) : "";
  switch (flags & 7) {
    case 0:
      words.push_back("--list");
      if (bit7) words.push_back("--csv");
      break;
    case 1:
      words.push_back("--summary");
      if (bit7) words.insert(words.end(), {"--csv", "--sources"});
      break;
    case 2:
      words.insert(words.end(), {"--summary", "--json"});
      if (bit7) words.push_back("--sources");
      break;
    case 3:
      words.insert(words.end(), {"--azimuth=" + std::to_string(angle), "-o", "out.png"});
      if (bit7) words.push_back("--currents");
      break;
    case 4:
      // The chart takes every table: no --table with it.
      if (bit7 && (flags & 0x40) == 0) words.push_back("--chart=gain,fb,fr,swr,r,x");
      words.insert(words.end(), {"-o", "out.svg"});
      break;
    case 5:
      words.insert(words.end(), {"--cut=azimuth" + cutAngle, "-o", "out.png"});
      break;
    case 6:
      words.insert(words.end(), {"--cut=elevation" + cutAngle, "-o", "out.svg"});
      break;
    default:
      words.insert(words.end(), {bit7 ? "--structure-only" : "--horizontal", "-o", "out.png"});
      break;
  }
  words.push_back(testing::FakeFileSystem::kListingPath);
  const std::vector<std::string_view> arguments(words.begin(), words.end());

  testing::FakeFileSystem files(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
  testing::FakeConsoleStreams console;
  testing::FakeOutputFiles outputs;
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  const Diagnostics diagnostics(console);
  int status = 0;
  if (const std::optional<Result<>> answered = answerWithoutListing(parsed, console, "fuzz")) {
    status = diagnostics.statusOf(*answered);
  } else {
    TextFile file(files);
    CommandLineRun run(std::get<CommandLine>(parsed), file, console);
    if (const Result<> prepared = run.prepare(); !prepared) {
      status = diagnostics.statusOf(prepared);
    } else {
      status = diagnostics.statusOf(run.runWithoutDisplay(outputs));
      const bool picture = !run.commandLine().list && !run.commandLine().summary;
      if (picture && status == 0 && outputs.files.size() != 1) std::abort();
      if (status == 0 && (flags & 7) == 3) viewFromAnElevation(run, data, angle);
    }
  }
  if (status != 0 && status != 1 && status != 2) std::abort();
  if (status != 0 && console.error.rfind("radview: ", 0) != 0) std::abort();
  return 0;
}

}  // namespace radview::fuzzing::command_line_target
