// The attributes of an element, each composed from the facts of the memo.
#include "platform/linux/atspi/attributes.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/linux/atspi/actions.h"
#include "platform/linux/atspi/focus.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/roles.h"
#include "platform/linux/atspi/toolkit.h"
#include "platform/linux/atspi/value_kinds.h"
#include "platform/linux/atspi/top_levels.h"
#include "platform/linux/process_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

using Answer = std::optional<Read>;

Read failed(AxError error) { return Read{error, {}}; }
Read value(Value made) { return Read{AxError::success, std::move(made)}; }

// Whether `o` is a top level paired with an X window of its process: a
// window whatever role the toolkit gives it (Qt 6 gives a filler). None
// while facts are still to be fetched.
std::optional<bool> isPairedTopLevel(Session& s, const Element& element, const ObjectRef& o) {
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (!pid) return false;
    const std::optional<std::optional<ProcessWindow>> window = xWindowOfTopLevel(s, *pid, o);
    if (!window) return std::nullopt;
    return window->has_value();
}

Answer roleRead(Session& s, const Element& element, const ObjectRef& o) {
    Memo& m = s.memo;
    const Fact<uint32_t>* role = roleOf(m, o);
    if (!role) return std::nullopt;
    if (!role->ok()) return failed(role->error);
    bool multiLine = false;
    if (role->value == atspi_role::kText) {
        const Fact<StateSet>* states = statesOf(m, o);
        if (!states) return std::nullopt;
        multiLine = states->ok() && hasState(states->value, atspi_state::kMultiLine);
    }
    if (!isWindowRole(role->value) && o.path != atspi_name::kRootPath) {
        const std::optional<bool> paired = isPairedTopLevel(s, element, o);
        if (!paired) return std::nullopt;
        if (*paired) return value(Value(std::string("AXWindow")));
    }
    return value(Value(macRole(role->value, multiLine)));
}

Answer stringRead(const Fact<std::string>* fact) {
    if (!fact) return std::nullopt;
    if (!fact->ok()) return failed(fact->error);
    return value(Value(fact->value));
}

Answer stateRead(Memo& m, const ObjectRef& o, unsigned state) {
    const Fact<StateSet>* states = statesOf(m, o);
    if (!states) return std::nullopt;
    if (!states->ok()) return failed(states->error);
    return value(Value(hasState(states->value, state)));
}

// A scroll bar's value as macOS gives it: the fraction of the range from
// top (0) to bottom (1).
Answer fractionRead(Memo& m, const ObjectRef& o) {
    const Fact<double>* current = currentValueOf(m, o);
    const Fact<double>* minimum = minimumValueOf(m, o);
    const Fact<double>* maximum = maximumValueOf(m, o);
    if (!current || !minimum || !maximum) return std::nullopt;
    for (const Fact<double>* fact : {current, minimum, maximum}) {
        if (!fact->ok()) return failed(fact->error);
    }
    const double range = maximum->value - minimum->value;
    const double fraction = range > 0 ? (current->value - minimum->value) / range : 0;
    return value(Value(std::clamp(fraction, 0.0, 1.0)));
}

Answer valueRead(Memo& m, const ObjectRef& o) {
    const std::optional<Fact<ValueKind>> kind = valueKindFor(m, o);
    if (!kind) return std::nullopt;
    if (!kind->ok()) return failed(kind->error);
    switch (kind->value) {
        case ValueKind::text:
            return stringRead(textOf(m, o));
        case ValueKind::number: {
            const Fact<double>* current = currentValueOf(m, o);
            if (!current) return std::nullopt;
            if (!current->ok()) return failed(current->error);
            return value(Value(current->value));
        }
        case ValueKind::fraction:
            return fractionRead(m, o);
        case ValueKind::checked: {
            const Fact<StateSet>* states = statesOf(m, o);
            if (!states) return std::nullopt;
            if (!states->ok()) return failed(states->error);
            return value(Value(hasState(states->value, atspi_state::kChecked) ? 1.0 : 0.0));
        }
        case ValueKind::none:
            break;
    }
    return failed(AxError::noValue);
}

Answer actionsRead(Session& s, const Element& element, const ObjectRef& o) {
    Memo& m = s.memo;
    const Fact<uint32_t>* role = roleOf(m, o);
    const Fact<int32_t>* count = actionCountOf(m, o);
    // Most elements have one action: its name travels with the count.
    if (!count) actionNameOf(m, o, 0);
    if (!role || !count) return std::nullopt;
    const bool windowRole = role->ok() && isWindowRole(role->value);
    const std::optional<bool> paired =
        windowRole || o.path == atspi_name::kRootPath ? std::optional<bool>(false) : isPairedTopLevel(s, element, o);
    if (!paired) return std::nullopt;
    if (!role->ok() && role->error == AxError::cannotComplete) return failed(role->error);
    // An element without the Action interface has no actions, as on macOS.
    if (!count->ok() && count->error != AxError::attributeUnsupported) return failed(count->error);
    const int32_t n = count->ok() ? std::clamp(count->value, 0, kMaxActions) : 0;
    bool missing = false;
    for (int32_t i = 0; i < n; ++i) missing = actionNameOf(m, o, i) == nullptr || missing;
    if (missing) return std::nullopt;
    std::vector<std::string> raw;
    const Facts& facts = factsOf(m, o);
    for (int32_t i = 0; i < n; ++i) {
        const Fact<std::string>& name = facts.actionNames[static_cast<size_t>(i)];
        if (name.ok() && !name.value.empty()) raw.push_back(name.value);
    }
    const uint32_t roleNumber = role->ok() ? role->value : 0;
    std::vector<std::string> names = macActions(raw, roleNumber);
    // Windows are raised through the window manager, as macOS windows are.
    if ((windowRole || *paired) && std::find(names.begin(), names.end(), "AXRaise") == names.end())
        names.emplace_back("AXRaise");
    List items;
    items.reserve(names.size());
    for (std::string& name : names) items.emplace_back(std::move(name));
    return value(Value(std::move(items)));
}

enum class FramePart { position, size };

Value framePart(const Rect& r, FramePart part) {
    return Value(part == FramePart::position ? Boxed{Boxed::Shape::point, r.x, r.y}
                                             : Boxed{Boxed::Shape::size, r.width, r.height});
}

Answer frameRead(Session& s, const Element& element, const ObjectRef& o, FramePart part) {
    Memo& m = s.memo;
    // An application has no frame of its own, as on macOS (Qt answers 0x0).
    if (o.path == atspi_name::kRootPath) return failed(AxError::noValue);
    // A top level's frame is its X window's, whatever the toolkit reports:
    // the rectangle the window list gives and raise matches.
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (pid) {
        const std::optional<std::optional<ProcessWindow>> window = xWindowOfTopLevel(s, *pid, o);
        if (!window) return std::nullopt;
        if (*window) return value(framePart((*window)->frame, part));
    }
    const std::optional<ToolkitHabits> habits = toolkitHabitsOf(m, o.bus);
    const Fact<StateSet>* states = statesOf(m, o);
    // Known states spare the extents of what is not on screen.
    if (habits && states && states->ok() && !shownIn(*habits, states->value)) return failed(AxError::noValue);
    const Fact<Extents>* extents = extentsOf(m, o);
    if (!habits || !states || !extents) return std::nullopt;
    if (!states->ok()) return failed(states->error);
    if (!extents->ok()) return failed(extents->error);
    const Extents& e = extents->value;
    // Toolkits place what is not drawn at INT_MIN, INT_MIN.
    if (e.x == INT_MIN && e.y == INT_MIN) return failed(AxError::noValue);
    if (part == FramePart::size) return value(Value(Boxed{Boxed::Shape::size, double(e.width), double(e.height)}));
    Point origin;
    if (windowRelativeExtents(s, pid, *habits)) {
        // Without its window, a window-relative position says nothing.
        if (!pid) return failed(AxError::noValue);
        const std::optional<std::optional<Point>> start = extentsOrigin(s, *pid, o);
        if (!start) return std::nullopt;
        if (!*start) return failed(AxError::noValue);
        origin = **start;
    }
    return value(Value(Boxed{Boxed::Shape::point, origin.x + e.x, origin.y + e.y}));
}

Value elementList(const std::vector<ObjectRef>& objects) {
    List items;
    items.reserve(objects.size());
    for (const ObjectRef& object : objects) {
        if (!isNullRef(object)) items.emplace_back(elementOf(object));
    }
    return Value(std::move(items));
}

Answer childrenRead(Memo& m, const ObjectRef& o) {
    const Fact<std::vector<ObjectRef>>* children = childrenOf(m, o);
    if (!children) return std::nullopt;
    if (!children->ok()) return failed(children->error);
    return value(elementList(children->value));
}

Answer parentRead(Memo& m, const ObjectRef& o) {
    // An application's parent is the registry's desktop, not an element of it.
    if (o.path == atspi_name::kRootPath) return failed(AxError::noValue);
    const Fact<ObjectRef>* parent = parentOf(m, o);
    if (!parent) return std::nullopt;
    if (!parent->ok()) return failed(parent->error);
    if (isNullRef(parent->value) || parent->value.bus != o.bus) return failed(AxError::noValue);
    return value(Value(elementOf(parent->value)));
}

// Children of the roles in `keep`, as elements.
template <typename Keep>
Answer childrenWithRole(Memo& m, const ObjectRef& o, Keep keep) {
    const Fact<std::vector<ObjectRef>>* children = childrenOf(m, o);
    if (!children) return std::nullopt;
    if (!children->ok()) return failed(children->error);
    bool missing = false;
    for (const ObjectRef& child : children->value) {
        if (isNullRef(child)) continue;
        missing = roleOf(m, child) == nullptr || missing;
        missing = statesOf(m, child) == nullptr || missing;
    }
    if (missing) return std::nullopt;
    std::vector<ObjectRef> kept;
    for (const ObjectRef& child : children->value) {
        if (isNullRef(child)) continue;
        const Facts& facts = factsOf(m, child);
        if (facts.role.ok() && keep(facts.role.value, facts.states.ok() ? facts.states.value : 0))
            kept.push_back(child);
    }
    return value(elementList(kept));
}

// The children of window roles, and the top levels that have an X window
// whatever their role (Qt 6 gives a filler).
Answer windowsRead(Session& s, const Element& element, const ObjectRef& o) {
    Answer windows = childrenWithRole(s.memo, o, [](uint32_t role, StateSet) { return isWindowRole(role); });
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (!windows || windows->error != AxError::success || !pid || o.path != atspi_name::kRootPath)
        return windows;
    const std::optional<std::vector<TopLevel>> paired = pairedTopLevels(s, *pid, o.bus);
    if (!paired) return std::nullopt;
    const Fact<std::vector<ObjectRef>>& children = factsOf(s.memo, o).children;
    std::vector<ObjectRef> kept;
    for (const ObjectRef& child : children.value) {
        if (isNullRef(child)) continue;
        const Facts& facts = factsOf(s.memo, child);
        const bool window = facts.role.ok() && isWindowRole(facts.role.value);
        const bool hasX = std::any_of(paired->begin(), paired->end(),
                                      [&](const TopLevel& top) { return top.object == child; });
        if (window || hasX) kept.push_back(child);
    }
    return value(elementList(kept));
}

Answer scrollBarRead(Memo& m, const ObjectRef& o, unsigned orientation) {
    const Fact<uint32_t>* role = roleOf(m, o);
    if (!role) return std::nullopt;
    if (!role->ok()) return failed(role->error);
    if (role->value != atspi_role::kScrollPane) return failed(AxError::noValue);
    Answer bars = childrenWithRole(m, o, [&](uint32_t childRole, StateSet states) {
        return childRole == atspi_role::kScrollBar && hasState(states, orientation);
    });
    if (!bars || bars->error != AxError::success) return bars;
    const List* list = listIn(bars->value);
    if (!list || list->empty()) return failed(AxError::noValue);
    return value(list->front());
}

Answer focusRead(Session& s, const ObjectRef& o) {
    const Fact<ObjectRef>& focused = focusedElement(s, ObjectRef{o.bus, atspi_name::kRootPath});
    if (!focused.ok()) return failed(focused.error);
    return value(Value(elementOf(focused.value)));
}

Answer frontmostRead(Session& s, const Element& element, const ObjectRef& o) {
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (!pid) return failed(AxError::cannotComplete);
    return value(Value(ownsActiveWindow(*pid)));
}

}  // namespace

std::optional<Read> attributeRead(Session& s, const Element& element, const ObjectRef& o,
                                 std::string_view name) {
    Memo& m = s.memo;
    if (name == "AXRole") return roleRead(s, element, o);
    if (name == "AXTitle") return stringRead(nameOf(m, o));
    if (name == "AXDescription") return stringRead(descriptionOf(m, o));
    if (name == "AXValue") return valueRead(m, o);
    if (name == kActionNames) return actionsRead(s, element, o);
    if (name == "AXPosition") return frameRead(s, element, o, FramePart::position);
    if (name == "AXSize") return frameRead(s, element, o, FramePart::size);
    if (name == "AXChildren") return childrenRead(m, o);
    if (name == "AXParent") return parentRead(m, o);
    if (name == "AXIdentifier") return stringRead(accessibleIdOf(m, o));
    if (name == "AXSelected") return stateRead(m, o, atspi_state::kSelected);
    if (name == "AXFocused") return stateRead(m, o, atspi_state::kFocused);
    if (name == "AXEnabled") return stateRead(m, o, atspi_state::kEnabled);
    if (name == "AXWindows") return windowsRead(s, element, o);
    if (name == "AXVerticalScrollBar") return scrollBarRead(m, o, atspi_state::kVertical);
    if (name == "AXHorizontalScrollBar") return scrollBarRead(m, o, atspi_state::kHorizontal);
    if (name == "AXFocusedUIElement") return focusRead(s, o);
    if (name == "AXFrontmost") return frontmostRead(s, element, o);
    return failed(AxError::attributeUnsupported);
}


}  // namespace drovane::platform::linux_desktop
