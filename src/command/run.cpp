#include "command/run.h"

#include <string>
#include <unistd.h>
#include <vector>

#include "command/loop.h"
#include "command/subcommands.h"
#include "input/event_source.h"
#include "platform/output.h"

namespace drovane {

namespace {

// The command line, element 0 being the path the tool was started by.
std::vector<std::string> args;

}  // namespace

int runTool(int argc, char** argv) {
    ignoreBrokenPipe();
    createEventSource();
    buildKeyCodes();
    args.assign(argv, argv + argc);
    if (const std::optional<int> status = runSubcommand(args)) return *status;
    return runLoop(STDIN_FILENO);
}

}  // namespace drovane
