// The delivery rule: whole system or one process, all events or none.
#include "input/deliver.h"

#include "input/sim_input_test_support.h"
#include "input/pointer.h"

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
        const platform::InputEvent event{.type = EventType::mouseMoved, .at = {3, 4}};
        EXPECT_TRUE(deliver({&event, 1}, c.pid));
        EXPECT_EQ(record(), std::vector<std::string>{
                                R"({"op":"post","to":)" + c.to +
                                R"(,"type":5,"event":"mouseMoved","x":3,"y":4,"button":0})"})
            << (c.pid ? std::to_string(*c.pid) : "absent");
    }
}

// The events of one call go out together or not at all.
TEST_F(DeliverTest, AllOrNone) {
    platform::InputEvent pair[2];
    pair[0].type = EventType::leftMouseDown;
    pair[1].type = EventType::leftMouseUp;
    sim::failEventCreation(1);
    EXPECT_FALSE(deliver(pair, 812));
    EXPECT_TRUE(record().empty());
    EXPECT_TRUE(deliver(pair, 812));
    EXPECT_EQ(record().size(), 2u);
    EXPECT_TRUE(deliver({}, std::nullopt));
    EXPECT_EQ(record().size(), 2u);
}

}  // namespace
}  // namespace drovane
