// The tool's entry point, shared by drovane and drovane-sim.
#pragma once

namespace drovane {

// Sets up the process-wide state, then runs the subcommand that argv names
// or, failing that, the command loop on standard input. Returns the exit
// status.
int runTool(int argc, char** argv);

}  // namespace drovane
