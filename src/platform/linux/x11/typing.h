// The typing of one text through the keyboard map. Characters outside the
// map are placed on spare keys (two per key: the plain and the shifted
// level) in batches, chosen from the text still to come, so a text needs as
// few keymap changes as its characters allow: every change makes each
// client (the window manager first) reread its keyboard map. The keys are
// given back their emptiness when the text ends.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/linux/x11/display.h"
#include "platform/linux/x11/keymap.h"
#include "platform/linux/x11/spare_keys.h"

namespace drovane::platform::linux_desktop {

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

// The text about to be typed, and the end of it (see platform.h): the
// spare keys get back what they held.
void beginTyping(std::string_view text);
void endTyping();

// Types one character (its UTF-16 units), pressed and released. Outside a
// text, it is a text of its own.
void typeCharacter(Display& d, std::u16string_view units);

}  // namespace drovane::platform::linux_desktop
