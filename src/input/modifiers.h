// Modifier names of a key press and the modifiers they stand for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace drovane {

// The union of the modifiers of the recognised names, compared after
// lower-casing: cmd/command/meta, shift, alt/option, ctrl/control. Other
// names are ignored; an absent list gives none.
platform::Modifiers modifierFlags(const std::optional<std::vector<std::string>>& mods);

}  // namespace drovane
