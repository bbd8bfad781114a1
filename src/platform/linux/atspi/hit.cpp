// The hit-test on the bus: the window under the point, then down from it.
//
// The X side knows which window is on top; Component.GetAccessibleAtPoint
// goes down from it, keeping only answers that are on screen and contain the
// point, and the children's extents go on where the toolkit answers
// nothing. Below a toolkit's window-relative top level, the point is taken
// relative to it.
#include "platform/linux/atspi/hit.h"

#include <climits>
#include <cmath>
#include <unordered_set>

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/toolkit.h"
#include "platform/linux/atspi/top_levels.h"
#include "platform/linux/x11/windows.h"
#include "platform/linux/process_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// How far an accessible window may be from its X frame and still be it.
constexpr double kFrameTolerance = 8;
// Steps down from the window, at most: deeper trees than this are cycles.
constexpr int kMaxDepth = 64;

bool contains(const Extents& e, int32_t x, int32_t y) {
    if (e.x == INT_MIN && e.y == INT_MIN) return false;
    const int64_t right = int64_t{e.x} + e.width;
    const int64_t bottom = int64_t{e.y} + e.height;
    return x >= e.x && x < right && y >= e.y && y < bottom;
}

bool shown(const ToolkitHabits& habits, const Facts& facts) {
    return facts.states.ok() && shownIn(habits, facts.states.value);
}

bool onScreenAt(const ToolkitHabits& habits, const Facts& facts, int32_t x, int32_t y) {
    return shown(habits, facts) && facts.extents.ok() && contains(facts.extents.value, x, y);
}

// Whether the walk goes on through an answer: on screen, and containing the
// point or not saying where it is (unknown is not outside).
bool passableAt(const ToolkitHabits& habits, const Facts& facts, int32_t x, int32_t y) {
    if (!shown(habits, facts) || !facts.extents.ok()) return false;
    return unknownExtents(facts.extents.value) || contains(facts.extents.value, x, y);
}

// Whether the walk may look through an object to its children for the
// point: on screen, with no extents to tell (no Component, as GTK 4's stack
// pages, or unknown ones).
bool transparent(const ToolkitHabits& habits, const Facts& facts) {
    if (!shown(habits, facts)) return false;
    if (!facts.extents.ok()) return facts.extents.state == FactState::known;
    return unknownExtents(facts.extents.value);
}

bool near(double a, double b) { return std::fabs(a - b) <= kFrameTolerance; }

// Fetches the states and extents of every object, all in one wave.
void settleWhereabouts(Session& s, const std::vector<ObjectRef>& objects) {
    settleWith(s, [&]() -> bool {
        bool known = true;
        for (const ObjectRef& o : objects) {
            if (isNullRef(o)) continue;
            known = statesOf(s.memo, o) != nullptr && known;
            known = extentsOf(s.memo, o) != nullptr && known;
        }
        return known;
    });
}

// The process's topmost X window at the point, from the windows the
// operation has read already.
const ProcessWindow* topWindowAt(Session& s, int32_t pid, Point at) {
    for (const ProcessWindow& window : xWindowsOf(s, pid))
        if (frameContains(window.frame, at)) return &window;
    return nullptr;
}

// The top level paired with the process's topmost X window at the point.
std::optional<TopLevel> pairedWindowAt(Session& s, const ObjectRef& application, int32_t pid, Point at) {
    const std::optional<std::vector<TopLevel>> paired =
        settleWith(s, [&] { return pairedTopLevels(s, pid, application.bus); });
    const ProcessWindow* window = topWindowAt(s, pid, at);
    if (!paired || !window) return std::nullopt;
    for (const TopLevel& top : *paired)
        if (top.window.id == window->id) return top;
    return std::nullopt;
}

// The top-level child that is the window under the point.
std::optional<ObjectRef> windowAt(Session& s, const ToolkitHabits& habits, const ObjectRef& application,
                                  std::optional<int32_t> pid, int32_t x, int32_t y) {
    const Fact<std::vector<ObjectRef>>* tops =
        settleWith(s, [&] { return childrenOf(s.memo, application); });
    if (!tops || !tops->ok()) return std::nullopt;
    const std::vector<ObjectRef> windows = tops->value;
    settleWhereabouts(s, windows);
    std::optional<Rect> frame;
    if (pid) {
        if (const ProcessWindow* top = topWindowAt(s, *pid, Point{static_cast<double>(x), static_cast<double>(y)}))
            frame = top->frame;
    }
    std::optional<ObjectRef> containing;
    for (const ObjectRef& w : windows) {
        if (isNullRef(w)) continue;
        const Facts& facts = factsOf(s.memo, w);
        if (!onScreenAt(habits, facts, x, y)) continue;
        const Extents& e = facts.extents.value;
        if (frame && near(e.x, frame->x) && near(e.y, frame->y) && near(e.width, frame->width) &&
            near(e.height, frame->height))
            return w;
        // Without a frame that matches, an active window is preferred.
        const bool active = hasState(facts.states.value, atspi_state::kActive);
        if (!containing || active) containing = w;
    }
    return containing;
}

MessageHandle atPointCall(const ObjectRef& o, int32_t x, int32_t y) {
    return withArguments(newMethodCall(o, atspi_name::kComponent, "GetAccessibleAtPoint"), "iiu", x, y,
                         atspi_name::kScreenCoordinates);
}

std::optional<ObjectRef> askAtPoint(Session& s, const ObjectRef& o, int32_t x, int32_t y) {
    std::vector<MessageHandle> calls;
    calls.push_back(atPointCall(o, x, y));
    if (!calls.back()) return std::nullopt;
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    if (!results[0].ok) return std::nullopt;
    std::optional<ObjectRef> hit = readObjectRef(results[0].reply.get());
    if (!hit || isNullRef(*hit)) return std::nullopt;
    return hit;
}

// Children looked at, at most, when the walk goes down by extents: beyond
// this a container is a table or list whose toolkit does its own hit-test.
constexpr size_t kMaxChildrenByExtents = 256;

// Levels of objects without extents looked through, at most, below one
// with them.
constexpr int kMaxTransparentLevels = 3;

struct Found {
    ObjectRef object;
    int64_t area = 0;
};

// The smallest descendant on screen whose extents contain the point, looking
// through children that have no extents to tell (`levels` of them at most).
std::optional<Found> descendantAtByExtents(Session& s, const ToolkitHabits& habits, const ObjectRef& o,
                                           int32_t x, int32_t y, int levels) {
    const Fact<std::vector<ObjectRef>>* children = settleWith(s, [&] { return childrenOf(s.memo, o); });
    if (!children || !children->ok() || children->value.size() > kMaxChildrenByExtents) return std::nullopt;
    const std::vector<ObjectRef> all = children->value;
    settleWhereabouts(s, all);
    std::optional<Found> best;
    for (const ObjectRef& child : all) {
        if (isNullRef(child)) continue;
        const Facts& facts = factsOf(s.memo, child);
        std::optional<Found> found;
        if (onScreenAt(habits, facts, x, y)) {
            found = Found{child, int64_t{facts.extents.value.width} * facts.extents.value.height};
        } else if (levels > 0 && transparent(habits, facts)) {
            found = descendantAtByExtents(s, habits, child, x, y, levels - 1);
        }
        if (found && (!best || found->area < best->area)) best = found;
    }
    return best;
}

// The next object down by extents, for a toolkit whose own hit-test answers
// nothing there (Firefox's first calls, GTK 4 mostly).
std::optional<ObjectRef> childAtByExtents(Session& s, const ToolkitHabits& habits, const ObjectRef& o, int32_t x,
                                          int32_t y) {
    const std::optional<Found> found = descendantAtByExtents(s, habits, o, x, y, kMaxTransparentLevels);
    if (!found) return std::nullopt;
    return found->object;
}

int32_t toPixel(float v) {
    const double floored = std::floor(static_cast<double>(v));
    if (floored <= INT32_MIN) return INT32_MIN;
    if (floored >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(floored);
}

}  // namespace

AxError objectAtPoint(Session& s, const ObjectRef& application, std::optional<int32_t> pid, float x, float y,
                      ObjectRef* hit) {
    int32_t px = toPixel(x);
    int32_t py = toPixel(y);
    const ObjectRef root{application.bus, atspi_name::kRootPath};
    const ToolkitHabits habits =
        settleWith(s, [&] { return toolkitHabitsOf(s.memo, application.bus); }).value_or(ToolkitHabits{});
    std::optional<ObjectRef> window;
    if (pid) {
        const std::optional<TopLevel> paired =
            pairedWindowAt(s, root, *pid, Point{static_cast<double>(px), static_cast<double>(py)});
        if (paired) {
            window = paired->object;
            // Below its window, such a toolkit's extents and points are
            // the window's own.
            if (windowRelativeExtents(s, pid, habits)) {
                const Point origin = settleWith(s, [&] { return windowOrigin(s, paired->object, paired->window); })
                                         .value_or(Point{paired->window.client.x, paired->window.client.y});
                px = toPixel(static_cast<float>(x - origin.x));
                py = toPixel(static_cast<float>(y - origin.y));
            }
        }
    }
    // Extents relative to a window that is not known (the point lies in
    // none of the process's windows, or the desktop gives no window's
    // place) cannot be met by a screen point.
    if (!window && pid && windowRelativeExtents(s, pid, habits)) return AxError::noValue;
    if (!window) window = windowAt(s, habits, root, pid, px, py);
    if (!window) return AxError::noValue;

    // Each step checks the last answer (states, extents) and asks it for the
    // next in the same wave. An answer that leads nowhere (a notebook's
    // hidden page, the object itself, something outside the point) leaves
    // the choice to the children's extents, once per object.
    ObjectRef current = *window;
    std::unordered_set<ObjectRef, ObjectRefHash> visited{current};
    std::optional<ObjectRef> candidate = askAtPoint(s, current, px, py);
    bool extentsAsked = !candidate;
    if (!candidate) candidate = childAtByExtents(s, habits, current, px, py);
    for (int depth = 0; candidate && depth < kMaxDepth; ++depth) {
        const ObjectRef next = *candidate;
        candidate.reset();
        bool usable = !visited.contains(next);
        std::vector<CallResult> results;
        if (usable) {
            std::vector<MessageHandle> calls;
            calls.push_back(atPointCall(next, px, py));
            statesOf(s.memo, next);
            extentsOf(s.memo, next);
            // The point query rides along with the facts of the same wave.
            if (!calls.back()) calls.clear();
            results = fetchWantedWith(s, calls);
            usable = passableAt(habits, factsOf(s.memo, next), px, py);
        }
        if (!usable) {
            if (!extentsAsked) candidate = childAtByExtents(s, habits, current, px, py);
            extentsAsked = true;
            continue;
        }
        current = next;
        visited.insert(current);
        if (!results.empty() && results[0].ok) {
            std::optional<ObjectRef> answer = readObjectRef(results[0].reply.get());
            if (answer && !isNullRef(*answer)) candidate = answer;
        }
        extentsAsked = !candidate;
        if (!candidate) candidate = childAtByExtents(s, habits, current, px, py);
    }
    *hit = current;
    return AxError::success;
}

}  // namespace drovane::platform::linux_desktop
