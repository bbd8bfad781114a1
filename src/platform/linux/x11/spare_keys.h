// Symbols put on spare keys while a text is typed, and taken off again. Each
// change is one XKB request over the range of keys it touches, so every
// client hears of it once; the keys in that range that are not ours are
// written back exactly as the server holds them at that moment.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// A key's symbol map in the XKB wire form: a header of two words (key types,
// group count, width, symbol count), then the symbols.
using SymMap = std::vector<uint32_t>;

struct SpareKeys {
    // What each key held before its first change, to be put back.
    std::map<xcb_keycode_t, SymMap> originals;
};

// A key and the symbols it is to carry: plain, and shifted (0: none).
struct Placement {
    xcb_keycode_t key = 0;
    std::array<uint32_t, 2> symbols{};
};

// Gives each placed key its symbols and every other key changed before its
// original again, in one request. False when the map could not be read.
bool placeSymbols(Display& d, SpareKeys& spare, const std::vector<Placement>& placements);

// Puts every key changed back as it was found.
void restoreSymbols(Display& d, SpareKeys& spare);

}  // namespace drovane::platform::linux_desktop
