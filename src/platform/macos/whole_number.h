// The integer test of floating-point numbers from the platform. Portable, so
// it is tested on every build host.
#pragma once

#include <cstdint>

namespace drovane::platform::macos {

// Whether the double is a whole number within int64 (then written to *out).
// Fractions, infinities, NaN and values from 2^63 upwards or below -2^63 are
// not.
bool wholeInt64(double value, int64_t* out);

}  // namespace drovane::platform::macos
