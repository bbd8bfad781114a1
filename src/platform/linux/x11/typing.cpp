// The strokes of a text's characters, and spare keys for those the keymap
// lacks.
//
// The waits here keep an application's reading of the keys in step with the
// keymap changes.
#include "platform/linux/x11/typing.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <vector>

#include "platform/linux/x11/key_focus.h"
#include "platform/linux/x11/key_press.h"
#include "platform/linux/x11/state.h"
#include "platform/linux/text.h"
#include "platform/linux/x11/user_time.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr uint8_t kShiftBit = 1 << 0;
constexpr int kLevelsPerKey = 2;
// An application turns a key into a character with the keymap it holds when
// it reads the key, and rereads the map from the server when it next needs
// it after a change: so every key typed on a spare key must have been read
// before that key changes again. Each press on a spare key is made a little
// after a server time taken just before it, and the map changes again only
// once the application's user time (user_time.h) has passed that time. An
// application that keeps no user time gets a fixed pause instead.
constexpr useconds_t kRemapSettleUs = 50000;

// Characters that a keyboard types with a key of its own rather than as a
// character; a carriage return and line feed together are one Return.
uint32_t controlKeysymOf(char32_t cp) {
    switch (cp) {
        case '\n':
        case '\r': return XKB_KEY_Return;
        case '\t': return XKB_KEY_Tab;
        case '\b': return XKB_KEY_BackSpace;
        case 0x1b: return XKB_KEY_Escape;
        case 0x7f: return XKB_KEY_Delete;
        default: return 0;
    }
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

Typing& typing() { return xState().typing; }

bool changedSpareKey(xcb_keycode_t key) { return typing().spare.originals.contains(key); }

void catchUp(Display& d) {
    Typing& t = typing();
    if (!t.sparePressedAfter) return;
    if (t.userTimeKept && userTimePassed(d, *t.sparePressedAfter)) return;
    t.userTimeKept = false;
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
    const Typing& t = typing();
    std::vector<char32_t> batch{first};
    std::unordered_set<char32_t> chosen{first};
    for (size_t i = t.cursor; i < t.text.size() && batch.size() < room; ++i) {
        const char32_t cp = t.text[i];
        if (chosen.contains(cp) || isControl(cp) || inKeymap(keymap, cp)) continue;
        chosen.insert(cp);
        batch.push_back(cp);
    }
    return batch;
}

std::vector<xcb_keycode_t> spareKeys(const Keymap& keymap) {
    std::vector<xcb_keycode_t> spare = keymap.spare;
    for (const auto& [code, original] : typing().spare.originals)
        if (std::find(spare.begin(), spare.end(), code) == spare.end()) spare.push_back(code);
    std::sort(spare.begin(), spare.end());
    return spare;
}

std::optional<KeyStroke> place(Display& d, const Keymap& keymap, char32_t cp) {
    Typing& t = typing();
    const std::vector<xcb_keycode_t> spare = spareKeys(keymap);
    if (spare.empty()) return std::nullopt;
    const std::vector<char32_t> batch = nextBatch(keymap, cp, spare.size() * kLevelsPerKey);
    if (!t.placed.empty()) catchUp(d);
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
    t.placed.clear();
    if (!placeSymbols(d, t.spare, placements)) return std::nullopt;
    t.placed = std::move(placed);
    // An application that keeps a user time reads the new map when it reads
    // the first key of it; one that does not is given time to.
    if (!t.userTimeKept) {
        sync(d);
        usleep(kRemapSettleUs);
    }
    return t.placed.at(cp);
}

void restoreKeys(Display& d) {
    Typing& t = typing();
    if (t.spare.originals.empty()) return;
    // Keys typed on the placed symbols must have been read before the
    // symbols go.
    catchUp(d);
    restoreSymbols(d, t.spare);
    sync(d);
    t.placed.clear();
}

void advanceCursor(char32_t cp) {
    // The text and the events agree; a character not found close ahead
    // leaves the cursor where it is.
    constexpr size_t kLookAhead = 8;
    Typing& t = typing();
    for (size_t i = t.cursor; i < t.text.size() && i < t.cursor + kLookAhead; ++i) {
        if (t.text[i] == cp) {
            t.cursor = i + 1;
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
    const Typing& t = typing();
    if (const auto found = t.placed.find(cp); found != t.placed.end()) return found->second;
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
            const Stamp stamp = changedSpareKey(stroke->keycode) ? Stamp::yes : Stamp::no;
            const std::optional<xcb_timestamp_t> before = pressStroke(d, currentKeymap(d), *stroke, stamp);
            if (before) typing().sparePressedAfter = before;
        }
        advanceCursor(cp);
    }
}

}  // namespace

void beginTyping(std::string_view text) {
    Typing& t = typing();
    t = Typing{};
    t.active = true;
    // The events carry UTF-16 and the text is UTF-8: both are compared as
    // code points.
    t.text = codePointsOfUtf8(text);
    forgetRefusal();
}

void endTyping() {
    if (Display* d = openDisplay(); d && !typing().spare.originals.empty()) restoreKeys(*d);
    typing() = Typing{};
    forgetRefusal();
}

void typeCharacter(Display& d, std::u16string_view units) {
    if (typing().active) {
        typeUnits(d, units);
        return;
    }
    beginTyping({});
    typeUnits(d, units);
    endTyping();
}

}  // namespace drovane::platform::linux_desktop
