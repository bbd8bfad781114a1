// Turning a screen point of an application into the chain of elements under
// it: the hit element first, then its ancestors.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ax/readers.h"

namespace drovane {

struct DeepHit {
    Owned el;
    int depth = 0;
    double area = 0;
};

using Chain = std::vector<Owned>;

inline constexpr double kWindowOriginTolerance = 4;
inline constexpr int kDeepSearchDepthLimit = 24;
inline constexpr int kDefaultChainLength = 8;

// Whether a frame's origin lies strictly within the tolerance of (x, y).
bool originMatches(const Frame& frame, double x, double y);
Owned axWindow(int32_t pid, double originX, double originY);
// The same lookup on an application element the caller already holds.
Owned axWindowOf(Ref application, double originX, double originY);
std::optional<DeepHit> axDeepestHit(Ref element, platform::Point point, int depth = 0);
Owned axDeepest(Ref element, platform::Point point);
Chain axChainAt(int32_t pid, double x, double y, std::optional<double> winX,
                std::optional<double> winY, int depth = kDefaultChainLength);

}  // namespace drovane
