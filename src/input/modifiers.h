// Modifier names of a key press and the event flags they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovane {

inline constexpr uint64_t kFlagShift = 0x20000;
inline constexpr uint64_t kFlagControl = 0x40000;
inline constexpr uint64_t kFlagAlternate = 0x80000;
inline constexpr uint64_t kFlagCommand = 0x100000;

// The union of the flags of the recognised names, compared after
// lower-casing: cmd/command/meta, shift, alt/option, ctrl/control. Other
// names are ignored; an absent list gives no flags.
uint64_t modifierFlags(const std::optional<std::vector<std::string>>& mods);

}  // namespace drovane
