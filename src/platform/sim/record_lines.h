// Record lines of posted events as the simulated desktop writes them, for the
// tests of the code that posts them. The names beside the numbers come from
// the record's own tables, whose spelling the sim's tests pin down.
#pragma once

#include <cstdint>
#include <string>

#include "platform/macos/quartz_numbers.h"
#include "platform/sim/record_names.h"

namespace drovane::sim::lines {

inline const std::string kSystem = R"("system")";

// The names of a Mac's numbers, as the record spells them beside them.
inline std::string_view typeNameOf(uint32_t number) {
    for (int t = 0; t <= static_cast<int>(platform::EventType::keyUp); ++t) {
        const auto type = static_cast<platform::EventType>(t);
        if (platform::quartz::eventTypeOf(type) == number) return detail::eventTypeName(type);
    }
    return {};
}
inline std::string_view keyNameOf(uint16_t code) {
    for (const platform::NamedKey& named : platform::kNamedKeys)
        if (platform::quartz::keyCodeOf(named.key) == code) return named.name;
    return {};
}
inline platform::Modifiers modifiersOf(uint64_t flags) {
    platform::Modifiers modifiers = 0;
    for (const platform::Modifiers m :
         {platform::kShift, platform::kControl, platform::kOption, platform::kCommand})
        if (flags & platform::quartz::flagsOf(m)) modifiers |= m;
    return modifiers;
}

// The start of a posted event's line, up to its type and the type's name.
inline std::string post(const std::string& to, uint32_t type) {
    std::string line = R"({"op":"post","to":)" + to + R"(,"type":)" + std::to_string(type);
    if (const std::string_view name = typeNameOf(type); !name.empty())
        line += R"(,"event":")" + std::string(name) + '"';
    return line;
}

inline std::string mouse(uint32_t type, const std::string& x, const std::string& y, int button = 0,
                         int clickState = 0, const std::string& to = kSystem) {
    std::string line = post(to, type) + R"(,"x":)" + x + R"(,"y":)" + y + R"(,"button":)" +
                       std::to_string(button);
    if (clickState > 0) line += R"(,"clickState":)" + std::to_string(clickState);
    return line + "}";
}

inline std::string wheel(const std::string& x, const std::string& y, int delta,
                         const std::string& to = kSystem) {
    return post(to, 22) + R"(,"x":)" + x + R"(,"y":)" + y +
           R"(,"unit":0,"wheels":1,"delta":[)" + std::to_string(delta) + ",0,0]}";
}

// `extra` follows the key code and its name: flags(...), text and units.
inline std::string key(bool down, uint16_t code, const std::string& extra = "",
                       const std::string& to = kSystem) {
    std::string line = post(to, down ? 10 : 11) + R"(,"keyCode":)" + std::to_string(code);
    if (const std::string_view name = keyNameOf(code); !name.empty())
        line += R"(,"key":")" + std::string(name) + '"';
    return line + extra + "}";
}

inline std::string flags(uint64_t value) {
    std::string out = R"(,"flags":)" + std::to_string(value) + R"(,"mods":)";
    detail::appendModifierNames(out, modifiersOf(value));
    return out;
}

inline std::string pause(int us) { return R"({"op":"pause","us":)" + std::to_string(us) + "}"; }

}  // namespace drovane::sim::lines
