// The names of record_names.h.
#include "platform/sim/record_names.h"

#include <array>

namespace drovane::sim::detail {

using namespace platform;

namespace {

constexpr std::array<std::pair<EventType, std::string_view>, 9> kEventTypes{{
    {EventType::leftMouseDown, "leftMouseDown"},
    {EventType::leftMouseUp, "leftMouseUp"},
    {EventType::rightMouseDown, "rightMouseDown"},
    {EventType::rightMouseUp, "rightMouseUp"},
    {EventType::mouseMoved, "mouseMoved"},
    {EventType::leftMouseDragged, "leftMouseDragged"},
    {EventType::keyDown, "keyDown"},
    {EventType::keyUp, "keyUp"},
    {EventType::scrollWheel, "scrollWheel"},
}};

// In the order the record lists them.
constexpr std::array<std::pair<Modifiers, std::string_view>, 4> kModifiers{{
    {kCommand, "cmd"},
    {kShift, "shift"},
    {kOption, "option"},
    {kControl, "ctrl"},
}};

}  // namespace

std::string_view eventTypeName(EventType type) {
    for (const auto& [known, name] : kEventTypes)
        if (known == type) return name;
    return {};
}

std::string_view keyName(Key key) {
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return named.name;
    return {};
}

void appendModifierNames(std::string& out, Modifiers modifiers) {
    out += '[';
    bool first = true;
    for (const auto& [modifier, name] : kModifiers) {
        if ((modifiers & modifier) == 0) continue;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += '"';
    }
    out += ']';
}

}  // namespace drovane::sim::detail
