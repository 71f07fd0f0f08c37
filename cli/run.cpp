#include "cli/run.h"

#include "cli/summary.h"
#include "console/console_streams.h"
#include "listing/file_system.h"
#include "listing/text_file.h"
#include "runtime/printable_text.h"
#include "runtime/runtime_error.h"

namespace radview {

namespace {

constexpr std::string_view kProgram = "radview: ";

int reportWriteErrorOn(ConsoleStreams& console, const OutputStreamFailure& failure) {
  console.writeError(std::string(kProgram) + "write error: " + failure.what() + "\n");
  return kExitFailure;
}

}  // namespace

std::optional<int> answerWithoutListing(const ParsedCommandLine& parsed, ConsoleStreams& console,
                                        std::string_view version) {
  if (const auto* request = std::get_if<Request>(&parsed)) {
    try {
      console.writeOut(*request == Request::Help ? usageText()
                                                 : "radview " + std::string(version) + "\n");
    } catch (const OutputStreamFailure& failure) {
      return reportWriteErrorOn(console, failure);
    }
    return kExitSuccess;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    console.writeError(std::string(kProgram) + printableText(error->message) +
                       "\nTry 'radview --help' for more information.\n");
    return kExitUsage;
  }
  return std::nullopt;
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::int64_t lineOfPosition(TextFile& file) {
  try {
    return file.countLineEnds(1, file.position()) + 1;
  } catch (const RuntimeError&) {
    return 0;
  }
}

CommandLineRun::CommandLineRun(const CommandLine& line, TextFile& file, ConsoleStreams& console)
    : line_(line), file_(file), console_(console), table_(file) {
  switch (line_.gain) {
    case GainChoice::Total:
      table_.setGainColumn(GainColumn::Total);
      break;
    case GainChoice::Vertical:
      table_.setGainColumn(GainColumn::Vertical);
      break;
    case GainChoice::Horizontal:
      table_.setGainColumn(GainColumn::Horizontal);
      break;
  }
}

std::string CommandLineRun::shownName() const {
  return printableText(line_.listing);
}

void CommandLineRun::report(std::string_view what) const {
  console_.writeError(std::string(kProgram) + shownName() + ": " + std::string(what) + "\n");
}

int CommandLineRun::reportListingError(const RuntimeError& error) {
  const std::int64_t line = lineOfPosition(file_);
  report((line > 0 ? "line " + std::to_string(line) + ": " : std::string()) +
         std::string(errorMessage(error.code())));
  return kExitFailure;
}

int CommandLineRun::reportWriteError(const OutputStreamFailure& failure) const {
  return reportWriteErrorOn(console_, failure);
}

std::optional<int> CommandLineRun::prepare() {
  try {
    file_.openPath(line_.listing);
  } catch (const PathRefused& refused) {
    report(refused.what());
    return kExitFailure;
  } catch (const RuntimeError& error) {
    report(errorMessage(error.code()));
    return kExitFailure;
  }
  try {
    tables_ = listTables(file_, table_);
  } catch (const RuntimeError& error) {
    return reportListingError(error);
  }
  if (tables_.empty()) {
    report("no radiation pattern table");
    return kExitFailure;
  }
  if (line_.table &&
      (*line_.table < 1 || static_cast<std::size_t>(*line_.table) > tables_.size())) {
    const std::size_t count = tables_.size();
    report("no table " + std::to_string(*line_.table) + ": the listing has " +
           std::to_string(count) + (count == 1 ? " pattern table" : " pattern tables"));
    return kExitFailure;
  }
  return std::nullopt;
}

int CommandLineRun::list() {
  std::vector<ListedTable> listed;
  for (const ListedTable& table : tables_) {
    if (!selects(table.number)) continue;
    listed.push_back(table);
    // The grid as --theta-count divides it.
    if (line_.thetaCount) {
      warnAboutGroups(table, "listed");
      listed.back().thetaCount = *line_.thetaCount;
    }
  }
  try {
    console_.writeOut(tableListText(listed));
  } catch (const OutputStreamFailure& failure) {
    return reportWriteError(failure);
  }
  return kExitSuccess;
}

int CommandLineRun::summary() {
  std::vector<SummaryEntry> entries;
  try {
    for (const ListedTable& listed : tables_) {
      if (!selects(listed.number)) continue;
      if (line_.thetaCount) warnAboutGroups(listed, "measured");
      entries.push_back(summaryEntryOf(listed.number, listed.frequencyAsFloat(),
                                       gridOf(table_, listed, thetaCountOf(listed)),
                                       listed.gainName));
    }
  } catch (const RuntimeError& error) {
    return reportListingError(error);
  }
  try {
    console_.writeOut(line_.json ? summaryJsonLines(entries) : summaryText(entries));
  } catch (const OutputStreamFailure& failure) {
    return reportWriteError(failure);
  }
  return kExitSuccess;
}

std::int32_t CommandLineRun::thetaCountOf(const ListedTable& table) const {
  if (line_.thetaCount) return *line_.thetaCount;
  return std::max<std::int32_t>(table.thetaCount, 1);
}

TablePicture CommandLineRun::pictureOf(const ListedTable& table) const {
  TablePicture picture{
      .table = &table,
      .thetaCount = thetaCountOf(table),
      .projection = line_.projection,
      .azimuth = line_.azimuth,
      .showFrequency = tables_.size() > 1,
      .cut = line_.cut,
      .fileName = fileNameOf(line_.listing),
  };
  // A table of one cut is drawn as that cut, unless a projection is asked for; a GIF is always
  // the side view turning.
  const bool turning = line_.output && line_.outputFormat == OutputFormat::Gif;
  if (!picture.cut && !line_.projectionGiven && !turning) {
    picture.cut = singleCutOf(table, picture.thetaCount);
  }
  return picture;
}

void CommandLineRun::warnAboutGroups(const ListedTable& table, std::string_view done) const {
  const std::int32_t count = thetaCountOf(table);
  if (table.records % count == 0) return;
  report("table " + std::to_string(table.number) + ": its " + std::to_string(table.records) +
         " records are not whole phi groups of " + std::to_string(count) +
         (count == 1 ? " theta value" : " theta values") + "; " + std::string(done) +
         " as they are");
}

}  // namespace radview
