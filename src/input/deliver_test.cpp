#include "input/deliver.h"

#include "input/input_test_support.h"
#include "input/pointer.h"
#include "platform/owned.h"

namespace drovane {
namespace {

using DeliverTest = InputTest;

TEST_F(DeliverTest, TargetRule) {
    struct Case {
        std::optional<int32_t> pid;
        std::string to;
    };
    const std::vector<Case> cases = {
        {std::nullopt, R"("system")"}, {0, R"("system")"}, {-1, R"("system")"},
        {INT32_MIN, R"("system")"},    {1, "1"},           {812, "812"},
        {INT32_MAX, "2147483647"},
    };
    for (const Case& c : cases) {
        sim::clearRecord();
        platform::Owned event(platform::mouseEventCreate(nullptr, kMouseMoved, {3, 4}, 0));
        deliver(event.get(), c.pid);
        EXPECT_EQ(record(), std::vector<std::string>{
                                R"({"op":"post","to":)" + c.to +
                                R"(,"type":5,"event":"mouseMoved","x":3,"y":4,"button":0})"})
            << (c.pid ? std::to_string(*c.pid) : "absent");
    }
}

TEST_F(DeliverTest, NoEventPostsNothing) {
    deliver(nullptr, std::nullopt);
    deliver(nullptr, 812);
    EXPECT_TRUE(record().empty());
}

}  // namespace
}  // namespace drovane
