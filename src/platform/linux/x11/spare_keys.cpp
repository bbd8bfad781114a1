// Reading and writing the symbol maps of keys in XKB wire form.
#include "platform/linux/x11/spare_keys.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/linux/x11/keymap.h"
#include "platform/linux/x11/xkb_protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

// The canonical key types every XKB keymap has at these indices.
constexpr uint8_t kOneLevel = 0;
constexpr uint8_t kTwoLevel = 1;
constexpr size_t kHeaderWords = 2;

uint16_t symbolCount(const SymMap& map) {
    xcb_xkb_key_sym_map_t header{};
    std::memcpy(&header, map.data(), sizeof header);
    return header.nSyms;
}

SymMap symMapOf(const std::array<uint32_t, 2>& symbols) {
    xcb_xkb_key_sym_map_t header{};
    const bool shifted = symbols[1] != 0;
    header.kt_index[0] = shifted ? kTwoLevel : kOneLevel;
    header.groupInfo = 1;
    header.width = shifted ? 2 : 1;
    header.nSyms = header.width;
    SymMap map(kHeaderWords + header.nSyms);
    std::memcpy(map.data(), &header, sizeof header);
    map[kHeaderWords] = symbols[0];
    if (shifted) map[kHeaderWords + 1] = symbols[1];
    return map;
}

// The symbol maps of keys `first` to `last` as the server holds them now.
std::optional<std::vector<SymMap>> readSymMaps(Display& d, int32_t device, xcb_keycode_t first,
                                               xcb_keycode_t last) {
    const auto count = static_cast<uint8_t>(last - first + 1);
    Reply<xcb_xkb_get_map_reply_t> reply(xcb_xkb_get_map_reply(
        d.connection,
        xcb_xkb_get_map(d.connection, static_cast<xcb_xkb_device_spec_t>(device), 0,
                        XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, first, count, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0),
        nullptr));
    if (!reply || reply->firstKeySym != first || reply->nKeySyms != count) return std::nullopt;
    xcb_xkb_get_map_map_t parts{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(reply.get()), reply->nTypes, reply->nKeySyms,
                               reply->nKeyActions, reply->totalActions, reply->totalKeyBehaviors,
                               reply->virtualMods, reply->totalKeyExplicit, reply->totalModMapKeys,
                               reply->totalVModMapKeys, reply->present, &parts);
    std::vector<SymMap> maps;
    maps.reserve(count);
    for (xcb_xkb_key_sym_map_iterator_t it = xcb_xkb_get_map_map_syms_rtrn_iterator(reply.get(), &parts);
         it.rem > 0; xcb_xkb_key_sym_map_next(&it)) {
        const int symbols = xcb_xkb_key_sym_map_syms_length(it.data);
        SymMap map(kHeaderWords + static_cast<size_t>(symbols));
        std::memcpy(map.data(), it.data, sizeof(xcb_xkb_key_sym_map_t));
        std::memcpy(map.data() + kHeaderWords, xcb_xkb_key_sym_map_syms(it.data),
                    static_cast<size_t>(symbols) * sizeof(uint32_t));
        maps.push_back(std::move(map));
    }
    if (maps.size() != count) return std::nullopt;
    return maps;
}

void writeSymMaps(Display& d, int32_t device, xcb_keycode_t first, const std::vector<SymMap>& maps) {
    SymMap wire;
    uint16_t total = 0;
    for (const SymMap& map : maps) {
        wire.insert(wire.end(), map.begin(), map.end());
        total = static_cast<uint16_t>(total + symbolCount(map));
    }
    // The maps go already in wire form: xcb's own packing of a list of
    // symbol maps measures every map by the first one.
    const xcb_setup_t* setup = xcb_get_setup(d.connection);
    xcb_xkb_set_map(d.connection, static_cast<xcb_xkb_device_spec_t>(device),
                    XCB_XKB_MAP_PART_KEY_SYMS, 0, setup->min_keycode, setup->max_keycode, 0, 0,
                    first, static_cast<uint8_t>(maps.size()), total, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    0, 0, 0, 0, 0, 0, wire.data());
}

// Writes the range of keys that covers `placements` and every key changed
// before: placed keys get their symbols, keys changed before their
// originals, and the rest what the server holds.
bool rewrite(Display& d, SpareKeys& spare, const std::vector<Placement>& placements) {
    const int32_t device = keyboardDevice(d);
    if (device < 0) return false;
    std::vector<xcb_keycode_t> touched;
    for (const Placement& p : placements) touched.push_back(p.key);
    for (const auto& [key, original] : spare.originals) touched.push_back(key);
    if (touched.empty()) return true;
    const auto [low, high] = std::minmax_element(touched.begin(), touched.end());
    const xcb_keycode_t first = *low;
    std::optional<std::vector<SymMap>> maps = readSymMaps(d, device, first, *high);
    if (!maps) return false;
    for (const Placement& p : placements) {
        SymMap& now = (*maps)[p.key - first];
        spare.originals.try_emplace(p.key, now);
        now = symMapOf(p.symbols);
    }
    for (const auto& entry : spare.originals) {
        const xcb_keycode_t key = entry.first;
        const bool placed = std::any_of(placements.begin(), placements.end(),
                                        [key](const Placement& p) { return p.key == key; });
        if (!placed) (*maps)[key - first] = entry.second;
    }
    writeSymMaps(d, device, first, *maps);
    return true;
}

}  // namespace

bool placeSymbols(Display& d, SpareKeys& spare, const std::vector<Placement>& placements) {
    return rewrite(d, spare, placements);
}

void restoreSymbols(Display& d, SpareKeys& spare) {
    if (spare.originals.empty()) return;
    rewrite(d, spare, {});
    spare.originals.clear();
}

}  // namespace drovane::platform::linux_desktop
