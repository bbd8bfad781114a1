#include "platform/macos/window_list.h"

#include <CoreGraphics/CoreGraphics.h>

#include "platform/macos/cf.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::toRef;

Ref windowList(uint32_t options, uint32_t relativeToWindow) {
    return toRef(CGWindowListCopyWindowInfo(static_cast<CGWindowListOption>(options),
                                            static_cast<CGWindowID>(relativeToWindow)));
}

namespace macos {

CFStringRef windowInfoKey(std::string_view name) {
    if (name == kWindowNumber) return kCGWindowNumber;
    if (name == kWindowOwnerPID) return kCGWindowOwnerPID;
    if (name == kWindowOwnerName) return kCGWindowOwnerName;
    if (name == kWindowName) return kCGWindowName;
    if (name == kWindowLayer) return kCGWindowLayer;
    if (name == kWindowBounds) return kCGWindowBounds;
    return nullptr;
}

}  // namespace macos
}  // namespace drovane::platform
