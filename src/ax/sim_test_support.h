// Helpers of the tests that run accessibility operations over the simulated
// desktop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sim/sim.h"

namespace drovane::simtest {

inline void load(std::string_view scene) {
    std::string why;
    ASSERT_TRUE(sim::load(scene, &why)) << why;
}

// Runs `operation` over a freshly loaded `scene` once for every fallible
// platform call it makes, with that one call failing, and expects each run
// to release everything it obtained. The operation gets the number of the
// failing call for its own messages.
inline void sweepFailures(std::string_view scene, const std::function<void(int64_t)>& operation) {
    for (int64_t n = 0;; ++n) {
        load(scene);
        const int64_t before = sim::liveReferences();
        sim::failCall(n);
        operation(n);
        const int64_t made = sim::fallibleCalls();
        sim::failCall(-1);
        EXPECT_EQ(sim::liveReferences(), before) << "call " << n << " failing";
        if (made <= n) break;
    }
}

}  // namespace drovane::simtest
