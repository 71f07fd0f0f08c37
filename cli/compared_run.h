// A command line with several listings, several tables (--table LIST), several gain columns
// (--gain LIST, co,cross) or the ring scale's options: the list and the summary of every
// listing in turn, and the picture of every pattern at once, written or shown.
#pragma once

#include <optional>

#include "cli/command_line.h"
#include "cli/compared_patterns.h"
#include "cli/compared_picture.h"
#include "cli/outcome.h"

namespace radview {

class ConsoleStreams;
class Diagnostics;
class FileSystem;
class OutputFiles;

// --list or --summary of each listing in turn, a file column in front with more than one, and
// of the summary each gain column in turn. A listing that fails is reported and the others
// follow; the result is the first failure's status.
int listEachListing(const CommandLine& line, FileSystem& files, ConsoleStreams& console,
                    const Diagnostics& diagnostics);

// How the picture of the patterns is seen at first: the command line's view, and the patterns'
// cut when the first is a table of a single cut and no projection is asked for.
ComparedView firstComparedView(const ComparedListings& listings);

// --output: the picture of every pattern, after prepare(); refused when the file is one of the
// listings.
Result<> writeComparedOutput(ComparedListings& listings, OutputFiles& outputs);

}  // namespace radview
