// The tool's entry point, shared by drovane and drovane-sim.
#pragma once

#include "command/usage.h"

namespace drovane {

// Sets up the process-wide state, then runs the subcommand that argv names
// or, failing that, the command loop on standard input. A first argument
// asking for help or the version is answered under `identity`'s name instead.
// Returns the exit status.
int runTool(int argc, char** argv, const ToolIdentity& identity);

// drovane itself: the above under drovaneIdentity().
int runTool(int argc, char** argv);

}  // namespace drovane
