// Moves, clicks, drags and wheel turns, checked in the simulated desktop's
// record.
#include "input/pointer.h"

#include <cmath>
#include <limits>

#include "input/sim_input_test_support.h"
#include "platform/sim/record_lines.h"

namespace drovane {
namespace {

using Lines = std::vector<std::string>;

using sim::lines::mouse;

using PointerTest = InputTest;

TEST_F(PointerTest, MoveIsOneEventWithTheLeftButton) {
    movePointer({300, 200}, std::nullopt);
    movePointer({1.5, -2}, 501);
    EXPECT_EQ(record(), (Lines{mouse(5, "300", "200", 0), mouse(5, "1.5", "-2", 0, 0, "501")}));
}

TEST_F(PointerTest, ClickSequences) {
    struct Case {
        const char* what;
        MouseButton button;
        int clicks;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"single", MouseButton::left, 1, {mouse(1, "7", "8", 0), mouse(2, "7", "8", 0)}},
        {"zero clicks count as one", MouseButton::left, 0, {mouse(1, "7", "8", 0), mouse(2, "7", "8", 0)}},
        {"negative clicks count as one", MouseButton::left, -1, {mouse(1, "7", "8", 0), mouse(2, "7", "8", 0)}},
        {"right", MouseButton::right, 1, {mouse(3, "7", "8", 1), mouse(4, "7", "8", 1)}},
        {"double",
         MouseButton::left,
         2,
         {mouse(1, "7", "8", 0), mouse(2, "7", "8", 0), sim::lines::pause(40000), mouse(1, "7", "8", 0, 2),
          mouse(2, "7", "8", 0, 2)}},
        {"triple",
         MouseButton::left,
         3,
         {mouse(1, "7", "8", 0), mouse(2, "7", "8", 0), sim::lines::pause(40000), mouse(1, "7", "8", 0, 2),
          mouse(2, "7", "8", 0, 2), sim::lines::pause(40000), mouse(1, "7", "8", 0, 3),
          mouse(2, "7", "8", 0, 3)}},
    };
    for (const Case& c : cases) {
        sim::clearRecord();
        click({7, 8}, std::nullopt, c.button, c.clicks);
        EXPECT_EQ(record(), c.expected) << c.what;
    }
}

TEST_F(PointerTest, ClickGoesOnPastAnEventThatCannotBeCreated) {
    // The third creation (the second down) fails: only that event is missing.
    sim::failEventCreation(2);
    click({7, 8}, 812, MouseButton::left, 2);
    EXPECT_EQ(record(), (Lines{mouse(1, "7", "8", 0, 0, "812"), mouse(2, "7", "8", 0, 0, "812"),
                               sim::lines::pause(40000), mouse(2, "7", "8", 0, 2, "812")}));
}

TEST_F(PointerTest, DragStepsAlongTheLine) {
    drag({0, 0}, {120, 60}, std::nullopt);
    Lines expected{mouse(1, "0", "0", 0)};
    for (int i = 1; i <= 12; ++i) {
        expected.push_back(mouse(6, std::to_string(10 * i), std::to_string(5 * i), 0));
        expected.push_back(sim::lines::pause(6000));
    }
    expected.push_back(mouse(2, "120", "60", 0));
    EXPECT_EQ(record(), expected);
}

TEST_F(PointerTest, DragToItsOwnStartStillPostsEveryEvent) {
    drag({10, 20}, {10, 20}, 7);
    Lines expected{mouse(1, "10", "20", 0, 0, "7")};
    for (int i = 1; i <= 12; ++i) {
        expected.push_back(mouse(6, "10", "20", 0, 0, "7"));
        expected.push_back(sim::lines::pause(6000));
    }
    expected.push_back(mouse(2, "10", "20", 0, 0, "7"));
    EXPECT_EQ(record(), expected);
}

TEST_F(PointerTest, DragPausesAfterAStepWhoseEventFailed) {
    sim::failEventCreation(1);  // the first dragged event
    drag({0, 0}, {12, 0}, std::nullopt);
    const Lines& r = record();
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(r[0], mouse(1, "0", "0", 0));
    EXPECT_EQ(r[1], sim::lines::pause(6000));
    EXPECT_EQ(r[2], mouse(6, "2", "0", 0));
    EXPECT_EQ(r[24], mouse(2, "12", "0", 0));
}

TEST_F(PointerTest, DragEndsAtTheEndPointItself) {
    // (to - from) * 12/12 + from need not give `to` back exactly.
    drag({1.1, 0.7}, {0.3, 2.9}, std::nullopt);
    const Lines& r = record();
    ASSERT_EQ(r.size(), 26u);
    EXPECT_EQ(r[23], mouse(6, "0.30000000000000004", "2.9000000000000004", 0));
    EXPECT_EQ(r[25], mouse(2, "0.3", "2.9", 0));
}

TEST(WheelPixels, Table) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, int32_t>> cases = {
        {0, 0},
        {-0.0, 0},
        {0.5, 0},
        {-0.5, 0},
        {2.9, 2},
        {-2.9, -2},
        {-3.7, -3},
        {2147483647.0, INT32_MAX},
        {2147483647.9, INT32_MAX},
        {3000000000.0, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},
        {-3000000000.0, INT32_MIN},
        {1e19, INT32_MAX},
        {-1e300, INT32_MIN},
        {kInf, INT32_MAX},
        {-kInf, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& [wheel, pixels] : cases) EXPECT_EQ(wheelPixels(wheel), pixels) << wheel;
}

TEST_F(PointerTest, ScrollIsOnePixelEventAtThePoint) {
    scroll({300, 200}, -3.7, std::nullopt);
    scroll({1, 2}, 0, 812);
    scroll({0, 0}, 3e9, std::nullopt);
    EXPECT_EQ(record(),
              (Lines{
                  R"({"op":"post","to":"system","type":22,"event":"scrollWheel","x":300,"y":200,"unit":0,"wheels":1,"delta":[-3,0,0]})",
                  R"({"op":"post","to":812,"type":22,"event":"scrollWheel","x":1,"y":2,"unit":0,"wheels":1,"delta":[0,0,0]})",
                  R"({"op":"post","to":"system","type":22,"event":"scrollWheel","x":0,"y":0,"unit":0,"wheels":1,"delta":[2147483647,0,0]})",
              }));
}

TEST_F(PointerTest, NothingWhenTheEventCannotBeCreated) {
    sim::failEventCreation(0);
    scroll({1, 2}, 5, std::nullopt);
    sim::failEventCreation(0);
    movePointer({1, 2}, std::nullopt);
    EXPECT_TRUE(record().empty());
}

}  // namespace
}  // namespace drovane
