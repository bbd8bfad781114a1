// The seam's element on macOS: an AXUIElementRef the handle keeps retained,
// released when the last handle goes.
#pragma once

#include <ApplicationServices/ApplicationServices.h>

#include "platform/macos/cf_owned.h"
#include "platform/value.h"

namespace drovane::platform {

struct Element {
    macos::CfOwned<AXUIElementRef> ref;
};

}  // namespace drovane::platform

namespace drovane::platform::macos {

// A handle on an element the caller owns (from a Create or Copy call); null
// for a null reference.
ElementRef adoptElement(CfOwned<AXUIElementRef> element);
// A handle on an element borrowed from a list or a dictionary, which the
// handle retains.
ElementRef retainElement(AXUIElementRef element);
// The AXUIElementRef of a handle, borrowed; null for a null handle.
AXUIElementRef axElementOf(const ElementRef& element);

}  // namespace drovane::platform::macos
