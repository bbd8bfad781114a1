// The value kind of an object, from its role, its interfaces and whether it
// says it is editable.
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
    // Firefox offers EditableText on every container of a page, editable
    // or not: only what says it is editable has its text for a value.
    const Fact<InterfaceSet>* interfaces = interfacesOf(memo, object);
    const Fact<StateSet>* states = statesOf(memo, object);
    if (!interfaces || !states) return std::nullopt;
    constexpr InterfaceSet kEditable = atspi_interface::kText | atspi_interface::kEditableText;
    const bool editable = interfaces->ok() && (interfaces->value & kEditable) == kEditable && states->ok() &&
                          hasState(states->value, atspi_state::kEditable);
    kind.value = valueKindOf(role->value, editable ? EditableText::yes : EditableText::no);
    return kind;
}

}  // namespace drovane::platform::linux_desktop
