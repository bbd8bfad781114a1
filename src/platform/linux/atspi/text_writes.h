// Text written into an editable element, and checked by reading it back.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// Replaces the whole text of `object` with `text`: SetTextContents, else
// (a toolkit that answers true and changes nothing) DeleteText and
// InsertText. Success only when the element then holds exactly `text`.
AxError writeText(Session& s, const ObjectRef& object, std::string_view text);

// What the length argument of InsertText counts: GTK 3 and the other ATK
// toolkits read that many UTF-8 bytes, Qt 5 keeps that many UTF-16 units
// (more reads past the string), GTK 4 ignores it.
enum class LengthUnit : uint8_t { utf8Bytes, utf16Units };
LengthUnit insertUnitOf(std::string_view toolkitName);
int32_t insertLength(std::string_view text, LengthUnit unit);

}  // namespace drovane::platform::linux_desktop
