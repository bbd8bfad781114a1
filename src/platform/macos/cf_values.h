// The conversions between CoreFoundation objects and the seam's values, the
// one place where what an application answers becomes plain C++ and what
// the core writes becomes CoreFoundation again.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "platform/macos/cf_owned.h"
#include "platform/value.h"

namespace drovane::platform::macos {

// The value of a CoreFoundation object, borrowed (elements in it are
// retained by their handles). Null gives none; a kind the tool does not
// read, the null object included, gives Unknown.
Value valueOf(CFTypeRef object);

// The object to write for a value: a boolean, a number (as a double) or a
// string; null for any other value and for text that is not valid UTF-8.
CfOwned<CFTypeRef> writableOf(const Value& value);

}  // namespace drovane::platform::macos
