/*
 * Reads the patterns that a comparison puts side by side and derives what they share: the
 * reference, the ring scale and the co- to cross-polar ratio. Each listing gets its own run with a
 * command line reduced to that one file; prepare() opens them, chooses the tables within the limit
 * on patterns and lets readPatterns fill the flat list that the other methods use. Files, runs,
 * chosen tables and listing names share one index. prepare() has to succeed before anything that
 * reads the patterns.
 */
#include "cli/compared_patterns.h"

#include <algorithm>
#include <cmath>

#include "cli/compared_run.h"
#include "cli/run.h"
#include "listing/file_identity.h"
#include "listing/output_file.h"
#include "listing/text_file.h"
#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "viewer/angles.h"
#include "viewer/compared_cuts.h"
#include "viewer/polar_cut.h"

namespace radview {

Result<PatternGrid> CommandLineRun::readGrid(const ListedTable& table, GainColumn column) {
  // The total's grid of the table prepare() read on the way is taken, not read again.
  if (column == GainColumn::Total) return reading([&] { return gridOf(table); });
  // The table reader has one current gain column, so reading a component means switching it for a
  // moment. The total is the resting state that the other reads rely on.
  return reading([&] {
    table_.setGainColumn(column);
    // The destructor sets the column back on every way out, including a failed read that leaves by
    // an exception. The grid is complete by then, because a return value is made before locals are
    // destroyed.
    struct Restored {
      PatternTable& table;
      GainColumn column;
      ~Restored() { table.setGainColumn(column); }
    } restored{table_, GainColumn::Total};
    return radview::gridOf(table_, table, thetaCountOf(table));
  });
}

namespace {

GainColumn columnOf(GainChoice choice) {
  switch (choice) {
    case GainChoice::Vertical:
      return GainColumn::Vertical;
    case GainChoice::Horizontal:
      return GainColumn::Horizontal;
    case GainChoice::Total:
      break;
  }
  return GainColumn::Total;
}

// Returns `count` indices spread evenly over 0 … total - 1, both ends included.
std::vector<std::size_t> evenlySpaced(std::size_t total, std::size_t count) {
  std::vector<std::size_t> chosen;
  for (std::size_t k = 0; k < count; ++k) {
    // Needs a count of at least 2, for the division, and a total of at least 1. For 11 and 4 the
    // steps are 0, 3.33, 6.67 and 10, rounded to 0, 3, 7 and 10; with the total above the count no
    // index comes twice.
    chosen.push_back(static_cast<std::size_t>(std::llround(
        static_cast<double>(k) * static_cast<double>(total - 1) / static_cast<double>(count - 1))));
  }
  return chosen;
}

}  // namespace

// Spans stand in the order typed, so the smallest start is searched for: "5-6,2" gives 2. With
// "all" there is no number to take and the answer is the single table named, or 1.
int firstNamedTable(const CommandLine& line) {
  if (line.tableList && !line.tableList->all) {
    int first = line.tableList->spans.front().first;
    for (const auto& span : line.tableList->spans) first = std::min(first, span.first);
    return first;
  }
  return line.table.value_or(1);
}

ComparedListings::ComparedListings(const CommandLine& line, FileSystem& files,
                                   ConsoleStreams& console)
    : line_(line), console_(console) {
  for (const std::string& path : line_.listings) {
    // The copy is stripped of all that makes a comparison, so each run behaves as if its listing
    // had been given alone with the total gain.
    CommandLine one = line_;
    one.listing = path;
    one.listings = {path};
    one.tableList.reset();
    one.gains.clear();
    one.coCross = false;
    one.gain = GainChoice::Total;
    // Only the first listing's antenna is drawn, and warned about, by the comparison itself.
    one.structure = false;
    one.currents = false;
    // Every table is found, so that each can be drawn.
    one.output.reset();
    one.table = firstNamedTable(line_);
    // The file is made before the run that reads it, and both are held by pointer, so they keep
    // their addresses while the vectors grow.
    files_.push_back(std::make_unique<TextFile>(files));
    runs_.push_back(std::make_unique<CommandLineRun>(one, *files_.back(), console_));
  }
}

// Defined here, where the types the unique_ptrs own are complete, as deleting them requires.
ComparedListings::~ComparedListings() = default;

Result<> ComparedListings::prepare() {
  // The first listing that cannot be prepared ends the whole comparison; its error is passed on as
  // it is.
  for (const auto& run : runs_) {
    if (Result<> prepared = run->prepare(); !prepared) return prepared;
  }
  // The tables each listing gives, in its order.
  std::vector<std::vector<std::size_t>> chosen;
  std::size_t total = 0;
  for (const auto& run : runs_) {
    std::vector<std::size_t> tables;
    for (std::size_t k = 0; k < run->tables().size(); ++k) {
      const int number = static_cast<int>(k) + 1;
      const bool named =
          line_.tableList ? line_.tableList->selects(number) : number == line_.table.value_or(1);
      // Tables without records are dropped even if named, as they have no pattern to draw. Numbers
      // count from 1, while the index kept counts from 0.
      if (named && run->tables()[k].records > 0) tables.push_back(k);
    }
    total += tables.size();
    chosen.push_back(std::move(tables));
  }
  // Fails only if no listing gives any table; a single listing without one just adds nothing.
  if (total == 0) {
    return failure(say(
        line_.language, Message::PathSays,
        {printableText(line_.listings.front()), wordsOf(Message::NoPatternTable, line_.language)}));
  }
  // Co and cross make two patterns of each table; otherwise each named gain makes one, and no list
  // of gains still means one.
  const std::size_t columns = line_.coCross ? 2 : std::max<std::size_t>(line_.gains.size(), 1);
  if (total * columns > kMostPatterns) {
    // With several listings or columns it would be unclear which patterns to leave out, so the
    // user has to choose. Tables of one listing with one column can be thinned instead.
    if (runs_.size() > 1 || columns > 1) {
      return failure(say(line_.language, Message::TooManyPatterns,
                         {std::to_string(total * columns), std::to_string(kMostPatterns)}),
                     kExitUsage);
    }
    std::vector<std::size_t> spaced;
    // Only one listing is left in this case, so the total equals the size of its choice and each
    // index drawn is valid.
    for (const std::size_t k : evenlySpaced(chosen.front().size(), kMostPatterns)) {
      spaced.push_back(chosen.front()[k]);
    }
    chosen.front() = spaced;
    std::string which;
    for (const std::size_t k : spaced) which += (which.empty() ? "" : ", ") + std::to_string(k + 1);
    runs_.front()->warnAbout(say(line_.language, Message::EvenlySpacedTables,
                                 {std::to_string(total), std::to_string(kMostPatterns), which}));
  }
  if (Result<> read = readPatterns(chosen); !read) return read;
  // Has to come after the reading, because the warning looks at the first pattern.
  warnAboutTheAntenna();
  return {};
}

// Speaks for the first listing only, the one whose antenna is drawn. Without a structure that is
// the whole message; otherwise a warning is needed only when the view is a cut, which has no place
// for the antenna.
void ComparedListings::warnAboutTheAntenna() const {
  if (!line_.structure && !line_.currents) return;
  const CommandLineRun& first = *runs_.front();
  if (first.structure().empty()) {
    first.warnAbout(wordsOf(Message::NoStructure, line_.language));
    return;
  }
  const std::optional<CutRequest> cut = firstComparedView(*this).cut;
  if (!cut) return;
  // There is a first pattern here: prepare() gives up earlier if no table was chosen.
  const ComparedPattern& pattern = patterns_.front();
  first.warnAbout(say(line_.language, Message::AntennaInSphericalViews,
                      {std::to_string(pattern.table), antennaViewInsteadOf(*cut, pattern.grid)}));
}

// Replaces the whole list rather than adding to it, so it serves the first reading and each later
// step alike. Patterns come out by listing, then table, then gain. It returns at the first failed
// read, with the list holding what was read up to then.
Result<> ComparedListings::readPatterns(const std::vector<std::vector<std::size_t>>& chosen) {
  chosen_ = chosen;
  patterns_.clear();
  for (std::size_t l = 0; l < runs_.size(); ++l) {
    CommandLineRun& run = *runs_[l];
    for (const std::size_t k : chosen[l]) {
      const ListedTable& listed = run.tables()[k];
      run.warnAboutGroups(listed);
      // The total is read even if only components are shown: its peak and its two cut angles go
      // into every pattern of this table, so that they are cut at the same angles.
      Result<PatternGrid> total = run.readGrid(listed, GainColumn::Total);
      if (!total) return unexpected(total.error());
      ComparedPattern base;
      base.listing = l;
      base.file = line_.listings[l];
      base.table = listed.number;
      base.frequencyMHz = listed.frequencyAsFloat();
      base.totalPeak = total->peak();
      base.azimuthCutAngle = makeCut(*total, CutKind::Azimuth).angle;
      base.elevationCutAngle = makeCut(*total, CutKind::Elevation).angle;
      // Takes the grid from the cheapest source: one handed in, a copy of the total already read,
      // or a fresh read of the column. Each pattern starts as a copy of the facts common to its
      // table.
      const auto add = [&](GainColumn column, std::string name, Polarisation polarisation,
                           std::optional<PatternGrid> grid) -> Result<> {
        ComparedPattern pattern = base;
        pattern.gainName = std::move(name);
        pattern.polarisation = polarisation;
        if (grid) {
          pattern.grid = std::move(*grid);
        } else if (column == GainColumn::Total) {
          pattern.grid = *total;
        } else {
          Result<PatternGrid> read = run.readGrid(listed, column);
          if (!read) return unexpected(read.error());
          pattern.grid = std::move(*read);
        }
        patterns_.push_back(std::move(pattern));
        return {};
      };
      if (line_.coCross) {
        Result<PatternGrid> first = run.readGrid(listed, GainColumn::Vertical);
        if (!first) return unexpected(first.error());
        Result<PatternGrid> second = run.readGrid(listed, GainColumn::Horizontal);
        if (!second) return unexpected(second.error());
        // MAJOR/MINOR say which is which; of two linear columns, the one holding the peak.
        const auto peakOf = [](const PatternGrid& grid) {
          return grid.peak() ? grid.peak()->gain : kNoSignal;
        };
        // A column named MAJOR is co-polar whichever side it is on. Otherwise the higher peak
        // decides and a tie goes to the first: peaks of -3 and 5.2 make the second column
        // co-polar.
        const bool firstIsCo =
            listed.firstColumnName == "MAJOR" ||
            (listed.secondColumnName != "MAJOR" && peakOf(*first) >= peakOf(*second));
        std::string coName = firstIsCo ? listed.firstColumnName : listed.secondColumnName;
        std::string crossName = firstIsCo ? listed.secondColumnName : listed.firstColumnName;
        std::optional<PatternGrid> co(std::move(firstIsCo ? *first : *second));
        std::optional<PatternGrid> cross(std::move(firstIsCo ? *second : *first));
        // The grid is handed in, so the column named here is not used for reading, and it need not
        // match the one that turned out co-polar. Co is added before cross because
        // crossPolarDiscrimination looks for neighbours in that order.
        if (Result<> added = add(GainColumn::Vertical, coName, Polarisation::Co, std::move(co));
            !added) {
          return added;
        }
        if (Result<> added =
                add(GainColumn::Horizontal, crossName, Polarisation::Cross, std::move(cross));
            !added) {
          return added;
        }
        continue;
      }
      // Without a list the single gain choice is used, so the loop below runs at least once per
      // table.
      const std::vector<GainChoice> gains =
          line_.gains.empty() ? std::vector<GainChoice>{line_.gain} : line_.gains;
      for (const GainChoice gain : gains) {
        const GainColumn column = columnOf(gain);
        std::string name = column == GainColumn::Total      ? listed.gainName
                           : column == GainColumn::Vertical ? listed.firstColumnName
                                                            : listed.secondColumnName;
        if (Result<> added = add(column, std::move(name), Polarisation::Plain, std::nullopt);
            !added) {
          return added;
        }
      }
    }
  }
  return {};
}

float ComparedListings::reference() const {
  if (line_.reference) return *line_.reference;
  std::optional<float> highest;
  for (const ComparedPattern& pattern : patterns_) {
    if (pattern.totalPeak && (!highest || pattern.totalPeak->gain > *highest)) {
      highest = pattern.totalPeak->gain;
    }
  }
  return highest.value_or(0);
}

// Worked out afresh on each call, so after a step to other tables the scale follows their peaks
// unless --ref fixes it.
RingScale ComparedListings::scale() const {
  return RingScale{line_.rings, reference(), line_.range.value_or(kDefaultLinearRange)};
}

std::optional<float> ComparedListings::crossPolarDiscrimination() const {
  // The pair of each table comes co-polar first.
  for (std::size_t k = 0; k + 1 < patterns_.size(); ++k) {
    const ComparedPattern& co = patterns_[k];
    const ComparedPattern& cross = patterns_[k + 1];
    // Passes over neighbours that are not a pair. The first pair found settles the answer, with a
    // value or without.
    if (co.polarisation != Polarisation::Co || cross.polarisation != Polarisation::Cross) continue;
    if (!co.grid.peak()) return std::nullopt;
    // Compares both gains in the direction of the co-polar peak, not peak with peak: the two grids
    // come from the same table, so the same record number stands for the same direction.
    const auto record = static_cast<std::size_t>(co.grid.peak()->record);
    if (record >= cross.grid.records().size()) return std::nullopt;
    // A difference of gains in dB: 7.5 against -12.5 gives 20.
    return co.grid.peak()->gain - cross.grid.records()[record].gain;
  }
  return std::nullopt;
}

// Compares file identities, not the text of the paths, and checks each listing, so that writing a
// picture cannot replace any of the inputs.
bool ComparedListings::landsOnAListing(OutputFiles& outputs, const std::string& path) const {
  const FileIdentity output = outputs.identityOf(path);
  return std::any_of(files_.begin(), files_.end(), [&](const std::unique_ptr<TextFile>& file) {
    return landsOn(output, file->identity());
  });
}

// Moves every chosen table on its own. One whose target is outside its listing or has no records
// stays where it is: of three filled tables, 1 and 3 stepped by 1 become 2 and 3.
Result<> ComparedListings::stepTables(int step) {
  std::vector<std::vector<std::size_t>> moved = chosen_;
  for (std::size_t l = 0; l < runs_.size(); ++l) {
    const std::size_t count = runs_[l]->tables().size();
    for (std::size_t& k : moved[l]) {
      // Signed arithmetic lets a step back from index 0 become -1, which the range test rejects;
      // the unsigned index would wrap round. The range is tested before the table is looked up.
      const long long next = static_cast<long long>(k) + step;
      if (next >= 0 && static_cast<std::size_t>(next) < count &&
          runs_[l]->tables()[static_cast<std::size_t>(next)].records > 0) {
        k = static_cast<std::size_t>(next);
      }
    }
  }
  return readPatterns(moved);
}

}  // namespace radview
