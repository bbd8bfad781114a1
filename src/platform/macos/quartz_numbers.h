// The numbers a Mac's Quartz events are made of (event types, buttons, the
// click-state field, modifier flags, virtual key codes), for the seam's
// events. Plain C++ with no Apple header: the macOS backend builds its
// CGEvents from them, and the simulated desktop, which stands for a Mac,
// writes them in its record.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace drovane::platform::quartz {

// CGEventType.
inline constexpr uint32_t kNullEvent = 0;
inline constexpr uint32_t kLeftMouseDown = 1;
inline constexpr uint32_t kLeftMouseUp = 2;
inline constexpr uint32_t kRightMouseDown = 3;
inline constexpr uint32_t kRightMouseUp = 4;
inline constexpr uint32_t kMouseMoved = 5;
inline constexpr uint32_t kLeftMouseDragged = 6;
inline constexpr uint32_t kKeyDown = 10;
inline constexpr uint32_t kKeyUp = 11;
inline constexpr uint32_t kScrollWheel = 22;

constexpr uint32_t eventTypeOf(EventType type) {
    switch (type) {
        case EventType::mouseMoved: return kMouseMoved;
        case EventType::leftMouseDown: return kLeftMouseDown;
        case EventType::leftMouseUp: return kLeftMouseUp;
        case EventType::rightMouseDown: return kRightMouseDown;
        case EventType::rightMouseUp: return kRightMouseUp;
        case EventType::leftMouseDragged: return kLeftMouseDragged;
        case EventType::scrollWheel: return kScrollWheel;
        case EventType::keyDown: return kKeyDown;
        case EventType::keyUp: return kKeyUp;
    }
    return kNullEvent;
}

constexpr bool isKeyEvent(EventType type) {
    return type == EventType::keyDown || type == EventType::keyUp;
}

// CGMouseButton.
inline constexpr uint32_t kButtonLeft = 0;
inline constexpr uint32_t kButtonRight = 1;

constexpr uint32_t buttonOf(MouseButton button) {
    return button == MouseButton::right ? kButtonRight : kButtonLeft;
}

// kCGMouseEventClickState, the integer field that counts the clicks of a
// series.
inline constexpr uint32_t kClickStateField = 1;
// kCGScrollEventUnitPixel: wheel amounts are pixels.
inline constexpr uint32_t kScrollUnitPixel = 0;
// One wheel, the vertical one, is turned.
inline constexpr uint32_t kWheelCount = 1;
// kCGHIDEventTap, where events of the HID system enter the window server.
inline constexpr uint32_t kHidEventTap = 0;
// kCGEventSourceStateHIDSystemState: the state table that combines every
// hardware event source.
inline constexpr int32_t kHidSystemState = 1;

// CGEventFlags of the modifiers.
inline constexpr uint64_t kFlagShift = 0x20000;
inline constexpr uint64_t kFlagControl = 0x40000;
inline constexpr uint64_t kFlagAlternate = 0x80000;
inline constexpr uint64_t kFlagCommand = 0x100000;

constexpr uint64_t flagsOf(Modifiers modifiers) {
    uint64_t flags = 0;
    if (modifiers & kShift) flags |= kFlagShift;
    if (modifiers & kControl) flags |= kFlagControl;
    if (modifiers & kOption) flags |= kFlagAlternate;
    if (modifiers & kCommand) flags |= kFlagCommand;
    return flags;
}

// The virtual key code text is typed on (kVK_ANSI_A): the character itself
// travels as the event's Unicode string.
inline constexpr uint16_t kTypingKeyCode = 0;

// The virtual key codes (kVK_*) of the named keys.
constexpr uint16_t keyCodeOf(Key key) {
    switch (key) {
        case Key::returnKey: return 36;
        case Key::tab: return 48;
        case Key::space: return 49;
        case Key::deleteBackward: return 51;
        case Key::escape: return 53;
        case Key::leftArrow: return 123;
        case Key::rightArrow: return 124;
        case Key::downArrow: return 125;
        case Key::upArrow: return 126;
        case Key::pageUp: return 116;
        case Key::pageDown: return 121;
        case Key::home: return 115;
        case Key::end: return 119;
        case Key::forwardDelete: return 117;
    }
    return kTypingKeyCode;
}

// kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements,
// relative to kCGNullWindowID.
inline constexpr uint32_t kOnScreenWindows = 1 | 16;
inline constexpr uint32_t kNullWindow = 0;

}  // namespace drovane::platform::quartz
