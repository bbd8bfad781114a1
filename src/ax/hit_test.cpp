// The window lookup by origin, the deep search by frames and the chain of
// parents.
#include "ax/hit_test.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace drovane {

namespace {

constexpr std::string_view kFrameAttributes[] = {"AXPosition", "AXSize"};

// Containment with the left and top edges inside and the right and bottom
// edges outside. A negative extent spans to the other side of the origin; a
// zero extent, or any NaN, contains nothing.
bool frameContains(const Frame& frame, Point point) {
    const double farX = frame.x + frame.width;
    const double farY = frame.y + frame.height;
    if (std::isnan(farX) || std::isnan(farY)) return false;
    const double left = std::min(frame.x, farX);
    const double right = std::max(frame.x, farX);
    const double top = std::min(frame.y, farY);
    const double bottom = std::max(frame.y, farY);
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

// The hit-test takes single precision; beyond its range a coordinate becomes
// the infinity of its sign rather than an undefined conversion.
float toSingle(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace

std::optional<Point> windowOrigin(std::optional<double> x, std::optional<double> y) {
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

bool originMatches(const Frame& frame, Point origin) {
    return std::fabs(frame.x - origin.x) < kWindowOriginTolerance &&
           std::fabs(frame.y - origin.y) < kWindowOriginTolerance;
}

ElementRef axWindowOf(const ElementRef& application, Point origin) {
    const std::string_view names[] = {"AXWindows"};
    std::vector<ElementRef> windows = childrenFrom(readMany(std::span(&application, 1), names)[0]);
    if (windows.empty()) return {};
    // Every window's frame in one round trip; which window matches does not
    // depend on reading the later ones.
    const Reads frames = readMany(windows, kFrameAttributes);
    for (size_t i = 0; i < windows.size(); ++i) {
        std::optional<Frame> frame = frameFrom(frames[2 * i], frames[2 * i + 1]);
        if (frame && originMatches(*frame, origin)) return std::move(windows[i]);
    }
    return {};
}

ElementRef axWindow(int32_t pid, Point origin) {
    return axWindowOf(platform::axApplication(pid), origin);
}

namespace {

// The answer beneath an element depends only on the element, the point and
// the depth, so one search remembers it per (element, depth) and reuses it.
// An application whose elements share children, or whose "AXChildren" lead
// back to an ancestor, would otherwise make the search exponential in the
// depth limit; remembering instead of skipping keeps the answer the same as
// searching every path, and the depth limit still cuts a cycle.
struct SearchKey {
    ElementRef element;
    int depth;
};
struct SearchKeyHash {
    size_t operator()(const SearchKey& key) const {
        return platform::elementHash(key.element) * 31 + static_cast<size_t>(key.depth);
    }
};
struct SearchKeyEqual {
    bool operator()(const SearchKey& a, const SearchKey& b) const {
        return a.depth == b.depth && platform::sameElement(a.element, b.element);
    }
};
using Answers =
    std::unordered_map<SearchKey, std::optional<DeepHit>, SearchKeyHash, SearchKeyEqual>;

std::optional<DeepHit> deepestHit(const ElementRef& element, Point point, int depth,
                                  Answers& answers) {
    if (depth > kDeepSearchDepthLimit) return std::nullopt;
    if (auto known = answers.find(SearchKey{element, depth}); known != answers.end())
        return known->second;
    std::optional<DeepHit> best;
    std::vector<ElementRef> children = axChildren(element);
    if (!children.empty()) {
        const Reads frames = readMany(children, kFrameAttributes);
        for (size_t i = 0; i < children.size(); ++i) {
            std::optional<Frame> frame = frameFrom(frames[2 * i], frames[2 * i + 1]);
            if (!frame || !frameContains(*frame, point)) continue;
            const double area = std::fabs(frame->width) * std::fabs(frame->height);
            std::optional<DeepHit> candidate = deepestHit(children[i], point, depth + 1, answers);
            if (!candidate) candidate = DeepHit{children[i], depth + 1, area};
            if (!best || candidate->depth > best->depth ||
                (candidate->depth == best->depth && candidate->area < best->area))
                best = std::move(candidate);
        }
    }
    // Every search beneath is deeper, so none of them can have taken this key.
    answers.emplace(SearchKey{element, depth}, best);
    return best;
}

}  // namespace

std::optional<DeepHit> axDeepestHit(const ElementRef& element, Point point, int depth) {
    Answers answers;
    return deepestHit(element, point, depth, answers);
}

ElementRef axDeepest(const ElementRef& element, Point point) {
    std::optional<DeepHit> hit = axDeepestHit(element, point, 0);
    return hit ? std::move(hit->el) : ElementRef();
}

Chain axChainAt(int32_t pid, Point at, std::optional<Point> window, int depth) {
    if (depth <= 0) return {};
    const ElementRef application = platform::axApplication(pid);
    ElementRef hit;
    if (window) {
        if (const ElementRef found = axWindowOf(application, *window)) hit = axDeepest(found, at);
    }
    if (!hit) {
        const platform::AxError error = platform::axElementAtPosition(
            application, toSingle(at.x), toSingle(at.y), &hit);
        if (error != platform::AxError::success || !hit) return {};
    }
    Chain chain;
    const size_t limit = static_cast<size_t>(depth);
    const std::string_view parentName[] = {"AXParent"};
    ElementRef current = std::move(hit);
    while (true) {
        chain.push_back(std::move(current));
        // The parent of the last element that fits would not be used.
        if (chain.size() >= limit) break;
        current = elementFrom(readMany(std::span(&chain.back(), 1), parentName).front());
        if (!current) break;
    }
    return chain;
}

}  // namespace drovane
