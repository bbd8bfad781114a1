// The Collection query for the focus, and the search without it.
#include "platform/linux/atspi/focus.h"

#include <cstdint>
#include <optional>

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

// Collection match types and sort order (atspi-constants.h).
constexpr int32_t kMatchAll = 1;
constexpr uint32_t kSortCanonical = 1;
// FOCUSED elements asked of Collection, at most: toolkits mark containers
// above the focus FOCUSED too.
constexpr int32_t kMaxFocusMatches = 16;

MessageHandle focusQuery(const ObjectRef& application) {
    MessageHandle call = newMethodCall(application, atspi_name::kCollection, "GetMatches");
    if (!call) return {};
    const int32_t states[2] = {static_cast<int32_t>(stateBit(atspi_state::kFocused)), 0};
    sd_bus_message* m = call.get();
    // The rule: all of the states, no attribute, role or interface test.
    if (sd_bus_message_open_container(m, SD_BUS_TYPE_STRUCT, "aiia{ss}iaiiasib") < 0 ||
        sd_bus_message_append_array(m, SD_BUS_TYPE_INT32, states, sizeof(states)) < 0 ||
        sd_bus_message_append(m, "i", kMatchAll) < 0 ||
        sd_bus_message_append(m, "a{ss}", 0) < 0 || sd_bus_message_append(m, "i", kMatchAll) < 0 ||
        sd_bus_message_append(m, "ai", 0) < 0 || sd_bus_message_append(m, "i", kMatchAll) < 0 ||
        sd_bus_message_append(m, "as", 0) < 0 || sd_bus_message_append(m, "i", kMatchAll) < 0 ||
        sd_bus_message_append(m, "b", 0) < 0 || sd_bus_message_close_container(m) < 0 ||
        sd_bus_message_append(m, "uib", kSortCanonical, kMaxFocusMatches, 1) < 0)
        return {};
    return call;
}

// Without Collection (Qt 5): level by level through the active windows,
// each level's states and children asked for in one wave. Qt marks more
// than the focus FOCUSED: the current page tab, above the editor that has
// the focus, and the editor's viewport, below it; neither is FOCUSABLE. So
// the deepest FOCUSED element that is FOCUSABLE wins, else the deepest
// FOCUSED one.
// Of FOCUSED elements in canonical order (each after those it is in): the
// last FOCUSABLE one, else the last.
std::optional<ObjectRef> innermostFocus(Session& s, const std::vector<ObjectRef>& focused) {
    settleWith(s, [&]() -> bool {
        bool all = true;
        for (const ObjectRef& o : focused) all = statesOf(s.memo, o) != nullptr && all;
        return all;
    });
    std::optional<ObjectRef> last;
    std::optional<ObjectRef> focusable;
    for (const ObjectRef& o : focused) {
        if (isNullRef(o)) continue;
        last = o;
        const Fact<StateSet>& states = factsOf(s.memo, o).states;
        if (states.ok() && hasState(states.value, atspi_state::kFocusable)) focusable = o;
    }
    return focusable ? focusable : last;
}

Fact<ObjectRef> searchFocus(Session& s, const ObjectRef& application) {
    Fact<ObjectRef> result;
    result.state = FactState::known;
    result.error = AxError::noValue;
    const Fact<std::vector<ObjectRef>>* windows =
        settleWith(s, [&] { return childrenOf(s.memo, application); });
    if (!windows || !windows->ok()) {
        result.error = windows ? windows->error : AxError::cannotComplete;
        return result;
    }
    const std::vector<ObjectRef> tops = windows->value;
    std::vector<ObjectRef> active;
    settleWith(s, [&]() -> bool {
        bool all = true;
        for (const ObjectRef& top : tops) all = statesOf(s.memo, top) != nullptr && all;
        return all;
    });
    for (const ObjectRef& top : tops) {
        const Fact<StateSet>& states = factsOf(s.memo, top).states;
        if (states.ok() && hasState(states.value, atspi_state::kActive)) active.push_back(top);
    }
    std::vector<ObjectRef> level = active.empty() ? tops : active;
    std::optional<ObjectRef> any;
    std::optional<ObjectRef> focusableOne;
    size_t seen = 0;
    while (!level.empty() && seen < kFocusSearchLimit) {
        settleWith(s, [&]() -> bool {
            bool all = true;
            for (const ObjectRef& node : level) {
                all = statesOf(s.memo, node) != nullptr && all;
                all = childrenOf(s.memo, node) != nullptr && all;
            }
            return all;
        });
        std::vector<ObjectRef> next;
        bool anyHere = false;
        bool focusableHere = false;
        for (const ObjectRef& node : level) {
            Facts& facts = factsOf(s.memo, node);
            const StateSet states = facts.states.ok() ? facts.states.value : 0;
            if (hasState(states, atspi_state::kFocused)) {
                const bool focusable = hasState(states, atspi_state::kFocusable);
                if (!anyHere) any = node;
                if (focusable && !focusableHere) focusableOne = node;
                anyHere = true;
                focusableHere = focusableHere || focusable;
            }
            if (facts.children.ok()) {
                for (const ObjectRef& child : facts.children.value) {
                    if (seen + next.size() >= kFocusSearchLimit) break;
                    if (!isNullRef(child)) next.push_back(child);
                }
            }
        }
        seen += level.size();
        level = std::move(next);
    }
    if (focusableOne || any) {
        result.error = AxError::success;
        result.value = focusableOne ? *focusableOne : *any;
    }
    return result;
}

}  // namespace

const Fact<ObjectRef>& focusedElement(Session& s, const ObjectRef& application) {
    Fact<ObjectRef>& known = s.focus[application];
    if (known.state == FactState::known) return known;
    known.state = FactState::known;
    known.error = AxError::noValue;

    MessageHandle query = focusQuery(application);
    if (!query) {
        known.error = AxError::cannotComplete;
        return known;
    }
    std::vector<MessageHandle> calls;
    calls.push_back(std::move(query));
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    if (results[0].ok) {
        std::optional<std::vector<ObjectRef>> found = readObjectRefs(results[0].reply.get());
        if (found) {
            // LibreOffice marks a panel above the document FOCUSED too, for
            // a while after it starts.
            const std::optional<ObjectRef> focus =
                found->size() == 1 ? std::optional<ObjectRef>(found->front()) : innermostFocus(s, *found);
            if (focus && !isNullRef(*focus)) {
                known.error = AxError::success;
                known.value = *focus;
            }
            return known;
        }
    } else if (peerLost(results[0].failure)) {
        known.error = AxError::cannotComplete;
        return known;
    }
    Fact<ObjectRef> searched = searchFocus(s, application);
    s.focus[application] = searched;
    return s.focus[application];
}

}  // namespace drovane::platform::linux_desktop
