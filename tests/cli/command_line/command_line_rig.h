// One run of the command line on a listing held in memory, as radview runs it but for the
// window: what it prints, what it writes and its exit status.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/run.h"
#include "listing/text_file.h"
#include "tests/support/fake_console_streams.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_output_files.h"

namespace radview {

inline constexpr const char* kListing = "/WORK/LISTING.OUT";

// One run on a listing held at kListing.
struct CommandLineRig {
  explicit CommandLineRig(std::string bytes) : files(std::move(bytes)) {}

  // `language` is the environment's.
  int operator()(std::vector<std::string_view> arguments, Language language = Language::English) {
    const ParsedCommandLine parsed = parseCommandLine(arguments, language);
    const Diagnostics diagnostics(console, language);
    if (const std::optional<Result<>> answered =
            answerWithoutListing(parsed, console, "9.9.9", language)) {
      return diagnostics.statusOf(*answered);
    }
    TextFile file(files);
    CommandLineRun run(std::get<CommandLine>(parsed), file, console);
    const CommandLine& line = run.commandLine();
    if (const Result<> prepared = run.prepare(); !prepared) return diagnostics.statusOf(prepared);
    if (!line.list && !line.summary && !line.output && !line.csv) return -1;  // the window
    return diagnostics.statusOf(run.runWithoutDisplay(outputs));
  }

  testing::FakeFileSystem files;
  testing::FakeConsoleStreams console;
  testing::FakeOutputFiles outputs;
};

}  // namespace radview
