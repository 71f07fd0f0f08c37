// The patterns of a comparison: every table that --table names in every listing, in each gain
// column that --gain names, taken listing by listing in command-line order; each read into its
// grid, so that only the tables drawn at once are held, never a whole listing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/outcome.h"
#include "viewer/pattern_grid.h"
#include "viewer/ring_scale.h"

namespace radview {

class CommandLineRun;
class ConsoleStreams;
class Diagnostics;
class FileSystem;
class OutputFiles;
class TextFile;

// What the cross-polar comparison makes of a pattern.
enum class Polarisation { Plain, Co, Cross };

struct ComparedPattern {
  std::size_t listing = 0;  // index among the command line's listings
  std::string file;         // the listing's path as typed
  int table = 1;            // 1-based
  std::optional<float> frequencyMHz;
  std::string gainName;  // the column as the listing names it
  Polarisation polarisation = Polarisation::Plain;
  std::optional<Peak> totalPeak;  // of the table's total gain, whatever column is drawn
  // Where a cut without an angle lies: the total gain's peak row (azimuth) and plane
  // (elevation).
  float azimuthCutAngle = 0;
  float elevationCutAngle = 0;
  PatternGrid grid{{}, 1};
};

// The first table --table names: the lowest of a list, 1 for all.
int firstNamedTable(const CommandLine& line);

// Every listing of the command line, opened, with its tables found, and the patterns drawn.
class ComparedListings {
 public:
  ComparedListings(const CommandLine& line, FileSystem& files, ConsoleStreams& console);
  ~ComparedListings();
  ComparedListings(const ComparedListings&) = delete;
  ComparedListings& operator=(const ComparedListings&) = delete;

  // Opens every listing and finds its tables, then reads the patterns. More than kMostPatterns
  // patterns is a usage error, but for one listing in one column, of which an evenly spaced
  // choice is drawn (with a warning naming the tables).
  Result<> prepare();

  const std::vector<ComparedPattern>& patterns() const { return patterns_; }
  // The gain at the outer ring: --ref, else the highest total-gain peak drawn.
  float reference() const;
  RingScale scale() const;
  // The cross-polar discrimination of --gain co,cross at the first table's co-polar peak: the
  // co-polar gain minus the cross-polar one at that record.
  std::optional<float> crossPolarDiscrimination() const;
  // Whether the output path is one of the listings read.
  bool landsOnAListing(OutputFiles& outputs, const std::string& path) const;

  // Moves every pattern `step` tables on in its own listing (a pattern at its listing's first
  // or last table stays) and reads them again.
  Result<> stepTables(int step);
  std::size_t listingCount() const { return runs_.size(); }
  CommandLineRun& run(std::size_t listing) { return *runs_[listing]; }
  const CommandLineRun& run(std::size_t listing) const { return *runs_[listing]; }
  const CommandLine& commandLine() const { return line_; }

 private:
  // Reads the patterns of the tables `chosen` (one list per listing, 0-based indices).
  Result<> readPatterns(const std::vector<std::vector<std::size_t>>& chosen);
  // With --structure or --currents, warns of what the first listing's antenna cannot show: no
  // structure at all, or a first picture that is a cut.
  void warnAboutTheAntenna() const;

  CommandLine line_;
  ConsoleStreams& console_;
  std::vector<std::unique_ptr<TextFile>> files_;
  std::vector<std::unique_ptr<CommandLineRun>> runs_;
  std::vector<std::vector<std::size_t>> chosen_;
  std::vector<ComparedPattern> patterns_;
};

}  // namespace radview
