// The modifier names.
#include "input/modifiers.h"

#include <array>
#include <string_view>

namespace drovane {

namespace {

struct ModifierName {
    std::string_view name;
    platform::Modifiers modifier;
};

constexpr std::array<ModifierName, 8> kModifierNames{{
    {"cmd", platform::kCommand},
    {"command", platform::kCommand},
    {"meta", platform::kCommand},
    {"shift", platform::kShift},
    {"alt", platform::kOption},
    {"option", platform::kOption},
    {"ctrl", platform::kControl},
    {"control", platform::kControl},
}};

// Compares a name with an accepted (lower-case ASCII) one, lower-casing the
// name's ASCII letters. Full Unicode lower-casing would give the same
// answers: no other character lower-cases to a letter of these names.
bool equalsLowered(std::string_view name, std::string_view accepted) {
    if (name.size() != accepted.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != accepted[i]) return false;
    }
    return true;
}

}  // namespace

platform::Modifiers modifierFlags(const std::optional<std::vector<std::string>>& mods) {
    platform::Modifiers modifiers = 0;
    if (!mods) return modifiers;
    for (const std::string& name : *mods) {
        for (const ModifierName& m : kModifierNames) {
            if (equalsLowered(name, m.name)) {
                modifiers |= m.modifier;
                break;
            }
        }
    }
    return modifiers;
}

}  // namespace drovane
