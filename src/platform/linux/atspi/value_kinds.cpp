// The value kind of an object, from its role and its interfaces.
#include "platform/linux/atspi/value_kinds.h"

namespace drovane::platform::linux_desktop {

std::optional<Fact<ValueKind>> valueKindFor(Memo& memo, const ObjectRef& object) {
    Fact<ValueKind> kind;
    const Fact<uint32_t>* role = roleOf(memo, object);
    if (!role) return std::nullopt;
    kind.state = FactState::known;
    kind.error = role->error;
    if (!role->ok()) return kind;
    kind.value = valueKindOf(role->value);
    if (kind.value != ValueKind::none) return kind;
    const Fact<InterfaceSet>* interfaces = interfacesOf(memo, object);
    if (!interfaces) return std::nullopt;
    constexpr InterfaceSet kEditable = atspi_interface::kText | atspi_interface::kEditableText;
    const bool editable = interfaces->ok() && (interfaces->value & kEditable) == kEditable;
    kind.value = valueKindOf(role->value, editable ? EditableText::yes : EditableText::no);
    return kind;
}

}  // namespace drovane::platform::linux_desktop
