// Writes and actions. Each ends the facts of the operation: what the
// application answers next may have changed.
#include <algorithm>
#include <cmath>

#include "platform/linux/atspi_actions.h"
#include "platform/linux/atspi_call.h"
#include "platform/linux/atspi_roles.h"
#include "platform/linux/objects.h"
#include "platform/linux/x11_desktop.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

// How far a window's accessible origin may be from its frame's on screen.
constexpr double kWindowOriginTolerance = 4;

std::optional<int32_t> processOf(Session& s, Ref element, const ObjectRef& o) {
    if (element->application) return element->pid;
    return processOfBus(s, o.bus);
}

Error setText(Session& s, const ObjectRef& o, std::string_view text) {
    MessageHandle call = newMethodCall(o, "org.a11y.atspi.EditableText", "SetTextContents");
    if (!call) return kCannotComplete;
    const std::string owned(text);
    if (sd_bus_message_append(call.get(), "s", owned.c_str()) < 0) return kIllegalArgument;
    return callForTrue(s, std::move(call), kAttributeUnsupported);
}

Error setCurrentValue(Session& s, const ObjectRef& o, double number) {
    MessageHandle call = newMethodCall(o, "org.freedesktop.DBus.Properties", "Set");
    if (!call) return kCannotComplete;
    if (sd_bus_message_append(call.get(), "ssv", "org.a11y.atspi.Value", "CurrentValue", "d", number) < 0)
        return kIllegalArgument;
    std::vector<MessageHandle> calls;
    calls.push_back(std::move(call));
    std::vector<CallResult> results = sendCalls(s, calls);
    return results[0].ok ? kSuccess : attributeError(results[0].failure);
}

Error writeValue(Session& s, const ObjectRef& o, const WriteValue& written) {
    const Fact<uint32_t>* role = settleWith(s, [&] { return roleOf(s.memo, o); });
    if (!role || !role->ok()) return role ? role->error : kCannotComplete;
    const ValueKind kind = valueKindOf(role->value);
    if (written.type == WriteValue::Type::string) {
        if (kind != ValueKind::text) return kAttributeUnsupported;
        return setText(s, o, written.string);
    }
    if (written.type != WriteValue::Type::number || !std::isfinite(written.number))
        return kIllegalArgument;
    if (kind == ValueKind::number) return setCurrentValue(s, o, written.number);
    if (kind != ValueKind::fraction) return kAttributeUnsupported;
    // The fraction of the range back to the bar's own value.
    const auto range = settleWith(s, [&]() -> bool {
        const bool minimum = minimumValueOf(s.memo, o) != nullptr;
        const bool maximum = maximumValueOf(s.memo, o) != nullptr;
        return minimum && maximum;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!range || !facts.minimum.ok() || !facts.maximum.ok()) return kCannotComplete;
    const double fraction = std::clamp(written.number, 0.0, 1.0);
    const double low = facts.minimum.value;
    const double high = std::max(facts.maximum.value, low);
    return setCurrentValue(s, o, low + fraction * (high - low));
}

// A row or cell is selected through its parent's Selection, by its index,
// as a click selects it: alone, unless it is selected already (a click on a
// row of a multiple selection keeps the selection, so its menu acts on all).
Error select(Session& s, const ObjectRef& o) {
    const bool known = settleWith(s, [&]() -> bool {
        const bool parent = parentOf(s.memo, o) != nullptr;
        const bool index = indexInParentOf(s.memo, o) != nullptr;
        const bool states = statesOf(s.memo, o) != nullptr;
        return parent && index && states;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!known) return kCannotComplete;
    if (!facts.parent.ok()) return facts.parent.error;
    if (!facts.indexInParent.ok()) return facts.indexInParent.error;
    if (isNullRef(facts.parent.value) || facts.indexInParent.value < 0) return kAttributeUnsupported;
    if (facts.states.ok() && hasState(facts.states.value, atspi_state::kSelected)) return kSuccess;
    // Both in one wave: the application handles them in order.
    std::vector<MessageHandle> calls;
    calls.push_back(newMethodCall(facts.parent.value, "org.a11y.atspi.Selection", "ClearSelection"));
    calls.push_back(newMethodCall(facts.parent.value, "org.a11y.atspi.Selection", "SelectChild"));
    if (!calls[0] || !calls[1]) return kCannotComplete;
    if (sd_bus_message_append(calls[1].get(), "i", facts.indexInParent.value) < 0) return kIllegalArgument;
    std::vector<CallResult> results = sendCalls(s, calls);
    if (!results[1].ok) {
        return results[1].failure == CallFailure::unsupported ? kAttributeUnsupported
                                                              : attributeError(results[1].failure);
    }
    const std::optional<bool> done = readBool(results[1].reply.get());
    return done && *done ? kSuccess : kFailure;
}

Error focus(Session& s, const ObjectRef& o) {
    return callForTrue(s, newMethodCall(o, "org.a11y.atspi.Component", "GrabFocus"), kAttributeUnsupported);
}

Error raiseWindow(Session& s, Ref element, const ObjectRef& o) {
    const bool known = settleWith(s, [&]() -> bool {
        const bool role = roleOf(s.memo, o) != nullptr;
        const bool extents = extentsOf(s.memo, o) != nullptr;
        return role && extents;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!known || !facts.role.ok()) return kCannotComplete;
    if (!isWindowRole(facts.role.value)) return kActionUnsupported;
    if (!facts.extents.ok()) return facts.extents.error;
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (!pid) return kCannotComplete;
    const Extents& e = facts.extents.value;
    const Point origin{static_cast<double>(e.x), static_cast<double>(e.y)};
    if (activateWindowNear(*pid, origin, kWindowOriginTolerance)) return kSuccess;
    // Qt gives the client area, not the frame: the frame around its middle
    // is the window.
    const Point middle{e.x + e.width / 2.0, e.y + e.height / 2.0};
    const std::optional<Rect> frame = topWindowFrameAt(*pid, middle);
    if (frame && activateWindowNear(*pid, Point{frame->x, frame->y}, kWindowOriginTolerance))
        return kSuccess;
    return kCannotComplete;
}

Error performNamed(Session& s, const ObjectRef& o, std::string_view action) {
    const bool known = settleWith(s, [&]() -> bool {
        const Fact<uint32_t>* role = roleOf(s.memo, o);
        const Fact<int32_t>* count = actionCountOf(s.memo, o);
        if (!count) actionNameOf(s.memo, o, 0);
        if (!role || !count) return false;
        const int32_t n = count->ok() ? std::clamp(count->value, 0, kMaxActions) : 0;
        bool all = true;
        for (int32_t i = 0; i < n; ++i) all = actionNameOf(s.memo, o, i) != nullptr && all;
        return all;
    });
    if (!known) return kCannotComplete;
    const Facts& facts = factsOf(s.memo, o);
    if (!facts.actionCount.ok()) {
        return facts.actionCount.error == kAttributeUnsupported ? kActionUnsupported
                                                               : facts.actionCount.error;
    }
    const uint32_t role = facts.role.ok() ? facts.role.value : 0;
    const int32_t n = std::clamp(facts.actionCount.value, 0, kMaxActions);
    for (int32_t i = 0; i < n; ++i) {
        const Fact<std::string>& raw = facts.actionNames[static_cast<size_t>(i)];
        if (!raw.ok() || raw.value.empty() || macAction(raw.value, role) != action) continue;
        MessageHandle call = newMethodCall(o, "org.a11y.atspi.Action", "DoAction");
        if (!call || sd_bus_message_append(call.get(), "i", i) < 0) return kCannotComplete;
        return callForTrue(s, std::move(call), kActionUnsupported);
    }
    return kActionUnsupported;
}

}  // namespace

Error axSetAttribute(Ref element, std::string_view name, const WriteValue& value) {
    if (kindOf(element) != Kind::element) return kIllegalArgument;
    Session& s = session();
    const ObjectRef o = objectOf(s, element);
    if (o.bus.empty()) return kCannotComplete;
    Error result = kAttributeUnsupported;
    const bool isTrue = value.type == WriteValue::Type::booleanTrue;
    if (name == "AXValue") {
        result = writeValue(s, o, value);
    } else if (name == "AXSelected") {
        result = isTrue ? select(s, o) : kIllegalArgument;
    } else if (name == "AXFocused") {
        result = isTrue ? focus(s, o) : kIllegalArgument;
    } else if (name == "AXFrontmost") {
        const std::optional<int32_t> pid = processOf(s, element, o);
        if (!isTrue) {
            result = kIllegalArgument;
        } else if (pid && ownsActiveWindow(*pid)) {
            // Already in front: activating its top window now could take the
            // focus back from a window of it just raised.
            result = kSuccess;
        } else {
            result = pid && activateTopWindow(*pid) ? kSuccess : kCannotComplete;
        }
    } else {
        return result;
    }
    forgetFacts();
    return result;
}

Error axPerformAction(Ref element, std::string_view action) {
    if (kindOf(element) != Kind::element) return kIllegalArgument;
    Session& s = session();
    const ObjectRef o = objectOf(s, element);
    if (o.bus.empty()) return kCannotComplete;
    Error result = kActionUnsupported;
    if (action == "AXRaise") result = raiseWindow(s, element, o);
    if (result == kActionUnsupported) result = performNamed(s, o, action);
    forgetFacts();
    return result;
}

}  // namespace drovane::platform
