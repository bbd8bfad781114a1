// The one seam between drovane's portable core and a desktop.
//
// Every operation the core needs from the operating system is declared here
// as a free function; exactly one backend (sim, macos, later x11) defines them
// all, chosen at build time. The seam follows the macOS ownership model:
// anything obtained through a Copy/Create-style call is owned by the caller
// and must be released (see owned.h); values borrowed from a list or a
// dictionary are not.
//
// Reads go through one batched call, readBatch(), so a backend that talks to
// another process can ask for many attributes (and many elements) in a single
// round trip. The core asks for what an operation may need and derives every
// result from the batch; reads have no side effects, so reading more never
// changes a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drovane::platform {

// Opaque reference to a platform object: an accessibility element or value,
// an event, an event source, a window-list entry. Null means "none".
struct Object;
using Ref = const Object*;

// The error code of a platform call: 0 for success, anything else fails.
using Error = int32_t;
inline constexpr Error kSuccess = 0;

struct Point {
    double x = 0;
    double y = 0;
};
struct Size {
    double width = 0;
    double height = 0;
};
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The kind of a value, so the core can apply its type tests without knowing
// the backend's type system. boxedPoint/boxedSize/boxedOther are the three
// shapes of a boxed geometry value; all three pass the "is a boxed value" test.
enum class Kind {
    none,  // a null Ref
    string,
    number,
    boolean,
    element,
    list,
    dictionary,
    boxedPoint,
    boxedSize,
    boxedOther,
    other,
};

// ---- References --------------------------------------------------------
Ref retain(Ref ref);    // returns ref; a null ref is ignored
void release(Ref ref);  // a null ref is ignored

// ---- Element identity --------------------------------------------------
// Every read hands out a new reference, so two references are compared by
// the element they name. Walks over what another application answers use
// this to notice an element met before (an "AXChildren" cycle).
bool sameElement(Ref a, Ref b);
size_t elementHash(Ref element);  // equal for elements that are the same

// ---- Reading values ----------------------------------------------------
Kind kindOf(Ref value);
// Whether a kind is one of the three shapes of a boxed geometry value.
constexpr bool isBoxed(Kind kind) {
    return kind == Kind::boxedPoint || kind == Kind::boxedSize || kind == Kind::boxedOther;
}

// UTF-8 text of a string value. Text that is not valid Unicode on the
// platform side arrives with U+FFFD in place of what could not be converted.
std::string stringOf(Ref value);
// The value of a number as a double (NaN for a non-number).
double numberOf(Ref value);
// The value of a number when it is a whole number within int64; false
// otherwise (fractions, non-numbers, out of range).
bool integerOf(Ref value, int64_t* out);
bool booleanOf(Ref value);
// Lists: count and borrowed items.
size_t listCount(Ref list);
Ref listItem(Ref list, size_t index);  // borrowed
// Dictionaries: borrowed value of a key, null when missing.
Ref dictionaryItem(Ref dictionary, std::string_view key);
// Boxed geometry. As on macOS, the extraction writes only when the box holds
// the asked shape; the success flag is returned but callers may ignore it.
bool boxedPointOf(Ref value, Point* out);
bool boxedSizeOf(Ref value, Size* out);
// A window-bounds dictionary converted to a rectangle; false when it is not
// a dictionary of the four numeric keys.
bool rectFromDictionary(Ref dictionary, Rect* out);

// ---- Accessibility -----------------------------------------------------
// The application element of a process; never null. Queries on an element of
// a process that does not exist fail.
Ref axApplication(int32_t pid);  // owned

// One read of a batch: its error code and the value (owned) on success.
struct Read {
    Error error = kSuccess;
    Ref value = nullptr;
};

// The pseudo attribute name that asks readBatch for an element's action
// names instead of an attribute (a list of strings on success).
inline constexpr std::string_view kActionNames = "\x01" "actions";

// Reads every name in `names` of every element in `elements`, in one round
// trip if the backend can. Results are element-major:
// out[e * names.size() + n]. `out` must hold elements.size() * names.size()
// entries; every value written there is owned by the caller, even when the
// error is non-zero.
void readBatch(std::span<const Ref> elements, std::span<const std::string_view> names,
               std::span<Read> out);

// A value to write to an attribute.
struct WriteValue {
    enum class Type { booleanTrue, number, string } type = Type::booleanTrue;
    double number = 0;
    std::string_view string;
};
Error axSetAttribute(Ref element, std::string_view name, const WriteValue& value);
Error axPerformAction(Ref element, std::string_view action);
// The application's element at a screen point, single precision as on macOS.
Error axElementAtPosition(Ref application, float x, float y, Ref* out);  // *out owned
bool axIsProcessTrusted();

// ---- Running applications ----------------------------------------------
// Looks up the running application of pid and, if there is one, activates it
// with no options. Returns whether one was found.
bool activateApplication(int32_t pid);

// ---- Window server -----------------------------------------------------
// The window list with the given options relative to a window: a list of
// dictionaries, or null. Owned.
Ref windowList(uint32_t options, uint32_t relativeToWindow);
// Window-information keys, as the window server names them.
inline constexpr std::string_view kWindowNumber = "kCGWindowNumber";
inline constexpr std::string_view kWindowOwnerPID = "kCGWindowOwnerPID";
inline constexpr std::string_view kWindowOwnerName = "kCGWindowOwnerName";
inline constexpr std::string_view kWindowName = "kCGWindowName";
inline constexpr std::string_view kWindowLayer = "kCGWindowLayer";
inline constexpr std::string_view kWindowBounds = "kCGWindowBounds";

// ---- Events ------------------------------------------------------------
// The numbers events are made of are macOS's; every backend takes them.
// Event types:
inline constexpr uint32_t kPointerPositionEvent = 0;  // what eventCreate() makes
inline constexpr uint32_t kLeftMouseDown = 1;
inline constexpr uint32_t kLeftMouseUp = 2;
inline constexpr uint32_t kRightMouseDown = 3;
inline constexpr uint32_t kRightMouseUp = 4;
inline constexpr uint32_t kMouseMoved = 5;
inline constexpr uint32_t kLeftMouseDragged = 6;
inline constexpr uint32_t kKeyDown = 10;
inline constexpr uint32_t kKeyUp = 11;
inline constexpr uint32_t kScrollWheel = 22;
// The integer field of a mouse event that counts the clicks of a series.
inline constexpr uint32_t kClickStateField = 1;
// Modifier flags.
inline constexpr uint64_t kFlagShift = 0x20000;
inline constexpr uint64_t kFlagControl = 0x40000;
inline constexpr uint64_t kFlagAlternate = 0x80000;
inline constexpr uint64_t kFlagCommand = 0x100000;

// The keys a host can press by name, and the virtual key code each is
// posted with. There are deliberately no letters, digits, function or
// modifier keys: text goes through typed characters, modifiers through the
// flags of a key press.
struct NamedKey {
    std::string_view name;
    uint16_t code;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"return", 36},     {"tab", 48},         {"space", 49},     {"delete", 51},  // erases backwards
    {"esc", 53},        {"left", 123},       {"right", 124},    {"down", 125},
    {"up", 126},        {"page-up", 116},    {"page-down", 121}, {"home", 115},
    {"end", 119},       {"fwd-delete", 117},
};

Ref eventSourceCreate(int32_t stateId);  // owned, may be null
// Event creation: each may return null. `source` may be null.
Ref mouseEventCreate(Ref source, uint32_t type, Point at, uint32_t button);
Ref scrollEventCreate(Ref source, uint32_t unit, uint32_t wheelCount, int32_t wheel1,
                      int32_t wheel2, int32_t wheel3);
Ref keyboardEventCreate(Ref source, uint16_t keyCode, bool down);
// An event with no source, carrying the current pointer position.
Ref eventCreate();
Point eventLocation(Ref event);
void eventSetIntegerField(Ref event, uint32_t field, int64_t value);
void eventSetLocation(Ref event, Point at);
void eventSetFlags(Ref event, uint64_t flags);
void eventSetUnicodeString(Ref event, std::span<const char16_t> units);
void eventPost(uint32_t tap, Ref event);
void eventPostToPid(int32_t pid, Ref event);

// ---- Typing ------------------------------------------------------------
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
