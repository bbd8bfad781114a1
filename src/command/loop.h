// The command loop: one JSON command per line of input, replies "1" or "0"
// for the accessibility commands, nothing for anything else.
#pragma once

#include <string_view>

namespace drovane {

// Writes "1" or "0" as one line, on the pipe at once.
void reply(bool result);

// Runs one non-empty line: invalid UTF-8 replaced, decoded, dispatched and
// replied to. A line that does not decode is dropped silently.
void runLine(std::string_view line);

// Runs every line of `fd` until its end; returns the exit status, 0.
int runLoop(int fd);

}  // namespace drovane
