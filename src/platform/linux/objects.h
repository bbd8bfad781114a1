// The platform objects of the Linux desktop backend: every Ref it hands out
// is one of these, counted, and freed when its last reference goes. Values
// are made whole by the code that reads them from the X server or the
// accessibility bus; nothing here talks to either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// What a synthesized event carries until it is posted. Filled in by the
// event calls of the seam, read by the X11 poster.
struct EventData {
    enum class Maker : uint8_t { mouse, scroll, keyboard, plain };
    Maker maker = Maker::plain;
    uint32_t type = 0;
    Point location;
    uint32_t button = 0;
    int64_t clickState = 0;
    uint64_t flags = 0;
    bool flagsSet = false;
    uint16_t keyCode = 0;
    bool down = false;
    std::u16string units;  // the Unicode string of a keyboard event
    bool textSet = false;
    int32_t wheel[3] = {0, 0, 0};
};

}  // namespace drovane::platform::linux_desktop

namespace drovane::platform {

struct Object {
    Kind kind = Kind::other;
    mutable int64_t refs = 1;
    // Numbers (a), booleans (flag), boxed points (a = x, b = y) and sizes
    // (a = width, b = height).
    double a = 0;
    double b = 0;
    bool flag = false;
    std::string text;  // strings
    // Lists and dictionaries: the values, each holding one reference of its
    // own, released with the container; keys for dictionaries, in parallel.
    std::vector<Ref> items;
    std::vector<std::string> keys;
    // Accessible objects: the application's unique name on the accessibility
    // bus and the object's path. An application element made for a process
    // (axApplication) has `pid` set and `application` true; its bus name is
    // looked up when it is first used and may stay empty (no such
    // application), so it is mutable.
    mutable std::string bus;
    std::string path;
    int32_t pid = 0;
    bool application = false;
    mutable bool busLookedUp = false;
    std::unique_ptr<linux_desktop::EventData> event;  // events only
};

}  // namespace drovane::platform

namespace drovane::platform::linux_desktop {

// Each returns a new object with one reference, owned by the caller.
Ref newString(std::string text);
Ref newNumber(double value);
Ref newBoolean(bool value);
Ref newPoint(double x, double y);
Ref newSize(double width, double height);
// Takes over one reference of each item.
Ref newList(std::vector<Ref> items);
Ref newDictionary(std::vector<std::pair<std::string, Ref>> entries);
// The accessible object `path` of the application at unique name `bus`.
Ref newElement(std::string bus, std::string path);
// The application element of a process, its bus name not yet looked up.
Ref newApplication(int32_t pid);
Ref newEvent(EventData data);

// The event data of an event object, else null.
EventData* eventOf(Ref event);

// Objects alive now, for tests of the reference balance.
int64_t liveObjects();
// Element objects alive now: none between two operations of the core.
int64_t liveElements();

// Called when the last element object goes: the core holds elements only
// within one operation, so this marks the end of one, and whatever the
// accessibility side kept for it (answers it may reuse) must go too.
void lastElementReleased();

// The path of every application's root object on the accessibility bus.
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

}  // namespace drovane::platform::linux_desktop
