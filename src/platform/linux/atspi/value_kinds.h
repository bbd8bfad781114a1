// The kind of value an object has: its role's, or text wherever the object
// offers editable text.
#pragma once

#include <optional>

#include "platform/linux/atspi/facts.h"
#include "platform/linux/atspi/roles.h"

namespace drovane::platform::linux_desktop {

// The object's value kind once the facts it needs are known (the role, and
// the interfaces when the role has no value of its own); none while some
// are queued. A failed role read is the fact's error.
std::optional<Fact<ValueKind>> valueKindFor(Memo& memo, const ObjectRef& object);

}  // namespace drovane::platform::linux_desktop
