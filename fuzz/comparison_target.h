// Comparisons, headless, on an arbitrary listing read as two listings with arbitrary options:
// every run must end with an exit status of 0, 1 or 2, a failure must say why on standard
// error, and a picture that succeeds must have been written. No crash, no hang, no leak, no
// undefined behaviour.
//
// Input:
//   byte 0  bits 0-1 what is asked: an azimuth cut as PNG, an elevation cut as SVG, the side
//           view as PNG, --summary --compare --json; bits 2-3 the ring scale (sqrt, arrl,
//           linear with --range from byte 2, field); bit 4 --ref from byte 1; bit 5 --table all
//           (else 1-2); bit 6 --gain co,cross, else with bit 7 --gain total,horizontal; bit 7
//           alone: one listing rather than two
//   byte 1  the reference, in quarters of a dB (signed)
//   byte 2  the linear scale's range, 1 to 256 dB
//   then the listing, which both listings hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/compared_patterns.h"
#include "cli/compared_run.h"
#include "cli/diagnostics.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"

namespace radview::fuzzing::comparison_target {

inline int run(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const char* const first = "/WORK/A.OUT";
  const char* const second = "/WORK/B.OUT";
  std::vector<std::string> words;
  const char* const rings[] = {"sqrt", "arrl", "linear", "field"};
  words.push_back("--rings=" + std::string(rings[(flags >> 2) & 3]));
  if (((flags >> 2) & 3) == 2) words.push_back("--range=" + std::to_string(data[2] + 1));
  if ((flags & 0x10) != 0) {
    words.push_back("--ref=" + std::to_string(static_cast<std::int8_t>(data[1]) / 4.0));
  }
  words.push_back((flags & 0x20) != 0 ? "--table=all" : "--table=1-2");
  const bool oneListing = (flags & 0xC0) == 0x80;
  if ((flags & 0x40) != 0) {
    words.push_back("--gain=co,cross");
  } else if ((flags & 0x80) != 0) {
    words.push_back("--gain=total,horizontal");
  }
  const bool summary = (flags & 3) == 3;
  switch (flags & 3) {
    case 0:
      words.insert(words.end(), {"--cut=azimuth", "-o", "/WORK/out.png"});
      break;
    case 1:
      words.insert(words.end(), {"--cut=elevation", "-o", "/WORK/out.svg"});
      break;
    case 2:
      words.insert(words.end(), {"-o", "/WORK/out.png"});
      break;
    default:
      // The ring scale's options do not go with the summary.
      words = {"--summary", "--compare", "--json",
               (flags & 0x20) != 0 ? "--table=all" : "--table=1-2"};
      break;
  }
  words.push_back(first);
  if (!oneListing) words.push_back(second);
  const std::vector<std::string_view> arguments(words.begin(), words.end());

  const std::string listing(reinterpret_cast<const char*>(data) + 3, size - 3);
  testing::FakeFileSystem files;
  files.addFile(first, listing);
  files.addFile(second, listing);
  testing::FakeConsoleStreams console;
  testing::FakeOutputFiles outputs;
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  const Diagnostics diagnostics(console);
  int status = 0;
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    status = diagnostics.report({error->message, kExitUsage});
  } else if (summary) {
    status = listEachListing(std::get<CommandLine>(parsed), files, console, diagnostics);
  } else {
    ComparedListings listings(std::get<CommandLine>(parsed), files, console);
    if (const Result<> prepared = listings.prepare(); !prepared) {
      status = diagnostics.statusOf(prepared);
    } else {
      status = diagnostics.statusOf(writeComparedOutput(listings, outputs));
      if (status == 0 && outputs.files.size() != 1) std::abort();
    }
  }
  if (status != 0 && status != 1 && status != 2) std::abort();
  if (status != 0 && console.error.rfind("radview: ", 0) != 0) std::abort();
  return 0;
}

}  // namespace radview::fuzzing::comparison_target
