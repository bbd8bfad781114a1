// Readable names beside the numbers of a posted event in the record: the
// event type, the named key and the modifiers, spelled as the tool's
// protocol spells keys and modifiers.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace drovane::sim::detail {

// The name of an event type ("leftMouseDown").
std::string_view eventTypeName(platform::EventType type);
// The protocol's name of a named key ("return").
std::string_view keyName(platform::Key key);
// The modifiers as a JSON list, ["cmd","shift"].
void appendModifierNames(std::string& out, platform::Modifiers modifiers);

}  // namespace drovane::sim::detail
