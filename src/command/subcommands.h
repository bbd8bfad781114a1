// The one-shot subcommands: "windows", "axtree", "axprobe", "raise",
// "axclick", "axdouble", "axmenu", "trusted", "cursor".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace drovane {

// Runs the subcommand that args[1] names, printing its output. Returns its
// exit status, or nothing when args name no subcommand (the caller then runs
// the command loop).
std::optional<int> runSubcommand(std::span<const std::string> args);

// A pointer coordinate as "cursor" prints it: the fraction dropped (toward
// zero); NaN as 0, and anything beyond the signed 64-bit range as the nearest
// end of it.
int64_t truncateToInt64(double value);

}  // namespace drovane
