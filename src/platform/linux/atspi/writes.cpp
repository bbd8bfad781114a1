// Writes and actions on the bus. Each ends the facts of the operation:
// what the application answers next may have changed.
#include "platform/linux/atspi/writes.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/linux/atspi/actions.h"
#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/roles.h"
#include "platform/linux/atspi/text_writes.h"
#include "platform/linux/atspi/value_kinds.h"
#include "platform/linux/atspi/top_levels.h"
#include "platform/linux/process_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// How far a window's accessible origin may be from its frame's on screen.
constexpr double kWindowOriginTolerance = 4;

// How far a value read back may be from the one written: toolkits keep
// scroll positions in whole units (Swing, Qt).
constexpr double kValueTolerance = 1;
// How long a toolkit that applies a write later (Swing, on its event
// thread) is given before the value is read back once more.
constexpr useconds_t kValueSettleUs = 50'000;

// Whether a write is read back: a bridge can answer the write and drop it
// (Java's passes the number where Swing expects an object).
enum class ReadBack : bool { no = false, yes = true };

// Whether the value `o` holds now, after what was just written, is `number`.
bool holdsValue(Session& s, const ObjectRef& o, double number) {
    forgetFacts(s);
    const Fact<double>* held = settleWith(s, [&] { return currentValueOf(s.memo, o); });
    return held && held->ok() && std::fabs(held->value - number) <= kValueTolerance;
}

AxError setCurrentValue(Session& s, const ObjectRef& o, double number, ReadBack readBack) {
    MessageHandle call = newMethodCall(o, atspi_name::kProperties, "Set");
    if (!call) return AxError::cannotComplete;
    if (sd_bus_message_append(call.get(), "ssv", atspi_name::kValue, "CurrentValue", "d", number) < 0)
        return AxError::illegalArgument;
    std::vector<MessageHandle> calls;
    calls.push_back(std::move(call));
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    if (!results[0].ok) return attributeError(results[0].failure);
    if (readBack == ReadBack::no || holdsValue(s, o, number)) return AxError::success;
    usleep(kValueSettleUs);
    return holdsValue(s, o, number) ? AxError::success : AxError::failure;
}

AxError writeValue(Session& s, const ObjectRef& o, const Value& written) {
    const std::optional<Fact<ValueKind>> known = settleWith(s, [&] { return valueKindFor(s.memo, o); });
    if (!known || !known->ok()) return known ? known->error : AxError::cannotComplete;
    const ValueKind kind = known->value;
    if (const std::string* text = stringIn(written)) {
        if (kind != ValueKind::text) return AxError::attributeUnsupported;
        return writeText(s, o, *text);
    }
    const std::optional<double> number = numberIn(written);
    if (!number || !std::isfinite(*number)) return AxError::illegalArgument;
    if (kind == ValueKind::number) return setCurrentValue(s, o, *number, ReadBack::no);
    if (kind != ValueKind::fraction) return AxError::attributeUnsupported;
    // The fraction of the range back to the bar's own value.
    const auto range = settleWith(s, [&]() -> bool {
        const bool minimum = minimumValueOf(s.memo, o) != nullptr;
        const bool maximum = maximumValueOf(s.memo, o) != nullptr;
        return minimum && maximum;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!range || !facts.minimum.ok() || !facts.maximum.ok()) return AxError::cannotComplete;
    const double fraction = std::clamp(*number, 0.0, 1.0);
    const double low = facts.minimum.value;
    const double high = std::max(facts.maximum.value, low);
    return setCurrentValue(s, o, low + fraction * (high - low), ReadBack::yes);
}

// A row or cell is selected through its parent's Selection, by its index,
// as a click selects it: alone, unless it is selected already (a click on a
// row of a multiple selection keeps the selection, so its menu acts on all).
AxError select(Session& s, const ObjectRef& o) {
    const bool known = settleWith(s, [&]() -> bool {
        const bool parent = parentOf(s.memo, o) != nullptr;
        const bool index = indexInParentOf(s.memo, o) != nullptr;
        const bool states = statesOf(s.memo, o) != nullptr;
        return parent && index && states;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!known) return AxError::cannotComplete;
    if (!facts.parent.ok()) return facts.parent.error;
    if (!facts.indexInParent.ok()) return facts.indexInParent.error;
    if (isNullRef(facts.parent.value) || facts.indexInParent.value < 0) return AxError::attributeUnsupported;
    if (facts.states.ok() && hasState(facts.states.value, atspi_state::kSelected)) return AxError::success;
    // Both in one wave: the application handles them in order.
    std::vector<MessageHandle> calls;
    calls.push_back(newMethodCall(facts.parent.value, atspi_name::kSelection, "ClearSelection"));
    calls.push_back(newMethodCall(facts.parent.value, atspi_name::kSelection, "SelectChild"));
    if (!calls[0] || !calls[1]) return AxError::cannotComplete;
    if (sd_bus_message_append(calls[1].get(), "i", facts.indexInParent.value) < 0)
        return AxError::illegalArgument;
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    if (!results[1].ok) {
        return results[1].failure == CallFailure::unsupported ? AxError::attributeUnsupported
                                                              : attributeError(results[1].failure);
    }
    const std::optional<bool> done = readBool(results[1].reply.get());
    return done && *done ? AxError::success : AxError::failure;
}

AxError focus(Session& s, const ObjectRef& o) {
    return callForTrue(s.silent, newMethodCall(o, atspi_name::kComponent, "GrabFocus"),
                       AxError::attributeUnsupported);
}

AxError raiseWindow(Session& s, const Element& element, const ObjectRef& o) {
    // A top level paired with an X window raises that window, whatever its
    // role and extents.
    const std::optional<int32_t> owner = processOf(s, element, o);
    if (owner) {
        const auto window = settleWith(s, [&] { return xWindowOfTopLevel(s, *owner, o); });
        if (window && *window && activateProcessWindow(*owner, (*window)->id)) return AxError::success;
    }
    const bool known = settleWith(s, [&]() -> bool {
        const bool role = roleOf(s.memo, o) != nullptr;
        const bool extents = extentsOf(s.memo, o) != nullptr;
        return role && extents;
    });
    const Facts& facts = factsOf(s.memo, o);
    if (!known || !facts.role.ok()) return AxError::cannotComplete;
    if (!isWindowRole(facts.role.value)) return AxError::actionUnsupported;
    if (!facts.extents.ok()) return facts.extents.error;
    const std::optional<int32_t> pid = processOf(s, element, o);
    if (!pid) return AxError::cannotComplete;
    const Extents& e = facts.extents.value;
    const Point origin{static_cast<double>(e.x), static_cast<double>(e.y)};
    if (activateWindowNear(*pid, origin, kWindowOriginTolerance)) return AxError::success;
    // Qt gives the client area, not the frame: the frame around its middle
    // is the window.
    const Point middle{e.x + e.width / 2.0, e.y + e.height / 2.0};
    const std::optional<Rect> frame = topWindowFrameAt(*pid, middle);
    if (frame && activateWindowNear(*pid, Point{frame->x, frame->y}, kWindowOriginTolerance))
        return AxError::success;
    return AxError::cannotComplete;
}

AxError performNamed(Session& s, const ObjectRef& o, std::string_view action) {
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
    if (!known) return AxError::cannotComplete;
    const Facts& facts = factsOf(s.memo, o);
    if (!facts.actionCount.ok()) {
        return facts.actionCount.error == AxError::attributeUnsupported ? AxError::actionUnsupported
                                                                        : facts.actionCount.error;
    }
    const uint32_t role = facts.role.ok() ? facts.role.value : 0;
    const int32_t n = std::clamp(facts.actionCount.value, 0, kMaxActions);
    for (int32_t i = 0; i < n; ++i) {
        const Fact<std::string>& raw = facts.actionNames[static_cast<size_t>(i)];
        if (!raw.ok() || raw.value.empty() || macAction(raw.value, role) != action) continue;
        MessageHandle call = withArguments(newMethodCall(o, atspi_name::kAction, "DoAction"), "i", i);
        if (!call) return AxError::cannotComplete;
        return callForTrue(s.silent, std::move(call), AxError::actionUnsupported);
    }
    return AxError::actionUnsupported;
}

}  // namespace

AxError writeAttribute(Session& s, const Element& element, const ObjectRef& o, std::string_view name,
                       const Value& value) {
    AxError result = AxError::attributeUnsupported;
    const bool* flag = booleanIn(value);
    const bool isTrue = flag && *flag;
    if (name == "AXValue") {
        result = writeValue(s, o, value);
    } else if (name == "AXSelected") {
        result = isTrue ? select(s, o) : AxError::illegalArgument;
    } else if (name == "AXFocused") {
        result = isTrue ? focus(s, o) : AxError::illegalArgument;
    } else if (name == "AXFrontmost") {
        const std::optional<int32_t> pid = processOf(s, element, o);
        if (!isTrue) {
            result = AxError::illegalArgument;
        } else {
            result = pid && bringProcessForward(*pid) ? AxError::success : AxError::cannotComplete;
        }
    } else {
        return result;
    }
    forgetFacts(s);
    return result;
}

AxError performAction(Session& s, const Element& element, const ObjectRef& o, std::string_view action) {
    AxError result = AxError::actionUnsupported;
    if (action == "AXRaise") result = raiseWindow(s, element, o);
    if (result == AxError::actionUnsupported) result = performNamed(s, o, action);
    forgetFacts(s);
    return result;
}

}  // namespace drovane::platform::linux_desktop
