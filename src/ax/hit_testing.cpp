// The code behind hit_test.h. Not hit_test.cpp: the build takes every *_test.cpp for a test.
#include "ax/hit_test.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace drovane {

namespace {

constexpr std::string_view kFrameAttributes[] = {"AXPosition", "AXSize"};

// Containment with the left and top edges inside and the right and bottom
// edges outside. A negative extent spans to the other side of the origin; a
// zero extent, or any NaN, contains nothing.
bool frameContains(const Frame& frame, platform::Point point) {
    const double farX = frame.x + frame.width;
    const double farY = frame.y + frame.height;
    if (std::isnan(farX) || std::isnan(farY)) return false;
    const double left = std::fmin(frame.x, farX);
    const double right = std::fmax(frame.x, farX);
    const double top = std::fmin(frame.y, farY);
    const double bottom = std::fmax(frame.y, farY);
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

bool originMatches(const Frame& frame, double x, double y) {
    return std::fabs(frame.x - x) < kWindowOriginTolerance &&
           std::fabs(frame.y - y) < kWindowOriginTolerance;
}

Owned axWindowOf(Ref application, double originX, double originY) {
    const Ref applications[] = {application};
    const std::string_view names[] = {"AXWindows"};
    std::vector<Owned> windows = childrenFrom(readMany(applications, names)[0]);
    if (windows.empty()) return {};
    // Every window's frame in one round trip; which window matches does not
    // depend on reading the later ones.
    const std::vector<Ref> refs = refsOf(windows);
    Reads frames = readMany(refs, kFrameAttributes);
    for (size_t i = 0; i < windows.size(); ++i) {
        std::optional<Frame> frame = frameFrom(frames[2 * i], frames[2 * i + 1]);
        if (frame && originMatches(*frame, originX, originY)) return std::move(windows[i]);
    }
    return {};
}

Owned axWindow(int32_t pid, double originX, double originY) {
    Owned application(platform::axApplication(pid));
    return axWindowOf(application.get(), originX, originY);
}

namespace {

// The answer beneath an element depends only on the element, the point and
// the depth, so one search remembers it per (element, depth) and reuses it.
// An application whose elements share children, or whose "AXChildren" lead
// back to an ancestor, would otherwise make the search exponential in the
// depth limit; remembering instead of skipping keeps the answer the same as
// searching every path, and the depth limit still cuts a cycle.
struct SearchKey {
    Ref element;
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
struct Answer {
    Owned element;  // keeps the key's reference alive
    std::optional<DeepHit> hit;
};
using Answers = std::unordered_map<SearchKey, Answer, SearchKeyHash, SearchKeyEqual>;

// The caller owns the element of what it gets back, so a remembered hit is
// handed out with a reference of its own.
std::optional<DeepHit> copyOf(const std::optional<DeepHit>& hit) {
    if (!hit) return std::nullopt;
    return DeepHit{platform::retained(hit->el.get()), hit->depth, hit->area};
}

std::optional<DeepHit> deepestHit(Ref element, platform::Point point, int depth,
                                  Answers& answers) {
    if (depth > kDeepSearchDepthLimit) return std::nullopt;
    if (auto known = answers.find(SearchKey{element, depth}); known != answers.end())
        return copyOf(known->second.hit);
    std::optional<DeepHit> best;
    std::vector<Owned> children = axChildren(element);
    if (!children.empty()) {
        const std::vector<Ref> refs = refsOf(children);
        Reads frames = readMany(refs, kFrameAttributes);
        for (size_t i = 0; i < children.size(); ++i) {
            std::optional<Frame> frame = frameFrom(frames[2 * i], frames[2 * i + 1]);
            if (!frame || !frameContains(*frame, point)) continue;
            const double area = std::fabs(frame->width) * std::fabs(frame->height);
            std::optional<DeepHit> candidate = deepestHit(refs[i], point, depth + 1, answers);
            if (!candidate) candidate = DeepHit{std::move(children[i]), depth + 1, area};
            if (!best || candidate->depth > best->depth ||
                (candidate->depth == best->depth && candidate->area < best->area))
                best = std::move(candidate);
        }
    }
    // Every search beneath is deeper, so none of them can have taken this key.
    Owned held = platform::retained(element);
    const Ref key = held.get();
    answers.emplace(SearchKey{key, depth}, Answer{std::move(held), copyOf(best)});
    return best;
}

}  // namespace

std::optional<DeepHit> axDeepestHit(Ref element, platform::Point point, int depth) {
    Answers answers;
    return deepestHit(element, point, depth, answers);
}

Owned axDeepest(Ref element, platform::Point point) {
    std::optional<DeepHit> hit = axDeepestHit(element, point, 0);
    return hit ? std::move(hit->el) : Owned();
}

Chain axChainAt(int32_t pid, double x, double y, std::optional<double> winX,
                std::optional<double> winY, int depth) {
    if (depth <= 0) return {};
    Owned application(platform::axApplication(pid));
    Owned hit;
    if (winX && winY) {
        Owned window = axWindowOf(application.get(), *winX, *winY);
        if (window) hit = axDeepest(window.get(), platform::Point{x, y});
    }
    if (!hit) {
        const platform::Error error = platform::axElementAtPosition(
            application.get(), toSingle(x), toSingle(y), hit.out());
        if (error != platform::kSuccess || !hit) return {};
    }
    Chain chain;
    const size_t limit = static_cast<size_t>(depth);
    Owned current = std::move(hit);
    while (true) {
        chain.push_back(std::move(current));
        // The parent of the last element that fits would only be released.
        if (chain.size() >= limit) break;
        Owned parent = axCopy(chain.back().get(), "AXParent");
        if (platform::kindOf(parent.get()) != platform::Kind::element) break;
        current = std::move(parent);
    }
    return chain;
}

}  // namespace drovane
