// Synthesized keyboard input: typing Unicode text and pressing named keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovane {

inline constexpr uint32_t kTypingPauseUs = 2000;
// The most UTF-16 code units the platform keeps on one keyboard event; it
// silently drops the rest.
inline constexpr size_t kMaxUnitsPerEvent = 20;

// Types `text` (UTF-8) one user-perceived character (extended grapheme
// cluster) at a time: a key-down and key-up pair carrying the character's
// UTF-16 code units and no named key, then a 2 ms pause. A character longer than the event
// limit is split at code-point boundaries into pieces that fit, each its own
// pair and pause. Bytes that are not UTF-8 are typed as U+FFFD.
void typeText(std::string_view text, std::optional<int32_t> pid);

// Presses the key named exactly `name` (see key_codes.h) with the modifiers
// of `mods`; an unknown name posts nothing.
void pressKey(std::string_view name, std::optional<int32_t> pid,
              const std::optional<std::vector<std::string>>& mods);

}  // namespace drovane
