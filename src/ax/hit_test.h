// Turning a screen point of an application into the chain of elements under
// it: the hit element first, then its ancestors.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ax/readers.h"

namespace drovane {

using platform::Point;

struct DeepHit {
    ElementRef el;
    int depth = 0;
    double area = 0;
};

using Chain = std::vector<ElementRef>;

inline constexpr double kWindowOriginTolerance = 4;
inline constexpr int kDeepSearchDepthLimit = 24;
inline constexpr int kDefaultChainLength = 8;

// The window origin of two optional coordinates: a window is named only when
// both are given.
std::optional<Point> windowOrigin(std::optional<double> x, std::optional<double> y);

// Whether a frame's origin lies strictly within the tolerance of `origin`.
bool originMatches(const Frame& frame, Point origin);
ElementRef axWindow(int32_t pid, Point origin);
// The same lookup on an application element the caller already holds.
ElementRef axWindowOf(const ElementRef& application, Point origin);
std::optional<DeepHit> axDeepestHit(const ElementRef& element, Point point, int depth = 0);
ElementRef axDeepest(const ElementRef& element, Point point);
// The chain under `at`: searched in the window whose origin is `window`
// when one is named and matches, by the platform's hit-test otherwise.
Chain axChainAt(int32_t pid, Point at, std::optional<Point> window,
                int depth = kDefaultChainLength);

}  // namespace drovane
