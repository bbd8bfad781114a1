// The one seam between drovane's portable core and a desktop.
//
// Every operation the core needs from the operating system is declared here
// as a free function over plain values (value.h); exactly one backend (sim,
// macos, linux) defines them all, chosen at build time, and translates
// between these values and its platform's own at its edge.
//
// Reads go through one batched call, readBatch(), so a backend that talks to
// another process can ask for many attributes (and many elements) in a
// single round trip. The core asks for what an operation may need and
// derives every result from the batch; reads have no side effects, so
// reading more never changes a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace drovane::platform {

// ---- Accessibility -----------------------------------------------------

// What an accessibility call answers. The numbers are those of the macOS
// accessibility interface, whose vocabulary the tool speaks on every
// desktop; a backend may answer any other number, which fails like these.
enum class AxError : int32_t {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidElement = -25202,
    cannotComplete = -25204,
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notImplemented = -25208,
    apiDisabled = -25211,
    noValue = -25212,
};

// The application element of a process; never null. Queries on an element
// of a process that does not exist fail.
ElementRef axApplication(int32_t pid);

// One read of a batch: its error, and on success the value (none when the
// attribute has no value).
struct Read {
    AxError error = AxError::success;
    Value value{};
};

// The pseudo attribute name that asks readBatch for an element's action
// names instead of an attribute (a list of strings on success).
inline constexpr std::string_view kActionNames = "\x01" "actions";

// Reads every name in `names` of every element in `elements`, in one round
// trip if the backend can. Results are element-major:
// out[e * names.size() + n]; `out` holds elements.size() * names.size()
// entries.
void readBatch(std::span<const ElementRef> elements, std::span<const std::string_view> names,
               std::span<Read> out);

// Writes a boolean, a number or a string to an attribute.
AxError axSetAttribute(const ElementRef& element, std::string_view name, const Value& value);
AxError axPerformAction(const ElementRef& element, std::string_view action);
// The application's element at a screen point, in single precision as the
// macOS hit-test takes it. `hit` is set on success only.
AxError axElementAtPosition(const ElementRef& application, float x, float y, ElementRef* hit);
bool axIsProcessTrusted();

// ---- Operations --------------------------------------------------------

// What an operation is about to read, so a backend that talks to other
// processes can ask for it ahead.
struct ReadHint {
    // An application's tree is read breadth-first from its element, at most
    // this many records (0: no tree).
    size_t treeRecords = 0;
};

// One accessibility operation of the core, from its first call to its
// last (see operation.h, which brackets them and lets them nest). A backend
// may batch and keep what it learnt within one; nothing survives its end.
// Calls made outside any operation are each an operation of their own.
void operationBegins(ReadHint hint);
void operationEnds();

// ---- Running applications ----------------------------------------------

// Looks up the running application of pid and, if there is one, activates
// it. Returns whether one was found.
bool activateApplication(int32_t pid);

// ---- Window server -----------------------------------------------------

struct WindowInfo {
    int64_t id = 0;
    int64_t pid = 0;
    std::string owner{};
    std::string title{};
    int64_t layer = 0;
    Rect bounds{};
};

// The windows on screen, front to back, without desktop elements; nothing
// when the window server gives no list.
std::optional<std::vector<WindowInfo>> windowList();

// ---- Synthetic input ---------------------------------------------------

enum class EventType : uint8_t {
    mouseMoved,
    leftMouseDown,
    leftMouseUp,
    rightMouseDown,
    rightMouseUp,
    leftMouseDragged,
    scrollWheel,
    keyDown,
    keyUp,
};

enum class MouseButton : uint8_t { left, right };

// The keys a host can press by name. There are deliberately no letters,
// digits, function or modifier keys: text goes through typed characters,
// modifiers through the modifiers of a key press.
enum class Key : uint8_t {
    returnKey,
    tab,
    space,
    deleteBackward,
    escape,
    leftArrow,
    rightArrow,
    downArrow,
    upArrow,
    pageUp,
    pageDown,
    home,
    end,
    forwardDelete,
};

// The keys by the names the protocol gives them.
struct NamedKey {
    std::string_view name;
    Key key;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"return", Key::returnKey},  {"tab", Key::tab},
    {"space", Key::space},       {"delete", Key::deleteBackward},
    {"esc", Key::escape},        {"left", Key::leftArrow},
    {"right", Key::rightArrow},  {"down", Key::downArrow},
    {"up", Key::upArrow},        {"page-up", Key::pageUp},
    {"page-down", Key::pageDown}, {"home", Key::home},
    {"end", Key::end},           {"fwd-delete", Key::forwardDelete},
};

// Modifier keys held with a key, as a set of bits.
using Modifiers = uint8_t;
inline constexpr Modifiers kShift = 1 << 0;
inline constexpr Modifiers kControl = 1 << 1;
inline constexpr Modifiers kOption = 1 << 2;   // Alt
inline constexpr Modifiers kCommand = 1 << 3;  // Super, Meta

// One input event. Pointer events use `at`, `button` and `clickState`,
// wheel events `at` and `wheel`, key events `key` or `text`, and
// `modifiers`.
struct InputEvent {
    EventType type = EventType::mouseMoved;
    Point at{};
    MouseButton button = MouseButton::left;
    // Which click of a series the event belongs to, set from the second
    // click on; the desktop's own count otherwise.
    std::optional<int64_t> clickState{};
    // Pixels on the vertical wheel; the sign is passed on unchanged.
    int32_t wheel = 0;
    // The named key pressed, or none for a typed character.
    std::optional<Key> key{};
    // The UTF-16 code units of the character a key event types.
    std::span<const char16_t> text{};
    // The modifiers the event carries, in place of the desktop's state.
    std::optional<Modifiers> modifiers{};
};

// Where events go: one process, or (no process) the whole system.
struct Target {
    std::optional<int32_t> process{};
};

// Posts the events in order to the target, all of them or none: when the
// desktop cannot make every one of them, none is posted and the answer is
// false. Whether the target received them is never known.
bool postEvents(std::span<const InputEvent> events, Target target);

// The pointer position, when the desktop tells it.
std::optional<Point> pointerPosition();

// Bracket the key events of one typed text. A desktop that types characters
// through its keyboard map (X11) sees the whole text before the first key,
// so it can place the characters its map lacks in few changes, and puts the
// map back after the last key. Neither call posts anything; backends whose
// events carry the characters themselves do nothing.
void textTypingBegins(std::string_view text);
void textTypingEnds();

// ---- Time --------------------------------------------------------------
void pause(uint32_t microseconds);

}  // namespace drovane::platform
