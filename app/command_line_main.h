// The program started with arguments: radview [OPTIONS] LISTING.
#pragma once

namespace radview {

// Runs the command line and returns the exit status: 0 done, 1 a failure, 2 a usage error.
int runCommandLineMain(int argc, char** argv);

}  // namespace radview
