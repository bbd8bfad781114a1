// The integer test of doubles at the edges of int64.
#include "platform/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace drovane::platform {
namespace {

TEST(WholeInt64, AcceptsExactlyTheWholeNumbersOfTheRange) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        bool whole;
        int64_t expected;
    } cases[] = {
        {0.0, true, 0},
        {-0.0, true, 0},
        {42.0, true, 42},
        {-7.0, true, -7},
        {-9223372036854775808.0, true, std::numeric_limits<int64_t>::min()},
        {9223372036854774784.0, true, 9223372036854774784},  // largest double below 2^63
        {9223372036854775808.0, false, 0},                   // 2^63
        {-9223372036854777856.0, false, 0},                  // next double below -2^63
        {1.5, false, 0},
        {-0.5, false, 0},
        {1e300, false, 0},
        {inf, false, 0},
        {-inf, false, 0},
        {nan, false, 0},
    };
    for (const auto& c : cases) {
        int64_t out = 12345;
        EXPECT_EQ(wholeInt64(c.value, &out), c.whole) << c.value;
        EXPECT_EQ(out, c.whole ? c.expected : 12345) << c.value;
    }
}

}  // namespace
}  // namespace drovane::platform
