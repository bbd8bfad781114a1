#include "platform/sim/record_names.h"

#include <array>

namespace drovane::sim::detail {

namespace {

template <typename Number>
struct Named {
    Number number;
    std::string_view name;
};

template <typename Number, size_t N>
std::string_view nameOf(const std::array<Named<Number>, N>& table, Number number) {
    for (const auto& entry : table)
        if (entry.number == number) return entry.name;
    return {};
}

// The Quartz event types the tool creates, by their number.
constexpr std::array<Named<uint32_t>, 17> kEventTypes{{
    {0, "null"},
    {1, "leftMouseDown"},
    {2, "leftMouseUp"},
    {3, "rightMouseDown"},
    {4, "rightMouseUp"},
    {5, "mouseMoved"},
    {6, "leftMouseDragged"},
    {7, "rightMouseDragged"},
    {10, "keyDown"},
    {11, "keyUp"},
    {12, "flagsChanged"},
    {22, "scrollWheel"},
    {23, "tabletPointer"},
    {24, "tabletProximity"},
    {25, "otherMouseDown"},
    {26, "otherMouseUp"},
    {27, "otherMouseDragged"},
}};

// Virtual key codes of the keys a host can name.
constexpr std::array<Named<uint16_t>, 14> kKeys{{
    {36, "return"},
    {48, "tab"},
    {49, "space"},
    {51, "delete"},
    {53, "esc"},
    {123, "left"},
    {124, "right"},
    {125, "down"},
    {126, "up"},
    {116, "page-up"},
    {121, "page-down"},
    {115, "home"},
    {119, "end"},
    {117, "fwd-delete"},
}};

// Modifier flag bits, the host's four first.
constexpr std::array<Named<uint64_t>, 8> kModifiers{{
    {0x100000, "cmd"},
    {0x20000, "shift"},
    {0x80000, "option"},
    {0x40000, "ctrl"},
    {0x800000, "fn"},
    {0x10000, "capsLock"},
    {0x200000, "numericPad"},
    {0x400000, "help"},
}};

}  // namespace

std::string_view eventTypeName(uint32_t type) { return nameOf(kEventTypes, type); }

std::string_view keyName(uint16_t keyCode) { return nameOf(kKeys, keyCode); }

void appendModifierNames(std::string& out, uint64_t flags) {
    out += '[';
    bool first = true;
    for (const auto& modifier : kModifiers) {
        if ((flags & modifier.number) == 0) continue;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += modifier.name;
        out += '"';
    }
    out += ']';
}

}  // namespace drovane::sim::detail
