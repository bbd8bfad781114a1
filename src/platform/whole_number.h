// The integer test of floating-point numbers from the platform, shared by the
// backends.
#pragma once

#include <cstdint>

namespace drovane::platform {

// Whether the double is a whole number within int64 (then written to *out).
// Fractions, infinities, NaN and values from 2^63 upwards or below -2^63 are
// not.
bool wholeInt64(double value, int64_t* out);

}  // namespace drovane::platform
