// What every test of the macOS backend on the stand-in shares: a fresh
// stand-in, the objects a test makes kept until it ends, and the reference
// balance checked after it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "fake/apple_fake.h"
#include "platform/macos/cf_owned.h"
#include "platform/macos/state.h"

namespace drovane {

namespace fake = apple_fake;

class MacosBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The process's event source lives as long as the process; it is
        // made before the count starts, or it would count as a leak of
        // whichever test happens to make it.
        platform::macos::eventSourceOf(platform::macos::backendState());
        fake::reset();
        liveBefore_ = fake::liveObjects();
        badBefore_ = fake::badReleases();
    }
    void TearDown() override {
        kept_.clear();
        fake::reset();
        EXPECT_EQ(fake::liveObjects(), liveBefore_) << "references leaked or over-released";
        EXPECT_EQ(fake::badReleases(), badBefore_) << "released or used what was not owned";
    }

    // Keeps an object the stand-in handed out until the test ends.
    template <class T>
    T keep(T object) {
        kept_.emplace_back(object);
        return object;
    }

private:
    std::vector<platform::macos::CfOwned<CFTypeRef>> kept_;
    int64_t liveBefore_ = 0;
    int64_t badBefore_ = 0;
};

}  // namespace drovane
