// What the input tests share: a fresh recording desktop per test and the
// check that an operation gave back every reference it took.
#pragma once

#include <gtest/gtest.h>

#include "platform/sim/sim.h"

namespace drovane {

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim::load("{}"));
        references_ = sim::liveReferences();
    }
    void TearDown() override {
        EXPECT_EQ(sim::liveReferences(), references_);
        EXPECT_EQ(sim::badReleases(), 0);
    }
    static std::vector<std::string> record() { return sim::record(); }

private:
    int64_t references_ = 0;
};

}  // namespace drovane
