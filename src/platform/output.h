// Standard output, the tool's only channel to its host. Everything the tool
// prints goes through here, unbuffered, so a reply is on the pipe the moment
// it is written and nothing waits in a buffer while the tool reads input.
#pragma once

#include <string_view>

namespace drovane {

// Writes the text and a line feed in one piece. Write errors (a host that
// closed the pipe) are ignored: the tool has no one to tell.
void printLine(std::string_view text);

// Makes a host that closes its end of the pipe end a write with an error
// instead of killing the tool with a signal.
void ignoreBrokenPipe();

}  // namespace drovane
