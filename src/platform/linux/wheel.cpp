// The wheel's lines for an amount in pixels.
#include "platform/linux/wheel.h"

#include <algorithm>
#include <cstdlib>

namespace drovane::platform::linux_desktop {

int32_t wheelLines(int32_t pixels) {
    const int64_t magnitude = std::llabs(static_cast<int64_t>(pixels));
    const int64_t lines =
        std::min<int64_t>((magnitude + kPixelsPerLine - 1) / kPixelsPerLine, kMaxLinesPerScroll);
    return static_cast<int32_t>(pixels < 0 ? -lines : lines);
}

}  // namespace drovane::platform::linux_desktop
