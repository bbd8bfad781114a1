// Modifier names of a key press and the event flags they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace drovane {

using platform::kFlagAlternate;
using platform::kFlagCommand;
using platform::kFlagControl;
using platform::kFlagShift;

// The union of the flags of the recognised names, compared after
// lower-casing: cmd/command/meta, shift, alt/option, ctrl/control. Other
// names are ignored; an absent list gives no flags.
uint64_t modifierFlags(const std::optional<std::vector<std::string>>& mods);

}  // namespace drovane
