// The window (or terminal picture) of a comparison: the keys of the single picture's view, with
// Page Up and Page Down moving every pattern one table on in its own listing (one at its
// listing's first or last table staying) and the arrows turning all of them.
#pragma once

#include "cli/compared_patterns.h"
#include "cli/outcome.h"
#include "runtime/program_end.h"

namespace radview {

class Keyboard;
class OutputFiles;
class Screen;
class StatusLine;

// How the view ended, or the failure to read the tables paged to, which ends it too.
Result<EndKind> runComparedView(ComparedListings& listings, Screen& screen, Keyboard& keyboard,
                                StatusLine& status, OutputFiles& files);

}  // namespace radview
