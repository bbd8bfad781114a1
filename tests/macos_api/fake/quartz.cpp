// The stand-in's Quartz Event and Window Services: events are objects the
// backend must release, and every call is written to a log the tests read.
#include <charconv>
#include <cstdio>

#include "objects.h"

namespace drovane::apple_fake {

namespace {

std::vector<std::string> log;
std::vector<CGEventSourceRef> sources;
int eventsMade = 0;
int failingEvent = 0;  // the number of the event that cannot be made; 0: none
bool sourceRefused = false;
std::optional<CGPoint> pointer = CGPoint{0, 0};
bool windowListSet = false;
CFTypeRef windowListAnswer = nullptr;  // retained

std::string pointText(CGPoint at) {
    return "(" + numberText(at.x) + ", " + numberText(at.y) + ")";
}

std::string sourceText(CGEventSourceRef source) {
    if (!source) return "no source";
    if (isFreed(source)) {
        countBadUse();
        return "released source";
    }
    return "source";
}

std::string eventText(CGEventRef event) {
    const std::string text = "event " + std::to_string(objectOf(event)->eventNumber);
    if (!isFreed(event)) return text;
    countBadUse();
    return "released " + text;
}

// Makes the next event, or none when the tests asked it to fail, and logs
// the call that asked for it.
CGEventRef makeEvent(CGEventSourceRef source, const std::string& call) {
    sources.push_back(source);
    const int count = ++eventsMade;
    if (count == failingEvent) {
        log.push_back(call + " -> null");
        return nullptr;
    }
    Object* event = make(kEvent);
    event->eventNumber = count;
    log.push_back(call + " -> event " + std::to_string(count));
    return refOf<CGEventRef>(event);
}

}  // namespace

void resetQuartz() {
    log.clear();
    sources.clear();
    eventsMade = 0;
    failingEvent = 0;
    sourceRefused = false;
    pointer = CGPoint{0, 0};
    windowListSet = false;
    releaseRef(windowListAnswer);
    windowListAnswer = nullptr;
}

const std::vector<std::string>& quartzCalls() { return log; }

std::string numberText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
const std::vector<CGEventSourceRef>& eventSources() { return sources; }
void failEventCreation(int count) { failingEvent = eventsMade + count; }
void refuseEventSource() { sourceRefused = true; }
void setPointer(std::optional<CGPoint> at) { pointer = at; }

void setWindowList(CFTypeRef list) {
    retainRef(list);
    releaseRef(windowListAnswer);
    windowListAnswer = list;
    windowListSet = true;
}

}  // namespace drovane::apple_fake

using namespace drovane::apple_fake;

extern "C" {

CGEventSourceRef CGEventSourceCreate(CGEventSourceStateID stateID) {
    const std::string call = "CGEventSourceCreate(" + std::to_string(stateID) + ")";
    if (sourceRefused) {
        log.push_back(call + " -> null");
        return nullptr;
    }
    log.push_back(call + " -> source");
    return refOf<CGEventSourceRef>(make(kEventSource));
}

CGEventRef CGEventCreate(CGEventSourceRef source) {
    if (!pointer) {
        log.push_back("CGEventCreate(" + sourceText(source) + ") -> null");
        return nullptr;
    }
    CGEventRef event = makeEvent(source, "CGEventCreate(" + sourceText(source) + ")");
    if (event) objectOf(event)->location = *pointer;
    return event;
}

CGEventRef CGEventCreateMouseEvent(CGEventSourceRef source, CGEventType mouseType,
                                   CGPoint mouseCursorPosition, CGMouseButton mouseButton) {
    return makeEvent(source, "CGEventCreateMouseEvent(" + sourceText(source) + ", " +
                                 std::to_string(mouseType) + ", " +
                                 pointText(mouseCursorPosition) + ", " +
                                 std::to_string(mouseButton) + ")");
}

CGEventRef CGEventCreateScrollWheelEvent2(CGEventSourceRef source, CGScrollEventUnit units,
                                          uint32_t wheelCount, int32_t wheel1, int32_t wheel2,
                                          int32_t wheel3) {
    return makeEvent(source, "CGEventCreateScrollWheelEvent2(" + sourceText(source) + ", " +
                                 std::to_string(units) + ", " + std::to_string(wheelCount) +
                                 ", " + std::to_string(wheel1) + ", " + std::to_string(wheel2) +
                                 ", " + std::to_string(wheel3) + ")");
}

CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef source, CGKeyCode virtualKey,
                                      bool keyDown) {
    return makeEvent(source, "CGEventCreateKeyboardEvent(" + sourceText(source) + ", " +
                                 std::to_string(virtualKey) + ", " +
                                 (keyDown ? "down" : "up") + ")");
}

CGPoint CGEventGetLocation(CGEventRef event) {
    log.push_back("CGEventGetLocation(" + eventText(event) + ")");
    return objectOf(event)->location;
}

void CGEventSetLocation(CGEventRef event, CGPoint location) {
    log.push_back("CGEventSetLocation(" + eventText(event) + ", " + pointText(location) + ")");
    objectOf(event)->location = location;
}

void CGEventSetIntegerValueField(CGEventRef event, CGEventField field, int64_t value) {
    log.push_back("CGEventSetIntegerValueField(" + eventText(event) + ", " +
                  std::to_string(field) + ", " + std::to_string(value) + ")");
}

void CGEventSetFlags(CGEventRef event, CGEventFlags flags) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(flags));
    log.push_back("CGEventSetFlags(" + eventText(event) + ", " + hex + ")");
}

// The code units as four hexadecimal digits each.
void CGEventKeyboardSetUnicodeString(CGEventRef event, UniCharCount stringLength,
                                     const UniChar* unicodeString) {
    std::string units;
    for (UniCharCount i = 0; i < stringLength; ++i) {
        char unit[8];
        std::snprintf(unit, sizeof unit, " %04X", static_cast<unsigned>(unicodeString[i]));
        units += unit;
    }
    log.push_back("CGEventKeyboardSetUnicodeString(" + eventText(event) + ", " +
                  std::to_string(stringLength) + "," + units + ")");
}

void CGEventPost(CGEventTapLocation tap, CGEventRef event) {
    log.push_back("CGEventPost(" + std::to_string(tap) + ", " + eventText(event) + ")");
}

void CGEventPostToPid(pid_t pid, CGEventRef event) {
    log.push_back("CGEventPostToPid(" + std::to_string(pid) + ", " + eventText(event) + ")");
}

CFArrayRef CGWindowListCopyWindowInfo(CGWindowListOption option, CGWindowID relativeToWindow) {
    log.push_back("CGWindowListCopyWindowInfo(" + std::to_string(option) + ", " +
                  std::to_string(relativeToWindow) + ")");
    if (!windowListSet) return array({});
    return static_cast<CFArrayRef>(retainRef(windowListAnswer));
}

}  // extern "C"
