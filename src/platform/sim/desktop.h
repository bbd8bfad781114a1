// The inside of the simulated desktop, shared by the files of the backend:
// its element handles, the loaded scene and the global state (record,
// counters, injected failures).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace drovane::platform {

// An element handle of the simulated desktop: an element of the scene by its
// index, or the application element of a process. Handles made for the tool
// (application elements, hit-test answers, element values read) are counted
// while they live (the reference balance); those the scene keeps in its own
// values, lists included, are not.
struct Element {
    int32_t index = -1;  // into the scene's elements; -1: none
    uint64_t generation = 0;  // the scene it belongs to
    int32_t pid = 0;          // of an application element
    bool application = false;
    bool handedOut = false;

    Element(int32_t index, uint64_t generation, int32_t pid, bool application, bool handedOut);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element();
};

}  // namespace drovane::platform

namespace drovane::sim::detail {

using platform::AxError;
using platform::ElementRef;
using platform::InputEvent;
using platform::Rect;
using platform::Value;

struct HitEntry {
    Rect rect;
    int32_t element = -1;
};

struct App {
    int32_t pid = 0;
    int32_t element = -1;
    bool running = true;
    std::vector<HitEntry> hitTest;
    bool hitTestFails = false;
    AxError hitTestError = AxError::success;
};

// An element of the scene: what reads, writes and actions on it answer.
struct SceneElement {
    std::string id;
    // Attribute values (none: a successful read of no value). Few per
    // element, so a linear search beats hashing.
    std::vector<std::pair<std::string, Value>> attributes;
    std::vector<std::pair<std::string, AxError>> errors;
    std::vector<std::pair<std::string, AxError>> actions;
    std::vector<std::pair<std::string, AxError>> writable;
    Value actionNames;  // what reading the action names returns
    bool actionNamesFails = false;
    AxError actionNamesError = AxError::success;
    bool fails = false;  // every call on the element fails with `error`
    AxError error = AxError::success;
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
    Value value;
    Rect rect;
    double windowNumber = 0;
};

// What the scene does when the tool acts on one of its elements: after a
// successful action, or a successful write of an attribute (of one value
// only, when `value` is not none).
struct Reaction {
    enum class On : uint8_t { action, write };
    On on = On::action;
    int32_t element = -1;
    std::string name;
    Value value;
    bool once = false;
    bool fired = false;
    std::vector<Change> changes;
};

struct Scene {
    bool trusted = false;
    bool pointerKnown = true;
    platform::Point pointer;
    bool eventSource = true;  // no effect: events carry no source
    std::vector<App> apps;
    std::unordered_map<int32_t, size_t> appByPid;
    std::vector<SceneElement> elements;
    bool windowList = true;  // false: the window server gives no list
    Value windows{platform::List{}};
    std::vector<Reaction> reactions;
};

struct State {
    Scene scene;
    uint64_t generation = 1;
    int64_t liveReferences = 0;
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

// Element handles. The scene's own, in the values it keeps, are not counted.
ElementRef sceneElement(int32_t index, uint64_t generation);
// A handle for the tool, counted while it lives.
ElementRef handOutElement(int32_t index, int32_t pid, bool application);
// A copy of a scene value for the tool: an element becomes a handle of the
// tool's own (those in lists stay the scene's).
Value handOut(const Value& value);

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
std::string elementName(const ElementRef& element);
// A value in the scene's typed-value notation ({"point":[1,2]}, ...), null
// for no value.
void appendTypedValue(std::string& out, const Value& value);

// The error of a scene's code, and the code of an error in the record.
inline AxError errorOf(int32_t code) { return static_cast<AxError>(code); }
inline int32_t codeOf(AxError error) { return static_cast<int32_t>(error); }

// Reactions: after the tool acted on an element successfully, and after a
// key went down for an application (pid 0: the frontmost one).
void react(Reaction::On on, const ElementRef& element, std::string_view name, const Value* written);
void keyTyped(const InputEvent& event, int32_t pid);

}  // namespace drovane::sim::detail
