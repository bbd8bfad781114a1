// The command loop: read, decode, dispatch, reply.
#include "command/loop.h"

#include <string>

#include "command/decode.h"
#include "command/dispatch.h"
#include "command/line_reader.h"
#include "command/utf8.h"
#include "platform/output.h"

namespace drovane {

void reply(bool result) { printLine(result ? "1" : "0"); }

void runLine(std::string_view line) {
    std::string repaired;
    if (!isValidUtf8(line)) {
        repaired = replaceInvalidUtf8(line);
        line = repaired;
    }
    const std::optional<Cmd> cmd = decodeCmd(line);
    if (!cmd) return;
    if (const std::optional<bool> result = dispatch(*cmd)) reply(*result);
}

int runLoop(int fd) {
    LineReader reader;
    reader.fd = fd;
    std::string_view line;
    while (nextLine(reader, line)) {
        if (!line.empty()) runLine(line);
    }
    return 0;
}

}  // namespace drovane
