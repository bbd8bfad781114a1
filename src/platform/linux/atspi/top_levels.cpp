// Pairing an application's accessible top levels with its X windows.
//
// A top level and a window go together by what they share, strongest first:
// the rectangle (the frame, or the client area some toolkits report), the
// title, the size alone (window-relative extents). What is left over pairs
// when exactly one top level on screen and one window remain.
#include "platform/linux/atspi/top_levels.h"

#include <algorithm>
#include <cmath>

#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/toolkit.h"
#include "platform/linux/desktop.h"

namespace drovane::platform::linux_desktop {

namespace {

// How far a top level's extents may be from its window's and still be it.
constexpr double kTolerance = 8;

// How much a top level and a window have in common; 0 is nothing.
constexpr int kSameRectangle = 4;
constexpr int kSameTitle = 2;
constexpr int kSameSize = 1;

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

bool knownExtents(const Extents& e) { return !unknownExtents(e) && e.width > 0 && e.height > 0; }

bool sameRectangle(const Extents& e, const Rect& r) {
    return near(e.x, r.x) && near(e.y, r.y) && near(e.width, r.width) && near(e.height, r.height);
}

bool sameSize(const Extents& e, const Rect& r) { return near(e.width, r.width) && near(e.height, r.height); }

int kinship(const Facts& top, const ProcessWindow& window) {
    int score = 0;
    if (top.extents.ok() && knownExtents(top.extents.value)) {
        const Extents& e = top.extents.value;
        if (sameRectangle(e, window.frame) || sameRectangle(e, window.client)) {
            score += kSameRectangle;
        } else if (sameSize(e, window.frame) || sameSize(e, window.client)) {
            score += kSameSize;
        }
    }
    if (top.name.ok() && !top.name.value.empty() && top.name.value == window.title) score += kSameTitle;
    return score;
}

struct Match {
    int score = 0;
    size_t top = 0;
    size_t window = 0;
};

}  // namespace

// Some toolkits (GTK 4) set VISIBLE and never SHOWING.
bool shown(const Facts& top) {
    return top.states.ok() && (hasState(top.states.value, atspi_state::kShowing) ||
                                hasState(top.states.value, atspi_state::kVisible));
}

const std::vector<ProcessWindow>& xWindowsOf(Session& s, int32_t pid) {
    auto found = s.xWindows.find(pid);
    if (found == s.xWindows.end()) found = s.xWindows.emplace(pid, processWindows(pid)).first;
    return found->second;
}

std::optional<std::vector<TopLevel>> pairedTopLevels(Session& s, int32_t pid, const std::string& bus) {
    Memo& m = s.memo;
    const Fact<std::vector<ObjectRef>>* children = childrenOf(m, ObjectRef{bus, atspi_name::kRootPath});
    if (!children) return std::nullopt;
    if (!children->ok()) return std::vector<TopLevel>{};
    std::vector<ObjectRef> tops;
    bool missing = false;
    for (const ObjectRef& child : children->value) {
        if (isNullRef(child)) continue;
        tops.push_back(child);
        missing = statesOf(m, child) == nullptr || missing;
        missing = extentsOf(m, child) == nullptr || missing;
        missing = nameOf(m, child) == nullptr || missing;
    }
    if (missing) return std::nullopt;
    const std::vector<ProcessWindow>& windows = xWindowsOf(s, pid);

    std::vector<Match> matches;
    for (size_t t = 0; t < tops.size(); ++t) {
        const Facts& facts = factsOf(m, tops[t]);
        if (!shown(facts)) continue;
        for (size_t w = 0; w < windows.size(); ++w) {
            const int score = kinship(facts, windows[w]);
            if (score > 0) matches.push_back(Match{score, t, w});
        }
    }
    // Strongest first; among equals the frontmost window, then the
    // application's order.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.window != b.window) return a.window < b.window;
        return a.top < b.top;
    });
    constexpr size_t kUnpaired = SIZE_MAX;
    std::vector<size_t> windowOfTop(tops.size(), kUnpaired);
    std::vector<bool> windowTaken(windows.size(), false);
    for (const Match& match : matches) {
        if (windowOfTop[match.top] != kUnpaired || windowTaken[match.window]) continue;
        windowOfTop[match.top] = match.window;
        windowTaken[match.window] = true;
    }
    std::vector<size_t> leftTops;
    for (size_t t = 0; t < tops.size(); ++t)
        if (windowOfTop[t] == kUnpaired && shown(factsOf(m, tops[t]))) leftTops.push_back(t);
    const auto leftWindows = std::count(windowTaken.begin(), windowTaken.end(), false);
    if (leftTops.size() == 1 && leftWindows == 1) {
        const auto free = std::find(windowTaken.begin(), windowTaken.end(), false);
        windowOfTop[leftTops.front()] = static_cast<size_t>(free - windowTaken.begin());
    }

    std::vector<TopLevel> paired;
    for (size_t t = 0; t < tops.size(); ++t)
        if (windowOfTop[t] != kUnpaired) paired.push_back(TopLevel{tops[t], windows[windowOfTop[t]]});
    return paired;
}

std::optional<std::optional<ProcessWindow>> xWindowOfTopLevel(Session& s, int32_t pid, const ObjectRef& o) {
    if (o.path == atspi_name::kRootPath) return std::optional<ProcessWindow>{};
    // Only the application's children are top levels: known before asking
    // anything of their siblings.
    const Fact<std::vector<ObjectRef>>* children = childrenOf(s.memo, ObjectRef{o.bus, atspi_name::kRootPath});
    if (!children) return std::nullopt;
    if (!children->ok() ||
        std::find(children->value.begin(), children->value.end(), o) == children->value.end())
        return std::optional<ProcessWindow>{};
    const std::optional<std::vector<TopLevel>> paired = pairedTopLevels(s, pid, o.bus);
    if (!paired) return std::nullopt;
    for (const TopLevel& top : *paired)
        if (top.object == o) return std::optional<ProcessWindow>{top.window};
    return std::optional<ProcessWindow>{};
}

std::optional<std::optional<ObjectRef>> topLevelOf(Session& s, const ObjectRef& o) {
    // Deeper than this is a cycle in the parents.
    constexpr int kMaxDepth = 256;
    ObjectRef current = o;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        if (current.path == atspi_name::kRootPath) return std::optional<ObjectRef>{};
        const Fact<ObjectRef>* parent = parentOf(s.memo, current);
        if (!parent) return std::nullopt;
        if (!parent->ok() || isNullRef(parent->value) || parent->value.bus != o.bus)
            return std::optional<ObjectRef>{};
        if (parent->value.path == atspi_name::kRootPath) return std::optional<ObjectRef>{current};
        current = parent->value;
    }
    return std::optional<ObjectRef>{};
}

Point localOrigin(const ProcessWindow& window, const Extents& reported) {
    const Rect& c = window.client;
    Point origin{c.x, c.y};
    if (reported.width > 0 && reported.width < c.width) origin.x += std::floor((c.width - reported.width) / 2);
    if (reported.height > 0 && reported.height < c.height)
        origin.y += std::floor((c.height - reported.height) / 2);
    return origin;
}

namespace {

// How deep below a top level, and how many elements a level, the window
// geometry is looked for.
constexpr int kGeometryDepth = 4;
constexpr size_t kGeometryBreadth = 64;

// Where the window geometry lies in a surface larger than it (the surface
// carries client-side shadows): at the first element, breadth first below
// the top level, that has the geometry's own size (GTK 3's window content,
// Chromium's frame view); failing that, where the top level's children
// begin. The outer none: facts still to be fetched; the inner none: no
// answer.
std::optional<std::optional<Point>> geometryInSurface(Memo& m, const ObjectRef& top, const Rect& geometry) {
    std::vector<ObjectRef> level{top};
    std::optional<Point> childrenStart;
    for (int depth = 1; depth <= kGeometryDepth && !level.empty(); ++depth) {
        std::vector<ObjectRef> next;
        bool missing = false;
        for (const ObjectRef& o : level) {
            const Fact<std::vector<ObjectRef>>* children = childrenOf(m, o);
            if (!children) {
                missing = true;
                continue;
            }
            if (!children->ok()) continue;
            for (const ObjectRef& child : children->value)
                if (next.size() < kGeometryBreadth && !isNullRef(child)) next.push_back(child);
        }
        if (missing) return std::nullopt;
        for (const ObjectRef& o : next) missing = extentsOf(m, o) == nullptr || missing;
        if (missing) return std::nullopt;
        for (const ObjectRef& o : next) {
            const Fact<Extents>& e = *extentsOf(m, o);
            if (!e.ok() || !knownExtents(e.value)) continue;
            const Point at{static_cast<double>(e.value.x), static_cast<double>(e.value.y)};
            if (depth == 1)
                childrenStart = childrenStart ? Point{std::min(childrenStart->x, at.x), std::min(childrenStart->y, at.y)}
                                              : at;
            if (near(e.value.width, geometry.width) && near(e.value.height, geometry.height))
                return std::optional<Point>{at};
        }
        level = std::move(next);
    }
    return std::optional<Point>{childrenStart};
}

}  // namespace

bool windowRelativeExtents(Session& s, std::optional<int32_t> pid, const ToolkitHabits& habits) {
    if (habits.windowRelativeExtents) return true;
    if (desktopKind() != DesktopKind::wayland) return false;
    if (!pid) return true;
    const std::vector<ProcessWindow>& windows = xWindowsOf(s, *pid);
    return std::none_of(windows.begin(), windows.end(), [](const ProcessWindow& w) { return w.xwayland; });
}

std::optional<Point> windowOrigin(Session& s, const ObjectRef& top, const ProcessWindow& window) {
    Memo& m = s.memo;
    const Fact<Extents>* reported = extentsOf(m, top);
    if (!reported) return std::nullopt;
    const Extents e = reported->ok() ? reported->value : Extents{};
    if (desktopKind() != DesktopKind::wayland || window.xwayland) return localOrigin(window, e);
    const Rect& c = window.client;
    Point origin{c.x, c.y};
    if (!(e.width > c.width + kTolerance || e.height > c.height + kTolerance)) return origin;
    const std::optional<std::optional<Point>> offset = geometryInSurface(m, top, c);
    if (!offset) return std::nullopt;
    if (*offset) origin = Point{c.x - (*offset)->x, c.y - (*offset)->y};
    return origin;
}

std::optional<std::optional<Point>> extentsOrigin(Session& s, int32_t pid, const ObjectRef& o) {
    const std::optional<ToolkitHabits> habits = toolkitHabitsOf(s.memo, o.bus);
    if (!habits) return std::nullopt;
    if (!windowRelativeExtents(s, pid, *habits)) return std::optional<Point>{Point{0, 0}};
    const std::optional<std::optional<ObjectRef>> top = topLevelOf(s, o);
    if (!top) return std::nullopt;
    if (!*top) return std::optional<Point>{};
    const std::optional<std::optional<ProcessWindow>> window = xWindowOfTopLevel(s, pid, **top);
    if (!window) return std::nullopt;
    if (!*window) return std::optional<Point>{};
    const std::optional<Point> origin = windowOrigin(s, **top, **window);
    if (!origin) return std::nullopt;
    return std::optional<Point>{*origin};
}

}  // namespace drovane::platform::linux_desktop
