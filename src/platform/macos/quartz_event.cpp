// Input events as Quartz events, from the numbers of quartz_numbers.h.
#include "platform/macos/quartz_event.h"

#include <vector>

#include "platform/macos/quartz_numbers.h"

namespace drovane::platform::macos {

namespace {

CGPoint cgPoint(Point at) { return CGPoint{at.x, at.y}; }

CfOwned<CGEventRef> mouseEventOf(const InputEvent& event, CGEventSourceRef source) {
    CfOwned<CGEventRef> made(CGEventCreateMouseEvent(
        source, static_cast<CGEventType>(quartz::eventTypeOf(event.type)), cgPoint(event.at),
        static_cast<CGMouseButton>(quartz::buttonOf(event.button))));
    // Left alone, the window server counts the clicks of a series itself.
    if (made && event.clickState) {
        CGEventSetIntegerValueField(made.get(),
                                    static_cast<CGEventField>(quartz::kClickStateField),
                                    *event.clickState);
    }
    return made;
}

CfOwned<CGEventRef> scrollEventOf(const InputEvent& event, CGEventSourceRef source) {
    // The amounts of the wheels beyond the count, which the event ignores.
    constexpr int32_t kUnusedWheel = 0;
    CfOwned<CGEventRef> made(CGEventCreateScrollWheelEvent2(
        source, static_cast<CGScrollEventUnit>(quartz::kScrollUnitPixel), quartz::kWheelCount,
        event.wheel, kUnusedWheel, kUnusedWheel));
    // A wheel event is made at the pointer; it goes where it is asked to.
    if (made) CGEventSetLocation(made.get(), cgPoint(event.at));
    return made;
}

CfOwned<CGEventRef> keyEventOf(const InputEvent& event, CGEventSourceRef source) {
    const CGKeyCode code = event.key ? quartz::keyCodeOf(*event.key) : quartz::kTypingKeyCode;
    const bool down = event.type == EventType::keyDown;
    CfOwned<CGEventRef> made(CGEventCreateKeyboardEvent(source, code, down));
    if (!made) return made;
    if (!event.text.empty()) {
        // The code units in the platform's own UniChar type; one
        // character's worth, so the copy is small.
        const std::vector<UniChar> units(event.text.begin(), event.text.end());
        CGEventKeyboardSetUnicodeString(made.get(), static_cast<UniCharCount>(units.size()),
                                        units.data());
    }
    // Without modifiers the event keeps the flags it was made with.
    if (event.modifiers) {
        CGEventSetFlags(made.get(), static_cast<CGEventFlags>(quartz::flagsOf(*event.modifiers)));
    }
    return made;
}

}  // namespace

CfOwned<CGEventRef> quartzEventOf(const InputEvent& event, CGEventSourceRef source) {
    if (quartz::isKeyEvent(event.type)) return keyEventOf(event, source);
    if (event.type == EventType::scrollWheel) return scrollEventOf(event, source);
    return mouseEventOf(event, source);
}

}  // namespace drovane::platform::macos
