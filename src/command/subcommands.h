// The one-shot subcommands: "windows", "axtree", "axprobe", "raise",
// "axclick", "axdouble", "axmenu", "trusted", "cursor".
#pragma once

#include <optional>
#include <span>
#include <string>

namespace drovane {

// Runs the subcommand that args[1] names, printing its output. Returns its
// exit status, or nothing when args name no subcommand (the caller then runs
// the command loop).
std::optional<int> runSubcommand(std::span<const std::string> args);

}  // namespace drovane
