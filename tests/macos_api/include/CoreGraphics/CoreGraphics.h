// These declarations exist only for the Linux compile check of the macOS
// backend (the macos_backend_compiles test). They are written from Apple's
// public documentation of each signature and hold only what the backend
// uses; the real build uses the SDK's headers and never sees this file.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <CoreFoundation/CoreFoundation.h>

extern "C" {

// Geometry.
typedef double CGFloat;
struct CGPoint {
    CGFloat x;
    CGFloat y;
};
struct CGSize {
    CGFloat width;
    CGFloat height;
};

// Quartz Event Services. The enumerations carry their documented underlying
// types and no constants: the backend takes its numbers from its own
// quartz_numbers.h.
typedef struct __CGEvent* CGEventRef;
typedef struct __CGEventSource* CGEventSourceRef;
enum CGEventSourceStateID : int32_t {};
enum CGEventType : uint32_t {};
enum CGMouseButton : uint32_t {};
enum CGScrollEventUnit : uint32_t {};
enum CGEventField : uint32_t {};
enum CGEventTapLocation : uint32_t {};
typedef uint64_t CGEventFlags;
typedef uint16_t CGKeyCode;

CGEventSourceRef CGEventSourceCreate(CGEventSourceStateID stateID);
CGEventRef CGEventCreate(CGEventSourceRef source);
CGEventRef CGEventCreateMouseEvent(CGEventSourceRef source, CGEventType mouseType,
                                   CGPoint mouseCursorPosition, CGMouseButton mouseButton);
CGEventRef CGEventCreateScrollWheelEvent2(CGEventSourceRef source, CGScrollEventUnit units,
                                          uint32_t wheelCount, int32_t wheel1, int32_t wheel2,
                                          int32_t wheel3);
CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef source, CGKeyCode virtualKey, bool keyDown);
CGPoint CGEventGetLocation(CGEventRef event);
void CGEventSetLocation(CGEventRef event, CGPoint location);
void CGEventSetIntegerValueField(CGEventRef event, CGEventField field, int64_t value);
void CGEventSetFlags(CGEventRef event, CGEventFlags flags);
void CGEventKeyboardSetUnicodeString(CGEventRef event, UniCharCount stringLength,
                                     const UniChar* unicodeString);
void CGEventPost(CGEventTapLocation tap, CGEventRef event);
void CGEventPostToPid(pid_t pid, CGEventRef event);

// Quartz Window Services.
typedef uint32_t CGWindowListOption;
typedef uint32_t CGWindowID;
CFArrayRef CGWindowListCopyWindowInfo(CGWindowListOption option, CGWindowID relativeToWindow);

}  // extern "C"
