#include <xcb/xtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/linux/keymap.h"
#include "platform/linux/spare_keys.h"
#include "platform/linux/text.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// Keysyms of the keys that have no character.
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kDelete = 0xffff;
constexpr uint32_t kShiftL = 0xffe1;
constexpr uint32_t kControlL = 0xffe3;
constexpr uint32_t kAltL = 0xffe9;
constexpr uint32_t kSuperL = 0xffeb;

// The macOS virtual key codes the tool presses, as keysyms.
uint32_t keysymOfKeyCode(uint16_t keyCode) {
    switch (keyCode) {
        case 0: return 'a';
        case 36: return kReturn;
        case 48: return kTab;
        case 49: return ' ';
        case 51: return kBackSpace;
        case 53: return kEscape;
        case 115: return 0xff50;  // Home
        case 116: return 0xff55;  // Prior
        case 117: return kDelete;
        case 119: return 0xff57;  // End
        case 121: return 0xff56;  // Next
        case 123: return 0xff51;  // Left
        case 124: return 0xff53;  // Right
        case 125: return 0xff54;  // Down
        case 126: return 0xff52;  // Up
        default: return 0;
    }
}

// The macOS modifier flags as the keys held around a key: Command is the
// Super key, Option the Alt key.
constexpr std::array<std::pair<uint64_t, uint32_t>, 4> kFlagKeys = {{
    {kFlagControl, kControlL},
    {kFlagAlternate, kAltL},
    {kFlagShift, kShiftL},
    {kFlagCommand, kSuperL},
}};

// Characters that a keyboard types with a key of its own rather than as a
// character; a carriage return and line feed together are one Return.
uint32_t controlKeysymOf(char32_t cp) {
    switch (cp) {
        case '\n':
        case '\r': return kReturn;
        case '\t': return kTab;
        case '\b': return kBackSpace;
        case 0x1b: return kEscape;
        case 0x7f: return kDelete;
        default: return 0;
    }
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

void fakeKey(Display& d, xcb_keycode_t code, bool press) {
    xcb_test_fake_input(d.connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// A key press stamped later than a server time taken before it: X times are
// whole milliseconds.
constexpr useconds_t kStampGapUs = 1500;

// Whether to note the server's time just before the key goes down.
enum class Stamp : bool { no = false, yes = true };

std::optional<xcb_timestamp_t> pressStroke(Display& d, const Keymap& keymap, KeyStroke stroke,
                                           Stamp stamp = Stamp::no) {
    for (size_t bit = 0; bit < 8; ++bit)
        if (stroke.modifiers & (1u << bit)) fakeKey(d, keymap.modifierKeys[bit], true);
    std::optional<xcb_timestamp_t> before;
    if (stamp == Stamp::yes) {
        // The key's own press is then the first one later than that time.
        before = serverTime(d);
        usleep(kStampGapUs);
    }
    fakeKey(d, stroke.keycode, true);
    fakeKey(d, stroke.keycode, false);
    for (size_t bit = 8; bit-- > 0;)
        if (stroke.modifiers & (1u << bit)) fakeKey(d, keymap.modifierKeys[bit], false);
    return before;
}

// ---- Characters outside the keymap ---------------------------------------
//
// They are placed on spare keys (two per key: the plain and the shifted
// level) in batches, chosen from the text still to come, so a text needs as
// few keymap changes as its characters allow: every change makes each client
// (the window manager first) reread its keyboard map. The keys are given back
// their emptiness when the text ends.

constexpr uint8_t kShiftBit = 1 << 0;
constexpr int kLevelsPerKey = 2;
// An application turns a key into a character with the keymap it holds when
// it reads the key, and rereads the map from the server when it next needs
// it after a change: so every key typed on a spare key must have been read
// before that key changes again. Toolkits write the server time of the last
// key press they handled into the active window's _NET_WM_USER_TIME (or on
// the window its _NET_WM_USER_TIME_WINDOW names); each press on a spare key
// is made a little after a server time taken just before it, and the map
// changes again only once the application's user time has passed that time.
// An application that keeps no user time gets a fixed pause instead.
constexpr auto kUserTimePatience = std::chrono::milliseconds(2000);
constexpr useconds_t kUserTimePollUs = 1000;
constexpr useconds_t kRemapSettleUs = 50000;

// The windows that may carry the user time: the active window and the
// window its _NET_WM_USER_TIME_WINDOW names (GTK names one and still writes
// the time on the active window itself).
std::vector<xcb_window_t> userTimeWindows(Display& d) {
    const xcb_window_t active = activeWindow(d);
    if (active == XCB_NONE) return {};
    std::vector<xcb_window_t> windows{active};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        d.connection,
        xcb_get_property(d.connection, 0, active, d.ewmh._NET_WM_USER_TIME_WINDOW, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4)
        windows.push_back(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
    return windows;
}

bool laterThan(Display& d, const std::vector<xcb_window_t>& windows, xcb_timestamp_t after) {
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t w : windows)
        cookies.push_back(xcb_get_property(d.connection, 0, w, d.ewmh._NET_WM_USER_TIME, XCB_ATOM_CARDINAL, 0, 1));
    bool later = false;
    for (const xcb_get_property_cookie_t cookie : cookies) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(d.connection, cookie, nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) continue;
        const uint32_t time = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        if (static_cast<int32_t>(time - after) > 0) later = true;
    }
    return later;
}

// Whether the application's user time passed `after` in time.
bool userTimePassed(Display& d, xcb_timestamp_t after) {
    const std::vector<xcb_window_t> windows = userTimeWindows(d);
    if (windows.empty()) return false;
    const auto deadline = std::chrono::steady_clock::now() + kUserTimePatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (laterThan(d, windows, after)) return true;
        usleep(kUserTimePollUs);
    }
    drainEvents(d);
    return false;
}

struct Typing {
    bool active = false;
    std::u32string text;
    size_t cursor = 0;  // the next character of `text` to be typed
    std::unordered_map<char32_t, KeyStroke> placed;
    SpareKeys spare;  // the spare keys given symbols so far, with what they held
    // The server time taken just before the last press on a spare key.
    std::optional<xcb_timestamp_t> sparePressedAfter;
    bool userTimeKept = true;
};
Typing typing;

bool changedSpareKey(xcb_keycode_t key) { return typing.spare.originals.contains(key); }

void catchUp(Display& d) {
    if (!typing.sparePressedAfter) return;
    if (typing.userTimeKept && userTimePassed(d, *typing.sparePressedAfter)) return;
    typing.userTimeKept = false;
    sync(d);
    usleep(kRemapSettleUs);
}

bool inKeymap(const Keymap& keymap, char32_t cp) {
    const auto found = keymap.byCodePoint.find(cp);
    if (found == keymap.byCodePoint.end()) return false;
    // A spare key that holds a character of ours is not part of the map.
    return !changedSpareKey(found->second.keycode);
}

// The characters of the next batch: `first`, then those the text brings next
// that are neither in the keymap nor already chosen, up to `room`.
std::vector<char32_t> nextBatch(const Keymap& keymap, char32_t first, size_t room) {
    std::vector<char32_t> batch{first};
    std::unordered_set<char32_t> chosen{first};
    for (size_t i = typing.cursor; i < typing.text.size() && batch.size() < room; ++i) {
        const char32_t cp = typing.text[i];
        if (chosen.contains(cp) || isControl(cp) || inKeymap(keymap, cp)) continue;
        chosen.insert(cp);
        batch.push_back(cp);
    }
    return batch;
}

std::vector<xcb_keycode_t> spareKeys(const Keymap& keymap) {
    std::vector<xcb_keycode_t> spare = keymap.spare;
    for (const auto& [code, original] : typing.spare.originals)
        if (std::find(spare.begin(), spare.end(), code) == spare.end()) spare.push_back(code);
    std::sort(spare.begin(), spare.end());
    return spare;
}

std::optional<KeyStroke> place(Display& d, const Keymap& keymap, char32_t cp) {
    const std::vector<xcb_keycode_t> spare = spareKeys(keymap);
    if (spare.empty()) return std::nullopt;
    const std::vector<char32_t> batch = nextBatch(keymap, cp, spare.size() * kLevelsPerKey);
    if (!typing.placed.empty()) catchUp(d);
    std::vector<Placement> placements;
    std::unordered_map<char32_t, KeyStroke> placed;
    for (size_t i = 0; i < batch.size(); i += kLevelsPerKey) {
        const xcb_keycode_t code = spare[i / kLevelsPerKey];
        const uint32_t plain = keysymOf(batch[i]);
        const uint32_t shifted = i + 1 < batch.size() ? keysymOf(batch[i + 1]) : 0;
        placements.push_back(Placement{code, {plain, shifted}});
        placed[batch[i]] = KeyStroke{code, 0};
        if (shifted != 0) placed[batch[i + 1]] = KeyStroke{code, kShiftBit};
    }
    typing.placed.clear();
    if (!placeSymbols(d, typing.spare, placements)) return std::nullopt;
    typing.placed = std::move(placed);
    // An application that keeps a user time reads the new map when it reads
    // the first key of it; one that does not is given time to.
    if (!typing.userTimeKept) {
        sync(d);
        usleep(kRemapSettleUs);
    }
    return typing.placed.at(cp);
}

void restoreKeys(Display& d) {
    if (typing.spare.originals.empty()) return;
    // Keys typed on the placed symbols must have been read before the
    // symbols go.
    catchUp(d);
    restoreSymbols(d, typing.spare);
    sync(d);
    typing.placed.clear();
}

void advanceCursor(char32_t cp) {
    // The text and the events agree; a character not found close ahead
    // leaves the cursor where it is.
    constexpr size_t kLookAhead = 8;
    for (size_t i = typing.cursor; i < typing.text.size() && i < typing.cursor + kLookAhead; ++i) {
        if (typing.text[i] == cp) {
            typing.cursor = i + 1;
            return;
        }
    }
}

std::optional<KeyStroke> strokeFor(Display& d, const Keymap& keymap, char32_t cp) {
    if (const uint32_t keysym = controlKeysymOf(cp); keysym != 0) {
        const auto found = keymap.byKeysym.find(keysym);
        if (found == keymap.byKeysym.end()) return std::nullopt;
        return found->second;
    }
    if (isControl(cp)) return std::nullopt;
    if (inKeymap(keymap, cp)) return keymap.byCodePoint.at(cp);
    if (const auto found = typing.placed.find(cp); found != typing.placed.end()) return found->second;
    return place(d, keymap, cp);
}

void typeUnits(Display& d, std::u16string_view units) {
    const std::u32string cps = codePointsOf(units);
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        // A carriage return and line feed are one press of Return.
        if (cp == '\n' && i > 0 && cps[i - 1] == '\r') {
            advanceCursor(cp);
            continue;
        }
        const Keymap& keymap = currentKeymap(d);
        if (!keymap.loaded) return;
        if (const std::optional<KeyStroke> stroke = strokeFor(d, keymap, cp)) {
            const bool onSpareKey = changedSpareKey(stroke->keycode);
            const std::optional<xcb_timestamp_t> before = pressStroke(
                d, currentKeymap(d), *stroke, onSpareKey ? Stamp::yes : Stamp::no);
            if (before) typing.sparePressedAfter = before;
        }
        advanceCursor(cp);
    }
}

void pressNamedKey(Display& d, const EventData& event) {
    const Keymap& keymap = currentKeymap(d);
    if (!keymap.loaded) return;
    const auto key = keymap.byKeysym.find(keysymOfKeyCode(event.keyCode));
    if (key == keymap.byKeysym.end()) return;
    std::vector<xcb_keycode_t> held;
    if (event.flagsSet) {
        for (const auto& [flag, keysym] : kFlagKeys) {
            if (!(event.flags & flag)) continue;
            const auto modifier = keymap.byKeysym.find(keysym);
            if (modifier != keymap.byKeysym.end()) held.push_back(modifier->second.keycode);
        }
    }
    if (event.down) {
        for (const xcb_keycode_t code : held) fakeKey(d, code, true);
        fakeKey(d, key->second.keycode, true);
    } else {
        fakeKey(d, key->second.keycode, false);
        for (size_t i = held.size(); i-- > 0;) fakeKey(d, held[i], false);
    }
}

// Keys for one process go to its window once that window is the active one:
// toolkits take keys only in the window that has the focus.
constexpr int kFocusPolls = 100;
constexpr useconds_t kFocusPollUs = 5000;

// A process whose window would not become active is not waited for again
// for the rest of its text, nor for the key-up right after its key-down: a
// long text for it costs one wait, not one per character.
struct Refusal {
    int32_t pid = 0;
    std::chrono::steady_clock::time_point at;
};
std::optional<Refusal> refusal;
constexpr auto kRefusalMemory = std::chrono::milliseconds(600);

bool focusOn(Display& d, int32_t pid, bool typingText) {
    if (refusal && refusal->pid == pid &&
        (typingText || std::chrono::steady_clock::now() - refusal->at < kRefusalMemory))
        return false;
    refusal.reset();
    if (ownsActiveWindow(pid)) return true;
    if (activateTopWindow(pid)) {
        for (int i = 0; i < kFocusPolls; ++i) {
            usleep(kFocusPollUs);
            if (ownsActiveWindow(pid)) return true;
        }
    }
    drainEvents(d);
    refusal = Refusal{pid, std::chrono::steady_clock::now()};
    return false;
}

}  // namespace

void postKeyEvent(Display& d, const EventData& event, std::optional<int32_t> pid) {
    if (!d.xtest) return;
    if (pid && !focusOn(d, *pid, typing.active)) return;
    if (event.textSet) {
        // The character is typed, pressed and released, with the key-down;
        // its key-up has nothing left to do.
        if (!event.down) return;
        if (typing.active) {
            typeUnits(d, event.units);
        } else {
            beginTyping({});
            typeUnits(d, event.units);
            endTyping();
        }
    } else {
        pressNamedKey(d, event);
    }
    xcb_flush(d.connection);
    drainEvents(d);
}

void beginTyping(std::string_view text) {
    typing = Typing{};
    typing.active = true;
    // The events carry UTF-16 and the text is UTF-8: both are compared as
    // code points.
    typing.text = codePointsOfUtf8(text);
    refusal.reset();
}

void endTyping() {
    if (Display* d = openDisplay(); d && !typing.spare.originals.empty()) restoreKeys(*d);
    typing = Typing{};
    refusal.reset();
}

}  // namespace drovane::platform::linux_desktop
