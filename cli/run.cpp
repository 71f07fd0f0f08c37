#include "cli/run.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cli/summary.h"
#include "cli/summary_compare.h"
#include "console/console_streams.h"
#include "listing/file_system.h"
#include "listing/output_file.h"
#include "listing/text_file.h"
#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "runtime/runtime_error.h"
#include "viewer/angles.h"

namespace radview {

namespace {

// Holds back standard output while the listing is read from memory, and writes it whenever the
// reader may have to wait for the file, or once a few kilobytes are held: no line waits for
// more of the listing to be read, yet a run of small tables costs one write. Once standard
// output refuses a write, nothing more is written and failed() returns the failure.
class HeldOutput {
 public:
  HeldOutput(ConsoleStreams& console, TextFile& file, Language language)
      : console_(console), file_(file), language_(language) {
    file_.setBeforeFileRead([this] { flush(); });
  }
  ~HeldOutput() { file_.setBeforeFileRead(nullptr); }
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  // Both return false once standard output has refused a write.
  bool write(std::string_view text) {
    held_ += text;
    return held_.size() < kMostHeld || flush();
  }
  bool flush() {
    if (held_.empty() || failure_) return !failure_;
    const std::string text = std::exchange(held_, std::string());
    if (const Expected<void, std::string> written = console_.writeOut(text); !written) {
      failure_ = writeFailure(language_, written.error());
    }
    return !failure_;
  }
  const std::optional<Failure>& failed() const { return failure_; }

 private:
  static constexpr std::size_t kMostHeld = 8192;
  ConsoleStreams& console_;
  TextFile& file_;
  Language language_;
  std::string held_;
  std::optional<Failure> failure_;
};

}  // namespace

Failure writeFailure(Language language, std::string_view reason) {
  return Failure{say(language, Message::WriteError, {reason})};
}

std::optional<Result<>> answerWithoutListing(const ParsedCommandLine& parsed,
                                             ConsoleStreams& console, std::string_view version,
                                             Language language) {
  if (const auto* request = std::get_if<Request>(&parsed)) {
    const Expected<void, std::string> written = console.writeOut(
        *request == Request::Help ? usageText(language) : "radview " + std::string(version) + "\n");
    if (!written) return failure(writeFailure(language, written.error()).message);
    return Result<>();
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return failure(printableText(error->message), kExitUsage);
  }
  return std::nullopt;
}

std::string_view describeRefusal(PictureRefusal refusal, Language language) {
  switch (refusal) {
    case PictureRefusal::None:
      return {};
    case PictureRefusal::NoWindow:
      return wordsOf(Message::NoWindow, language);
    case PictureRefusal::NoTerminalPictures:
      return wordsOf(Message::NoTerminalPictures, language);
    case PictureRefusal::NoWindowNorTerminalPictures:
      break;
  }
  return wordsOf(Message::NoWindowNorTerminalPictures, language);
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::int64_t lineOfPosition(TextFile& file) {
  try {
    return lineOfPosition(file, file.position());
  } catch (const RuntimeError&) {
    return 0;
  }
}

std::int64_t lineOfPosition(TextFile& file, FilePosition position) {
  try {
    return file.countLineEnds(1, position) + 1;
  } catch (const RuntimeError&) {
    return 0;
  }
}

CommandLineRun::CommandLineRun(const CommandLine& line, TextFile& file, ConsoleStreams& console)
    : line_(line),
      file_(file),
      console_(console),
      diagnostics_(console, line.language),
      table_(file) {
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

Failure CommandLineRun::listingFailure(std::string_view what) const {
  return Failure{say(language(), Message::PathSays, {shownName(), what})};
}

void CommandLineRun::warn(std::string_view what) const {
  diagnostics_.say(listingFailure(what).message);
}

Failure CommandLineRun::failureOf(const RuntimeError& error) {
  const auto* fault = dynamic_cast<const ListingFault*>(&error);
  const std::int64_t line =
      fault != nullptr ? lineOfPosition(file_, fault->lineStart()) : lineOfPosition(file_);
  const std::string_view what = errorMessage(error.code());
  if (line <= 0) return listingFailure(what);
  return listingFailure(say(language(), Message::AtLine, {std::to_string(line), what}));
}

Failure CommandLineRun::noSuchTable(std::size_t count) const {
  return listingFailure(say(language(),
                            count == 1 ? Message::NoSuchTableOfOne : Message::NoSuchTable,
                            {std::to_string(line_.table.value_or(1)), std::to_string(count)}));
}

std::string CommandLineRun::noRecordsMessage(const ListedTable& table) const {
  return say(language(), Message::TableHasNoRecords, {std::to_string(table.number)});
}

Result<> CommandLineRun::prepare() {
  if (Result<> opened = reading([&] { file_.openPath(line_.listing); }); !opened) return opened;
  // The list and the summary read the tables one at a time later.
  if (line_.list || line_.summary) return {};
  if (line_.chart) return readSweep();
  // A file (or a cut's data) needs the tables up to the one asked for, and whether another
  // follows (for the frequency caption); the window shows them all, and so does a table number
  // that cannot exist, whose message gives the count.
  const bool all = (!line_.output && !line_.csv) || line_.table.value_or(1) < 1;
  const std::size_t wanted = all ? 0 : firstTable() + 1;
  // The window may show the antenna at any time (w); a file only when asked.
  const bool antenna =
      (!line_.output && !line_.csv) || line_.structure || line_.currents || line_.structureOnly;
  // The antenna alone of a listing without pattern tables is that of its FREQUENCY blocks.
  BlockAntennas blocks;
  ListingSections sections(line_.structureOnly ? &blocks : nullptr);
  const Result<> found = reading([&] {
    TableCatalogue catalogue(file_, table_, antenna ? &sections : nullptr);
    // The table shown first is read into its grid as it is found.
    std::vector<GridRecord> records;
    while (all || tables_.size() < wanted) {
      const bool shown = tables_.size() == firstTable();
      std::optional<ListedTable> listed = catalogue.next(shown ? &records : nullptr);
      if (!listed) break;
      if (shown) firstGrid_.emplace(std::move(records), thetaCountOf(*listed));
      tables_.push_back(std::move(*listed));
      if (antenna) tableAntennas_.push_back(tableAntennaOf(sections.block()));
      blocks.stop();
    }
    severalTables_ = tables_.size() > 1 || (!all && !tables_.empty() && catalogue.anotherFollows());
    if (tables_.empty()) sections.finish();
  });
  if (!found) return found;
  if (tables_.empty()) {
    if (line_.structureOnly) return takeBlockAntennas(sections, blocks.take());
    return unexpected(listingFailure(wordsOf(Message::NoPatternTable, language())));
  }
  if (line_.table &&
      (*line_.table < 1 || static_cast<std::size_t>(*line_.table) > tables_.size())) {
    return unexpected(noSuchTable(tables_.size()));
  }
  if (tables_[firstTable()].records == 0) {
    return unexpected(listingFailure(noRecordsMessage(tables_[firstTable()])));
  }
  structure_ = sections.structure();
  if (structure_.empty()) {
    if (line_.structureOnly) {
      return unexpected(listingFailure(wordsOf(Message::NoStructureToDraw, language())));
    }
    if (line_.structure || line_.currents) warn(wordsOf(Message::NoStructure, language()));
  }
  if (line_.structureOnly) return {};
  if (const Result<> drawn = drawsALine(); !drawn) return drawn;
  if (!structure_.empty() && (line_.structure || line_.currents)) warnOfAntennaInCut();
  return {};
}

Result<> CommandLineRun::takeBlockAntennas(const ListingSections& sections,
                                           std::vector<BlockAntenna> blocks) {
  structure_ = sections.structure();
  if (structure_.empty()) {
    return unexpected(listingFailure(wordsOf(Message::NoStructureToDraw, language())));
  }
  // A listing without a FREQUENCY line has the part before it alone.
  if (blocks.empty()) blocks.push_back({std::nullopt, tableAntennaOf(sections.block())});
  if (line_.table && (*line_.table < 1 || static_cast<std::size_t>(*line_.table) > blocks.size())) {
    const Message message =
        blocks.size() == 1 ? Message::NoSuchFrequencyOfOne : Message::NoSuchFrequency;
    return unexpected(listingFailure(
        say(language(), message, {std::to_string(*line_.table), std::to_string(blocks.size())})));
  }
  blockAntennas_ = std::move(blocks);
  return {};
}

void CommandLineRun::warnOfAntennaInCut() const {
  const ListedTable& shown = tables_[firstTable()];
  const PatternGrid& grid = *firstGrid_;
  const std::optional<CutRequest> cut = pictureOf(shown, grid).cut;
  if (!cut) return;
  warn(say(language(), Message::AntennaInSphericalViews,
           {std::to_string(shown.number), antennaViewInsteadOf(*cut, grid)}));
}

TablePicture CommandLineRun::blockPictureOf(std::size_t block) const {
  TablePicture picture;
  picture.projection = line_.projection;
  picture.azimuth = line_.azimuth;
  picture.fileName = fileNameOf(line_.listing);
  picture.theta = line_.tilt;
  picture.language = line_.language;
  picture.structure = &structure_;
  picture.currents = line_.currents;
  picture.structureOnly = true;
  picture.structureSize = line_.structureSize;
  if (block < blockAntennas_.size()) picture.tableAntenna = &blockAntennas_[block].antenna;
  return picture;
}

Result<> CommandLineRun::drawsALine() const {
  const ListedTable& shown = tables_[firstTable()];
  const PatternGrid& grid = *firstGrid_;
  const std::optional<Message> why = whyNoPatternLine(grid, pictureOf(shown, grid));
  if (!why) return {};
  return unexpected(listingFailure(say(language(), *why, {std::to_string(shown.number)})));
}

Result<> CommandLineRun::runWithoutDisplay(OutputFiles& outputs) {
  if (line_.list) return list();
  if (line_.summary) return summary();
  if (line_.csv) return line_.chart ? chartData() : cutData();
  return writeOutput(outputs);
}

Result<> CommandLineRun::forEachTable(Message done,
                                      const std::function<std::string(const ListedTable&)>& textOf,
                                      std::vector<GridRecord>* records, ListingSections* sections,
                                      SweepRows* rows) {
  HeldOutput output(console_, file_, language());
  const auto refused = [&] { return unexpected(*output.failed()); };
  // The rows are written as soon as each is complete, while the reader reads on.
  struct RowsWritten {
    SweepRows* rows;
    ~RowsWritten() {
      if (rows != nullptr) rows->setOutput(nullptr);
    }
  } rowsWritten{rows};
  if (rows != nullptr) rows->setOutput([&](std::string_view text) { output.write(text); });
  TableCatalogue catalogue(file_, table_, sections);
  std::size_t tables = 0;
  bool anyShown = false;
  // Only the table asked for needs its records.
  const auto recordsOf = [&](int number) { return selects(number) ? records : nullptr; };
  for (;;) {
    Result<std::optional<ListedTable>> next =
        reading([&] { return catalogue.next(recordsOf(static_cast<int>(tables) + 1)); });
    // The reader writes the held output before it waits for the file.
    if (output.failed()) return refused();
    if (!next) {
      // A bad record lies in a table whose heading was found: the row before it is complete.
      if (rows != nullptr) rows->tableFound();
      if (!output.flush()) return refused();
      return unexpected(next.error());
    }
    if (!*next) break;
    const ListedTable& listed = **next;
    if (rows != nullptr) rows->tableFound();
    if (output.failed()) return refused();
    ++tables;
    if (!selects(listed.number)) continue;
    if (listed.records == 0) {
      // After the lines before it, as it would appear between them on a terminal.
      if (!output.flush()) return refused();
      warn(noRecordsMessage(listed));
    } else {
      if (line_.thetaCount && listed.records % *line_.thetaCount != 0) {
        if (!output.flush()) return refused();
        warnAboutGroups(listed, done);
      }
      Result<std::string> text = reading([&] { return textOf(listed); });
      if (output.failed()) return refused();
      if (!text) {
        if (!output.flush()) return refused();
        return unexpected(text.error());
      }
      if (!output.write(*text)) return refused();
      anyShown = true;
    }
    // The table asked for is done: the rest of the listing is not read, but for what follows
    // the table up to the next heading.
    if (line_.table) {
      if (rows != nullptr) {
        if (const Result<bool> more = reading([&] { return catalogue.anotherFollows(); }); !more) {
          if (!output.flush()) return refused();
          return unexpected(more.error());
        }
      }
      break;
    }
  }
  if (rows != nullptr) rows->finish();
  if (!output.flush()) return refused();
  const bool anyRow = rows != nullptr && rows->anyRow();
  if (tables == 0 && !anyRow) {
    return unexpected(listingFailure(wordsOf(Message::NoPatternTable, language())));
  }
  if (line_.table && (*line_.table < 1 || static_cast<std::size_t>(*line_.table) > tables)) {
    return unexpected(noSuchTable(tables));
  }
  // Every table was reported as having no records.
  if (!anyShown && !anyRow) return failure({});
  return {};
}

Result<> CommandLineRun::list() {
  bool first = true;
  // For the first source of each table's block.
  ListingSections sections;
  return forEachTable(
      Message::Listed,
      [&](const ListedTable& listed) {
        std::string text = !first || line_.json ? std::string()
                           : line_.csv          ? tableListCsvHeader()
                                                : tableListHeader();
        first = false;
        const std::vector<SourceFeed>& sources = sections.block().sources;
        const ListedFeed feed{
            sources.empty() ? std::nullopt : std::optional<SourceFeed>(sources.front()), line_.z0};
        // The grid as --theta-count divides it.
        ListedTable divided = listed;
        if (line_.thetaCount) divided.thetaCount = *line_.thetaCount;
        if (line_.json) return tableListJsonLine(divided, feed);
        return text + (line_.csv ? tableListCsvLine(divided, feed) : tableListLine(divided, feed));
      },
      nullptr, &sections);
}

SummaryEntry CommandLineRun::entryOf(const ListedTable& listed,
                                     std::vector<GridRecord> records) const {
  return summaryEntryOf(listed.number, listed.frequencyAsFloat(),
                        PatternGrid(std::move(records), thetaCountOf(listed)), listed.gainName);
}

Result<> CommandLineRun::summary() {
  const SummaryStyle style{line_.z0, line_.sources};
  bool first = true;
  // With --table, only that table's row: the blocks have no table number.
  SweepRows rows(
      [&](const SummaryEntry& entry) {
        const RowForm form = line_.json ? RowForm::Json : line_.csv ? RowForm::Csv : RowForm::Text;
        std::string text;
        if (first && !line_.json) {
          text = (line_.csv ? summaryCsvHeader() : summaryHeader()) +
                 (line_.compare ? differencesHeader(form) : std::string()) + "\n";
        }
        first = false;
        std::string lines = line_.json  ? summaryJsonLine(entry, style) + "\n"
                            : line_.csv ? summaryCsvLines(entry, style)
                                        : summaryLines(entry, style);
        if (line_.compare) {
          if (!compareBase_ && entry.table) compareBase_ = entry;
          if (compareBase_) lines = withDifferences(lines, entry, *compareBase_, form);
        }
        return text + lines;
      },
      !line_.table.has_value());
  // One table's records at a time, read as the table is found.
  std::vector<GridRecord> records;
  return forEachTable(
      Message::Measured,
      [&](const ListedTable& listed) {
        rows.tableMeasured(entryOf(listed, std::exchange(records, {})));
        return std::string();
      },
      &records, &rows.sections(), &rows);
}

std::int32_t CommandLineRun::thetaCountOf(const ListedTable& table) const {
  if (line_.thetaCount) return *line_.thetaCount;
  return std::max<std::int32_t>(table.thetaCount, 1);
}

PatternGrid CommandLineRun::gridOf(const ListedTable& table) {
  if (firstGrid_ && static_cast<std::size_t>(table.number - 1) == firstTable()) {
    PatternGrid grid = std::move(*firstGrid_);
    firstGrid_.reset();
    return grid;
  }
  return radview::gridOf(table_, table, thetaCountOf(table));
}

TablePicture CommandLineRun::pictureOf(const ListedTable& table, const PatternGrid& grid) const {
  TablePicture picture{
      .table = &table,
      .thetaCount = thetaCountOf(table),
      .projection = line_.projection,
      .azimuth = line_.azimuth,
      .showFrequency = severalTables_,
      .cut = line_.cut,
      .fileName = fileNameOf(line_.listing),
      .theta = line_.tilt,
      .mesh = line_.mesh,
      .depth = line_.depth,
      .language = line_.language,
      .gain = line_.gain,
      .ownPeak = line_.ownPeak,
      .every = line_.every,
      .structure = &structure_,
      .showStructure = line_.structure || line_.currents,
      .currents = line_.currents,
      .structureOnly = line_.structureOnly,
      .structureSize = line_.structureSize,
  };
  if (const auto index = static_cast<std::size_t>(table.number - 1);
      index < tableAntennas_.size()) {
    picture.tableAntenna = &tableAntennas_[index];
  }
  // A table of one cut is drawn as that cut, unless a projection is asked for; a GIF is always
  // the side view turning.
  const bool turning = line_.output && line_.outputFormat == OutputFormat::Gif;
  if (!picture.cut && !line_.projectionGiven && !turning) {
    if (const std::optional<CutKind> single = grid.singleCut()) {
      const bool azimuth = *single == CutKind::Azimuth;
      picture.cut = CutRequest{azimuth ? CutRequest::Kind::Azimuth : CutRequest::Kind::Elevation,
                               std::nullopt};
    }
  }
  return picture;
}

void CommandLineRun::warnAboutGroups(const ListedTable& table, Message done) const {
  const std::int32_t count = thetaCountOf(table);
  if (table.records % count == 0) return;
  warn(say(language(), count == 1 ? Message::NotWholeGroupsOfOne : Message::NotWholeGroups,
           {std::to_string(table.number), std::to_string(table.records), std::to_string(count),
            wordsOf(done, language())}));
}

}  // namespace radview
