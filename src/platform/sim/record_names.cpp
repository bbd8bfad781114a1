#include "platform/sim/record_names.h"

#include <array>

#include "platform/platform.h"

namespace drovane::sim::detail {

using namespace platform;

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

// The Quartz event types, by their number.
constexpr std::array<Named<uint32_t>, 17> kEventTypes{{
    {kPointerPositionEvent, "null"},
    {kLeftMouseDown, "leftMouseDown"},
    {kLeftMouseUp, "leftMouseUp"},
    {kRightMouseDown, "rightMouseDown"},
    {kRightMouseUp, "rightMouseUp"},
    {kMouseMoved, "mouseMoved"},
    {kLeftMouseDragged, "leftMouseDragged"},
    {7, "rightMouseDragged"},
    {kKeyDown, "keyDown"},
    {kKeyUp, "keyUp"},
    {12, "flagsChanged"},
    {kScrollWheel, "scrollWheel"},
    {23, "tabletPointer"},
    {24, "tabletProximity"},
    {25, "otherMouseDown"},
    {26, "otherMouseUp"},
    {27, "otherMouseDragged"},
}};

// Modifier flag bits, the host's four first.
constexpr std::array<Named<uint64_t>, 8> kModifiers{{
    {kFlagCommand, "cmd"},
    {kFlagShift, "shift"},
    {kFlagAlternate, "option"},
    {kFlagControl, "ctrl"},
    {0x800000, "fn"},
    {0x10000, "capsLock"},
    {0x200000, "numericPad"},
    {0x400000, "help"},
}};

}  // namespace

std::string_view eventTypeName(uint32_t type) { return nameOf(kEventTypes, type); }

std::string_view keyName(uint16_t keyCode) {
    for (const NamedKey& key : kNamedKeys)
        if (key.code == keyCode) return key.name;
    return {};
}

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
