#include "input/modifiers.h"

#include <array>
#include <string_view>

namespace drovane {

namespace {

struct ModifierName {
    std::string_view name;
    uint64_t flag;
};

constexpr std::array<ModifierName, 8> kModifierNames{{
    {"cmd", kFlagCommand},
    {"command", kFlagCommand},
    {"meta", kFlagCommand},
    {"shift", kFlagShift},
    {"alt", kFlagAlternate},
    {"option", kFlagAlternate},
    {"ctrl", kFlagControl},
    {"control", kFlagControl},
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

uint64_t modifierFlags(const std::optional<std::vector<std::string>>& mods) {
    uint64_t flags = 0;
    if (!mods) return flags;
    for (const std::string& name : *mods) {
        for (const ModifierName& m : kModifierNames) {
            if (equalsLowered(name, m.name)) {
                flags |= m.flag;
                break;
            }
        }
    }
    return flags;
}

}  // namespace drovane
