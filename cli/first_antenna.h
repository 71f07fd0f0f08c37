// --structure-only on a command line of several listings, tables or gain columns: the first
// listing's antenna alone, drawn as that listing alone draws it, at the first table named.
#pragma once

#include "cli/command_line.h"
#include "cli/outcome.h"

namespace radview {

class OutputFiles;

// Whether the picture is the comparison's (every pattern on the ring scale) rather than the
// single run's: the antenna alone is always the single run's.
bool drawsComparison(const CommandLine& line);

// Returns the command line of the first listing alone: at the first table --table names, in
// one gain column.
CommandLine firstListingLine(const CommandLine& line);

// Refuses an --output that is one of the listings after the first, which the antenna alone does
// not read, as the comparison refuses any listing.
Result<> outputSparesListings(const CommandLine& line, OutputFiles& outputs);

}  // namespace radview
