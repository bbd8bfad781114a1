// The integer test of doubles.
#include "platform/whole_number.h"

#include <cmath>

namespace drovane::platform {

bool wholeInt64(double value, int64_t* out) {
    // 2^63 is exact as a double; the int64 range is [-2^63, 2^63).
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || value != std::trunc(value)) return false;
    if (value < -kLimit || value >= kLimit) return false;
    *out = static_cast<int64_t>(value);
    return true;
}

}  // namespace drovane::platform
