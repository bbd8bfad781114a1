// The single accessibility calls: application elements, writes, actions,
// hit-testing and the trust query. No messaging time-out is set anywhere,
// so the platform's default applies.
#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>

#include <utility>

#include "platform/macos/ax_error.h"
#include "platform/macos/cf_string.h"
#include "platform/macos/cf_values.h"
#include "platform/macos/element.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::axElementOf;
using macos::axErrorOf;
using macos::CfOwned;

ElementRef axApplication(int32_t pid) {
    return macos::adoptElement(
        CfOwned<AXUIElementRef>(AXUIElementCreateApplication(static_cast<pid_t>(pid))));
}

AxError axSetAttribute(const ElementRef& element, std::string_view name, const Value& value) {
    if (!element) return AxError::illegalArgument;
    const CfOwned<CFStringRef> attribute = macos::cfString(name);
    if (!attribute) return AxError::illegalArgument;
    const CfOwned<CFTypeRef> written = macos::writableOf(value);
    if (!written) return AxError::illegalArgument;
    return axErrorOf(
        AXUIElementSetAttributeValue(axElementOf(element), attribute.get(), written.get()));
}

AxError axPerformAction(const ElementRef& element, std::string_view action) {
    if (!element) return AxError::illegalArgument;
    const CfOwned<CFStringRef> name = macos::cfString(action);
    if (!name) return AxError::illegalArgument;
    return axErrorOf(AXUIElementPerformAction(axElementOf(element), name.get()));
}

AxError axElementAtPosition(const ElementRef& application, float x, float y, ElementRef* hit) {
    if (!application || !hit) return AxError::illegalArgument;
    // Held from the call on, so that an element handed out with an error is
    // released too.
    CfOwned<AXUIElementRef> found;
    const AXError error =
        AXUIElementCopyElementAtPosition(axElementOf(application), x, y, found.out());
    if (error != kAXErrorSuccess) return axErrorOf(error);
    *hit = macos::adoptElement(std::move(found));
    return AxError::success;
}

bool axIsProcessTrusted() { return AXIsProcessTrusted(); }

}  // namespace drovane::platform
