// The entry point: information requests, then a subcommand or the loop.
#include "command/run.h"

#include <string>
#include <unistd.h>
#include <vector>

#include "command/loop.h"
#include "command/subcommands.h"
#include "input/key_codes.h"
#include "platform/output.h"

namespace drovane {

namespace {

// The command line, element 0 being the path the tool was started by.
std::vector<std::string> args;

}  // namespace

int runTool(int argc, char** argv, const ToolIdentity& identity) {
    ignoreBrokenPipe();
    args.assign(argv, argv + argc);
    // Answered before anything reaches for the desktop, so help works in a
    // terminal with no display or permission at all.
    if (const std::optional<int> status = answerInformationRequest(args, identity))
        return *status;
    buildKeyCodes();
    if (const std::optional<int> status = runSubcommand(args)) return *status;
    return runLoop(STDIN_FILENO);
}

int runTool(int argc, char** argv) { return runTool(argc, argv, drovaneIdentity()); }

}  // namespace drovane
