// What the input tests share: a fresh recording simulated desktop per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace drovane {

class InputTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim::load("{}")); }
    static std::vector<std::string> record() { return sim::record(); }
};

}  // namespace drovane
