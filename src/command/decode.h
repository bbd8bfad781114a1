// Decoding one command line (UTF-8 JSON text) into a Cmd.
#pragma once

#include <optional>
#include <string_view>

#include "command/cmd.h"

namespace drovane {

// The command of `line`, or nothing when the line is not exactly one strict
// JSON object whose known keys hold values of their types and whose "kind"
// is a string. Unknown keys are ignored whatever they hold; of a repeated
// key the last occurrence counts.
std::optional<Cmd> decodeCmd(std::string_view line);

}  // namespace drovane
