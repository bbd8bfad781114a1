// Running one decoded command.
#pragma once

#include <optional>

#include "command/cmd.h"

namespace drovane {

// Runs the operation that `cmd.kind` names (exact, case-sensitive) with the
// defaults for absent fields applied. Returns the result to reply with for
// an accessibility command; nothing for an input command or an unknown kind.
std::optional<bool> dispatch(const Cmd& cmd);

}  // namespace drovane
