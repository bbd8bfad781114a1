// readBatch: every attribute of every element of a batch, composed from the
// facts of the memo, the missing ones fetched in as few waves as the reads'
// dependencies allow (usually one; two when a read depends on the role).
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "platform/linux/atspi_actions.h"
#include "platform/linux/atspi_focus.h"
#include "platform/linux/atspi_prefetch.h"
#include "platform/linux/atspi_roles.h"
#include "platform/linux/atspi_session.h"
#include "platform/owned.h"
#include "platform/linux/objects.h"
#include "platform/linux/x11_desktop.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

using Answer = std::optional<Read>;

Read failed(Error error) { return Read{error, nullptr}; }
Read value(Ref made) { return Read{kSuccess, made}; }

Answer roleRead(Memo& m, const ObjectRef& o) {
    const Fact<uint32_t>* role = roleOf(m, o);
    if (!role) return std::nullopt;
    if (!role->ok()) return failed(role->error);
    bool multiLine = false;
    if (role->value == atspi_role::kText) {
        const Fact<StateSet>* states = statesOf(m, o);
        if (!states) return std::nullopt;
        multiLine = states->ok() && hasState(states->value, atspi_state::kMultiLine);
    }
    return value(newString(std::string(macRole(role->value, multiLine))));
}

Answer stringRead(const Fact<std::string>* fact) {
    if (!fact) return std::nullopt;
    if (!fact->ok()) return failed(fact->error);
    return value(newString(fact->value));
}

Answer stateRead(Memo& m, const ObjectRef& o, unsigned state) {
    const Fact<StateSet>* states = statesOf(m, o);
    if (!states) return std::nullopt;
    if (!states->ok()) return failed(states->error);
    return value(newBoolean(hasState(states->value, state)));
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
    return value(newNumber(std::clamp(fraction, 0.0, 1.0)));
}

Answer valueRead(Memo& m, const ObjectRef& o) {
    const Fact<uint32_t>* role = roleOf(m, o);
    if (!role) return std::nullopt;
    if (!role->ok()) return failed(role->error);
    switch (valueKindOf(role->value)) {
        case ValueKind::text:
            return stringRead(textOf(m, o));
        case ValueKind::number: {
            const Fact<double>* current = currentValueOf(m, o);
            if (!current) return std::nullopt;
            if (!current->ok()) return failed(current->error);
            return value(newNumber(current->value));
        }
        case ValueKind::fraction:
            return fractionRead(m, o);
        case ValueKind::checked: {
            const Fact<StateSet>* states = statesOf(m, o);
            if (!states) return std::nullopt;
            if (!states->ok()) return failed(states->error);
            return value(newNumber(hasState(states->value, atspi_state::kChecked) ? 1 : 0));
        }
        case ValueKind::none:
            break;
    }
    return failed(kNoValue);
}

Answer actionsRead(Session& s, const ObjectRef& o) {
    Memo& m = s.memo;
    const Fact<uint32_t>* role = roleOf(m, o);
    const Fact<int32_t>* count = actionCountOf(m, o);
    // Most elements have one action: its name travels with the count.
    if (!count) actionNameOf(m, o, 0);
    if (!role || !count) return std::nullopt;
    if (!role->ok() && role->error == kCannotComplete) return failed(role->error);
    // An element without the Action interface has no actions, as on macOS.
    if (!count->ok() && count->error != kAttributeUnsupported) return failed(count->error);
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
    if (isWindowRole(roleNumber) && std::find(names.begin(), names.end(), "AXRaise") == names.end())
        names.emplace_back("AXRaise");
    std::vector<Ref> items;
    items.reserve(names.size());
    for (std::string& name : names) items.push_back(newString(std::move(name)));
    return value(newList(std::move(items)));
}

enum class FramePart { position, size };

Answer frameRead(Memo& m, const ObjectRef& o, FramePart part) {
    // An application has no frame of its own, as on macOS (Qt answers 0x0).
    if (o.path == kRootPath) return failed(kNoValue);
    const Fact<StateSet>* states = statesOf(m, o);
    // Known states spare the extents of what is not on screen.
    if (states && states->ok() && !hasState(states->value, atspi_state::kShowing)) return failed(kNoValue);
    const Fact<Extents>* extents = extentsOf(m, o);
    if (!states || !extents) return std::nullopt;
    if (!states->ok()) return failed(states->error);
    if (!extents->ok()) return failed(extents->error);
    const Extents& e = extents->value;
    // Toolkits place what is not drawn at INT_MIN, INT_MIN.
    if (e.x == INT_MIN && e.y == INT_MIN) return failed(kNoValue);
    if (part == FramePart::position) return value(newPoint(e.x, e.y));
    return value(newSize(e.width, e.height));
}

Ref elementList(const std::vector<ObjectRef>& objects) {
    std::vector<Ref> items;
    items.reserve(objects.size());
    for (const ObjectRef& object : objects) {
        if (!isNullRef(object)) items.push_back(newElement(object.bus, object.path));
    }
    return newList(std::move(items));
}

Answer childrenRead(Memo& m, const ObjectRef& o) {
    const Fact<std::vector<ObjectRef>>* children = childrenOf(m, o);
    if (!children) return std::nullopt;
    if (!children->ok()) return failed(children->error);
    return value(elementList(children->value));
}

Answer parentRead(Memo& m, const ObjectRef& o) {
    // An application's parent is the registry's desktop, not an element of it.
    if (o.path == kRootPath) return failed(kNoValue);
    const Fact<ObjectRef>* parent = parentOf(m, o);
    if (!parent) return std::nullopt;
    if (!parent->ok()) return failed(parent->error);
    if (isNullRef(parent->value) || parent->value.bus != o.bus) return failed(kNoValue);
    return value(newElement(parent->value.bus, parent->value.path));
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

Answer scrollBarRead(Memo& m, const ObjectRef& o, unsigned orientation) {
    const Fact<uint32_t>* role = roleOf(m, o);
    if (!role) return std::nullopt;
    if (!role->ok()) return failed(role->error);
    if (role->value != atspi_role::kScrollPane) return failed(kNoValue);
    Answer bars = childrenWithRole(m, o, [&](uint32_t childRole, StateSet states) {
        return childRole == atspi_role::kScrollBar && hasState(states, orientation);
    });
    if (!bars || bars->error != kSuccess) return bars;
    Owned list(bars->value);
    if (listCount(list.get()) == 0) return failed(kNoValue);
    return value(retain(listItem(list.get(), 0)));
}

Answer focusRead(Session& s, const ObjectRef& o) {
    const Fact<ObjectRef>& focused = focusedElement(s, ObjectRef{o.bus, kRootPath});
    if (!focused.ok()) return failed(focused.error);
    return value(newElement(focused.value.bus, focused.value.path));
}

Answer frontmostRead(Session& s, Ref element, const ObjectRef& o) {
    std::optional<int32_t> pid;
    if (element->application) {
        pid = element->pid;
    } else {
        pid = processOfBus(s, o.bus);
    }
    if (!pid) return failed(kCannotComplete);
    return value(newBoolean(ownsActiveWindow(*pid)));
}

Answer answer(Session& s, Ref element, const ObjectRef& o, std::string_view name) {
    Memo& m = s.memo;
    if (name == "AXRole") return roleRead(m, o);
    if (name == "AXTitle") return stringRead(nameOf(m, o));
    if (name == "AXDescription") return stringRead(descriptionOf(m, o));
    if (name == "AXValue") return valueRead(m, o);
    if (name == kActionNames) return actionsRead(s, o);
    if (name == "AXPosition") return frameRead(m, o, FramePart::position);
    if (name == "AXSize") return frameRead(m, o, FramePart::size);
    if (name == "AXChildren") return childrenRead(m, o);
    if (name == "AXParent") return parentRead(m, o);
    if (name == "AXIdentifier") return stringRead(accessibleIdOf(m, o));
    if (name == "AXSelected") return stateRead(m, o, atspi_state::kSelected);
    if (name == "AXFocused") return stateRead(m, o, atspi_state::kFocused);
    if (name == "AXEnabled") return stateRead(m, o, atspi_state::kEnabled);
    if (name == "AXWindows") {
        return childrenWithRole(m, o, [](uint32_t role, StateSet) { return isWindowRole(role); });
    }
    if (name == "AXVerticalScrollBar") return scrollBarRead(m, o, atspi_state::kVertical);
    if (name == "AXHorizontalScrollBar") return scrollBarRead(m, o, atspi_state::kHorizontal);
    if (name == "AXFocusedUIElement") return focusRead(s, o);
    if (name == "AXFrontmost") return frontmostRead(s, element, o);
    return failed(kAttributeUnsupported);
}

// The tree dump asks for children together with roles: only then does the
// whole-application cache pay for itself.
bool walksTree(std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), "AXChildren") != names.end() &&
           std::find(names.begin(), names.end(), "AXRole") != names.end();
}

}  // namespace

void readBatch(std::span<const Ref> elements, std::span<const std::string_view> names,
               std::span<Read> out) {
    const size_t perElement = names.size();
    if (perElement == 0) return;
    const size_t count = std::min(elements.size(), out.size() / perElement);
    Session& s = session();

    std::vector<ObjectRef> objects(count);
    for (size_t e = 0; e < count; ++e) objects[e] = objectOf(s, elements[e]);
    if (walksTree(names)) {
        for (const ObjectRef& object : objects) ensureCache(s, object.bus);
        if (!objects.empty() && !objects.front().bus.empty()) prefetchBelow(s, objects);
    }

    std::vector<bool> done(count * perElement, false);
    size_t remaining = count * perElement;
    for (size_t e = 0; e < count; ++e) {
        const bool usable = kindOf(elements[e]) == Kind::element;
        if (usable && !objects[e].bus.empty()) continue;
        for (size_t n = 0; n < perElement; ++n) {
            out[e * perElement + n] = failed(usable ? kCannotComplete : kIllegalArgument);
            done[e * perElement + n] = true;
            --remaining;
        }
    }
    constexpr int kMaxRounds = 8;
    for (int round = 0; round <= kMaxRounds && remaining > 0; ++round) {
        for (size_t e = 0; e < count; ++e) {
            for (size_t n = 0; n < perElement; ++n) {
                const size_t slot = e * perElement + n;
                if (done[slot]) continue;
                Answer read = answer(s, elements[e], objects[e], names[n]);
                if (!read) continue;
                out[slot] = *read;
                done[slot] = true;
                --remaining;
            }
        }
        if (remaining == 0 || round == kMaxRounds) break;
        if (!fetchWanted(s)) break;
    }
    for (size_t slot = 0; slot < count * perElement; ++slot) {
        if (!done[slot]) out[slot] = failed(kCannotComplete);
    }
}

}  // namespace drovane::platform
