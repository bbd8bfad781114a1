// Quartz Event Services (CoreGraphics): the event source, event creation,
// fields and posting. The seam hands over the platform's own numbers (event
// types, buttons, fields, tap locations), so they pass through unchanged.
#include <CoreGraphics/CoreGraphics.h>

#include <sys/types.h>

#include <vector>

#include "platform/macos/cf.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::cfAs;
using macos::toRef;

namespace {

CGPoint cgPoint(Point at) { return CGPoint{at.x, at.y}; }
CGEventSourceRef sourceOf(Ref source) { return cfAs<CGEventSourceRef>(source); }
CGEventRef eventOf(Ref event) { return cfAs<CGEventRef>(event); }

}  // namespace

Ref eventSourceCreate(int32_t stateId) {
    return toRef(CGEventSourceCreate(static_cast<CGEventSourceStateID>(stateId)));
}

Ref mouseEventCreate(Ref source, uint32_t type, Point at, uint32_t button) {
    return toRef(CGEventCreateMouseEvent(sourceOf(source), static_cast<CGEventType>(type),
                                         cgPoint(at), static_cast<CGMouseButton>(button)));
}

Ref scrollEventCreate(Ref source, uint32_t unit, uint32_t wheelCount, int32_t wheel1,
                      int32_t wheel2, int32_t wheel3) {
    return toRef(CGEventCreateScrollWheelEvent2(sourceOf(source),
                                                static_cast<CGScrollEventUnit>(unit), wheelCount,
                                                wheel1, wheel2, wheel3));
}

Ref keyboardEventCreate(Ref source, uint16_t keyCode, bool down) {
    return toRef(
        CGEventCreateKeyboardEvent(sourceOf(source), static_cast<CGKeyCode>(keyCode), down));
}

Ref eventCreate() { return toRef(CGEventCreate(nullptr)); }

Point eventLocation(Ref event) {
    if (!event) return {};
    const CGPoint at = CGEventGetLocation(eventOf(event));
    return Point{at.x, at.y};
}

void eventSetIntegerField(Ref event, uint32_t field, int64_t value) {
    if (!event) return;
    CGEventSetIntegerValueField(eventOf(event), static_cast<CGEventField>(field), value);
}

void eventSetLocation(Ref event, Point at) {
    if (!event) return;
    CGEventSetLocation(eventOf(event), cgPoint(at));
}

void eventSetFlags(Ref event, uint64_t flags) {
    if (!event) return;
    CGEventSetFlags(eventOf(event), static_cast<CGEventFlags>(flags));
}

void eventSetUnicodeString(Ref event, std::span<const char16_t> units) {
    if (!event) return;
    // The code units in the platform's own UniChar type; one character's
    // worth, so the copy is small.
    const std::vector<UniChar> text(units.begin(), units.end());
    CGEventKeyboardSetUnicodeString(eventOf(event), static_cast<UniCharCount>(text.size()),
                                    text.data());
}

void eventPost(uint32_t tap, Ref event) {
    if (!event) return;
    CGEventPost(static_cast<CGEventTapLocation>(tap), eventOf(event));
}

void eventPostToPid(int32_t pid, Ref event) {
    if (!event) return;
    CGEventPostToPid(static_cast<pid_t>(pid), eventOf(event));
}

}  // namespace drovane::platform
