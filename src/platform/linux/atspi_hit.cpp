// axElementAtPosition: the application's window under the point (the X
// side knows which is on top), then Component.GetAccessibleAtPoint down
// from it, keeping only answers that are on screen and contain the point.
#include <climits>
#include <cmath>
#include <unordered_set>

#include "platform/linux/atspi_call.h"
#include "platform/linux/atspi_roles.h"
#include "platform/linux/objects.h"
#include "platform/linux/x11_desktop.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

// How far an accessible window may be from its X frame and still be it.
constexpr double kFrameTolerance = 8;
// Steps down from the window, at most: deeper trees than this are cycles.
constexpr int kMaxDepth = 64;
constexpr uint32_t kScreen = 0;

bool contains(const Extents& e, int32_t x, int32_t y) {
    if (e.x == INT_MIN && e.y == INT_MIN) return false;
    const int64_t right = int64_t{e.x} + e.width;
    const int64_t bottom = int64_t{e.y} + e.height;
    return x >= e.x && x < right && y >= e.y && y < bottom;
}

bool onScreenAt(const Facts& facts, int32_t x, int32_t y) {
    return facts.states.ok() && hasState(facts.states.value, atspi_state::kShowing) &&
           facts.extents.ok() && contains(facts.extents.value, x, y);
}

bool near(double a, double b) { return std::fabs(a - b) <= kFrameTolerance; }

// The top-level child that is the window under the point.
std::optional<ObjectRef> windowAt(Session& s, const ObjectRef& application, std::optional<int32_t> pid,
                                  int32_t x, int32_t y) {
    const Fact<std::vector<ObjectRef>>* tops =
        settleWith(s, [&] { return childrenOf(s.memo, application); });
    if (!tops || !tops->ok()) return std::nullopt;
    const std::vector<ObjectRef> windows = tops->value;
    settleWith(s, [&]() -> bool {
        bool all = true;
        for (const ObjectRef& w : windows) {
            if (isNullRef(w)) continue;
            all = statesOf(s.memo, w) != nullptr && all;
            all = extentsOf(s.memo, w) != nullptr && all;
        }
        return all;
    });
    std::optional<Rect> frame;
    if (pid) frame = topWindowFrameAt(*pid, Point{static_cast<double>(x), static_cast<double>(y)});
    std::optional<ObjectRef> containing;
    for (const ObjectRef& w : windows) {
        if (isNullRef(w)) continue;
        const Facts& facts = factsOf(s.memo, w);
        if (!onScreenAt(facts, x, y)) continue;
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
    MessageHandle call = newMethodCall(o, "org.a11y.atspi.Component", "GetAccessibleAtPoint");
    if (!call || sd_bus_message_append(call.get(), "iiu", x, y, kScreen) < 0) return {};
    return call;
}

std::optional<ObjectRef> askAtPoint(Session& s, const ObjectRef& o, int32_t x, int32_t y) {
    std::vector<MessageHandle> calls;
    calls.push_back(atPointCall(o, x, y));
    if (!calls.back()) return std::nullopt;
    std::vector<CallResult> results = sendCalls(s, calls);
    if (!results[0].ok) return std::nullopt;
    std::optional<ObjectRef> hit = readObjectRef(results[0].reply.get());
    if (!hit || isNullRef(*hit)) return std::nullopt;
    return hit;
}

int32_t toPixel(float v) {
    const double floored = std::floor(static_cast<double>(v));
    if (floored <= INT32_MIN) return INT32_MIN;
    if (floored >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(floored);
}

}  // namespace

Error axElementAtPosition(Ref application, float x, float y, Ref* out) {
    if (!out) return kIllegalArgument;
    *out = nullptr;
    if (kindOf(application) != Kind::element || !std::isfinite(x) || !std::isfinite(y))
        return kIllegalArgument;
    Session& s = session();
    const ObjectRef app = objectOf(s, application);
    if (app.bus.empty()) return kCannotComplete;
    const int32_t px = toPixel(x);
    const int32_t py = toPixel(y);
    std::optional<int32_t> pid;
    if (application->application) {
        pid = application->pid;
    } else {
        pid = processOfBus(s, app.bus);
    }
    const std::optional<ObjectRef> window = windowAt(s, ObjectRef{app.bus, kRootPath}, pid, px, py);
    if (!window) return kNoValue;

    // Each step checks the last answer (states, extents) and asks it for the
    // next in the same wave. GTK containers answer with a child that need
    // not be showing (a notebook's hidden page): the walk stops above it.
    ObjectRef current = *window;
    std::unordered_set<ObjectRef, ObjectRefHash> visited{current};
    std::optional<ObjectRef> candidate = askAtPoint(s, current, px, py);
    for (int depth = 0; candidate && depth < kMaxDepth; ++depth) {
        if (visited.contains(*candidate)) break;
        const ObjectRef next = *candidate;
        std::vector<MessageHandle> calls;
        calls.push_back(atPointCall(next, px, py));
        statesOf(s.memo, next);
        extentsOf(s.memo, next);
        // The point query rides along with the facts of the same wave.
        if (!calls.back()) calls.clear();
        std::vector<CallResult> results = fetchWantedWith(s, calls);
        if (!onScreenAt(factsOf(s.memo, next), px, py)) break;
        current = next;
        visited.insert(current);
        candidate.reset();
        if (!results.empty() && results[0].ok) {
            std::optional<ObjectRef> hit = readObjectRef(results[0].reply.get());
            if (hit && !isNullRef(*hit)) candidate = hit;
        }
    }
    *out = newElement(current.bus, current.path);
    return kSuccess;
}

}  // namespace drovane::platform
