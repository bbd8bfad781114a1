// Readable names beside the numbers of a posted event in the record: the
// event type, the key of a key code and the modifiers of the flags, spelled
// as the tool's protocol spells keys and modifiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drovane::sim::detail {

// The name of an event type ("leftMouseDown"), empty when it has none.
std::string_view eventTypeName(uint32_t type);
// The named key with this key code ("return"), empty for the others (the
// key code a text is typed with included).
std::string_view keyName(uint16_t keyCode);
// The modifiers of the flags as a JSON list, ["cmd","shift"]; bits that are
// no modifier are left out.
void appendModifierNames(std::string& out, uint64_t flags);

}  // namespace drovane::sim::detail
