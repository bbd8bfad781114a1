// The inside of the simulated desktop, shared by the files of the backend:
// the objects handed out through the seam, the loaded scene and the global
// state (record, counters, injected failures).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace drovane::platform {

struct Object;

// The items of a list or a dictionary, shared by every copy of that value.
// Each item is held (not referenced) while the container lives.
struct Items {
    std::vector<Object*> values;
    std::vector<std::string> keys;  // dictionaries only, parallel to values
    Items() = default;
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    ~Items();
};

struct EventData {
    enum class Maker : uint8_t { mouse, scroll, keyboard, plain };
    Maker maker = Maker::plain;
    uint32_t type = 0;
    Point location;
    uint32_t button = 0;
    bool clickStateSet = false;
    int64_t clickState = 0;
    std::vector<std::pair<uint32_t, int64_t>> fields;  // other integer fields
    bool flagsSet = false;
    uint64_t flags = 0;
    uint16_t keyCode = 0;
    bool textSet = false;
    std::u16string units;
    uint32_t unit = 0;
    uint32_t wheels = 0;
    int32_t delta[3] = {0, 0, 0};
};

// Every platform object of the sim. `refs` counts the references handed out
// (the reference balance); `holds` counts the containers and the scene that
// keep it. It is freed when both reach zero.
struct Object {
    enum class Tag : uint8_t { value, element, event, source };
    Tag tag = Tag::value;
    Kind kind = Kind::other;
    int64_t refs = 0;
    int64_t holds = 0;
    // Numbers, booleans and boxed geometry (point: a, b; size: a, b).
    double a = 0;
    double b = 0;
    bool flag = false;
    // Elements: index into the scene's elements (-1: none), the scene they
    // belong to, and the process of an application element (0: not one).
    int32_t element = -1;
    uint64_t generation = 0;
    int32_t pid = 0;
    bool application = false;
    std::string text;
    std::shared_ptr<const Items> items;
    std::unique_ptr<EventData> event;
};

}  // namespace drovane::platform

namespace drovane::sim::detail {

using platform::Error;
using platform::EventData;
using platform::Items;
using platform::Kind;
using platform::Object;

inline constexpr Error kFailure = -25200;
inline constexpr Error kCannotComplete = -25204;
inline constexpr Error kAttributeUnsupported = -25205;
inline constexpr Error kActionUnsupported = -25206;
inline constexpr Error kApiDisabled = -25211;

void hold(Object* object);
void unhold(Object* object);

// A hold on an object by the scene, dropped with the holder.
class Held {
public:
    Held() = default;
    explicit Held(Object* object) : object_(object) { hold(object); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            unhold(object_);
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~Held() { unhold(object_); }
    Object* get() const { return object_; }

private:
    Object* object_ = nullptr;
};

struct Rect4 {
    double x = 0, y = 0, width = 0, height = 0;
};

struct HitEntry {
    Rect4 rect;
    int32_t element = -1;
};

struct App {
    int32_t pid = 0;
    int32_t element = -1;
    bool running = true;
    std::vector<HitEntry> hitTest;
    bool hitTestFails = false;
    Error hitTestError = 0;
};

struct Element {
    std::string id;
    // Attribute values (null: a successful read of no value), held by the
    // scene. Few per element, so a linear search beats hashing.
    std::vector<std::pair<std::string, Held>> attributes;
    std::vector<std::pair<std::string, Error>> errors;
    std::vector<std::pair<std::string, Error>> actions;
    std::vector<std::pair<std::string, Error>> writable;
    Held actionNames;  // what reading the action names returns (null: no value)
    bool actionNamesFails = false;
    Error actionNamesError = 0;
    bool fails = false;  // every call on the element fails with `error`
    Error error = 0;
    // Text typed while this element is its application's focused element
    // goes into its value.
    bool editable = false;
};

// One change a reaction makes to the scene.
struct Change {
    enum class Op : uint8_t {
        set,            // element's attribute becomes value
        unset,          // element's attribute goes (reads then fail as unsupported)
        append,         // value added at the end of element's list attribute
        removeFrom,     // items equal to value taken out of element's list attribute
        addChild,       // other becomes the last child of element
        remove,         // element goes away: out of every list and hit-test entry
        addHitTest,     // an entry for element first in pid's hit-test
        removeHitTest,  // pid's hit-test entries for element go
        addWindow,      // value first in the window list
        removeWindow,   // window-list entries numbered windowNumber go
        focus,          // element becomes pid's focused element
    };
    Op op = Op::set;
    int32_t element = -1;
    int32_t other = -1;
    int32_t pid = 0;
    std::string attribute;
    Held value;
    Rect4 rect;
    double windowNumber = 0;
};

// What the scene does when the tool acts on one of its elements: after a
// successful action, or a successful write of an attribute (of one value
// only, when `value` is set).
struct Reaction {
    enum class On : uint8_t { action, write };
    On on = On::action;
    int32_t element = -1;
    std::string name;
    Held value;
    bool once = false;
    bool fired = false;
    std::vector<Change> changes;
};

struct Scene {
    bool trusted = false;
    bool pointerKnown = true;
    platform::Point pointer;
    bool eventSource = true;
    std::vector<App> apps;
    std::unordered_map<int32_t, size_t> appByPid;
    std::vector<Element> elements;
    bool windowList = true;  // false: the window server gives no list
    Held windows;            // null: an empty list
    std::vector<Reaction> reactions;
};

struct State {
    Scene scene;
    uint64_t generation = 1;
    std::unordered_set<const Object*> alive;
    int64_t liveReferences = 0;
    int64_t badReleases = 0;
    int64_t queries = 0;
    int64_t reads = 0;
    int64_t failCall = -1;
    int64_t fallibleCalls = 0;
    int64_t failEventCreation = -1;
    int64_t eventCreations = 0;
    bool keepRecord = false;
    bool traceReads = false;
    std::vector<std::string> record;
    int recordFile = -1;
};

State& state();

// Objects.
Object* newObject(Object::Tag tag, Kind kind);  // no reference, no hold
Object* handOut(Object* object);                // +1 reference
// A new object with the same value as a scene value, handed out (+1).
Object* copyValue(const Object* value);
Object* newElement(int32_t element, int32_t pid, bool application);  // handed out

// Calls that can be made to fail; true when this one is the injected one.
bool nextCallFails();
bool nextEventCreationFails();

// Recording: whether entries are wanted at all, and adding one.
bool recording();
void addRecord(std::string entry);
// Pieces of record lines.
void appendNumber(std::string& out, double value);
void appendString(std::string& out, std::string_view text);
std::string utf8OfUnits(std::u16string_view units);
std::string elementName(const Object* element);
// A value in the scene's typed-value notation ({"point":[1,2]}, ...), null
// for no value.
void appendTypedValue(std::string& out, const Object* value);

// Reactions: after the tool acted on an element successfully, and after a
// key went down for an application (pid 0: the frontmost one).
void react(Reaction::On on, const Object* element, std::string_view name,
           const platform::WriteValue* written);
void keyTyped(const EventData& event, int32_t pid);

}  // namespace drovane::sim::detail
