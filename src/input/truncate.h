// Truncation of a double toward zero into an integer type, saturating at the
// type's ends and giving 0 for NaN: converting an out-of-range double is
// undefined, and wheel amounts and pointer positions can be anything.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace drovane {

// A static_assert rather than a constraint: the libc++ of older Apple SDKs has
// no <concepts>, and the check needs none.
template <class Int>
Int truncateSaturating(double value) {
    static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>,
                  "truncateSaturating makes signed integers");
    // -2^(bits-1) and 2^(bits-1) are exact doubles; every value between them
    // truncates to a representable integer.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::min());
    if (std::isnan(value)) return 0;
    if (value >= -kLowest) return std::numeric_limits<Int>::max();
    if (value < kLowest) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

}  // namespace drovane
