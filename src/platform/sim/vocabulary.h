// The accessibility names the tool knows, for the warnings about a scene: the
// roles and actions of its vocabulary, and what shape of value it can use
// for each attribute it reads.
#pragma once

#include <span>
#include <string_view>

namespace drovane::sim::detail {

enum class Shape { any, string, boolean, point, size, element, elementList };

struct AttributeShape {
    std::string_view name;
    Shape shape;
};

std::span<const std::string_view> knownRoles();
std::span<const std::string_view> knownActions();
std::span<const AttributeShape> knownAttributes();

// The known name that `name` is most likely a misspelling of (same letters
// in another case, or at most two edits away), or empty.
std::string_view likelyMeant(std::string_view name, std::span<const std::string_view> known);

}  // namespace drovane::sim::detail
