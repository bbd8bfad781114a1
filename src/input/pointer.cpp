// The pointer actions and their fixed pauses.
#include "input/pointer.h"

#include "input/deliver.h"
#include "input/truncate.h"

namespace drovane {

void mouseEvent(EventType type, Point at, MouseButton button, std::optional<int32_t> pid,
                int64_t clickState) {
    platform::InputEvent event{.type = type, .at = at, .button = button};
    if (clickState >= 2) event.clickState = clickState;
    deliver({&event, 1}, pid);
}

void movePointer(Point at, std::optional<int32_t> pid) {
    mouseEvent(EventType::mouseMoved, at, MouseButton::left, pid, kSingleClick);
}

void click(Point at, std::optional<int32_t> pid, MouseButton button, int clicks) {
    const bool right = button == MouseButton::right;
    const EventType down = right ? EventType::rightMouseDown : EventType::leftMouseDown;
    const EventType up = right ? EventType::rightMouseUp : EventType::leftMouseUp;
    mouseEvent(down, at, button, pid, kSingleClick);
    mouseEvent(up, at, button, pid, kSingleClick);
    if (clicks < 2) return;
    platform::pause(kMultiClickPauseUs);
    for (int i = 2; i <= clicks; ++i) {
        mouseEvent(down, at, button, pid, i);
        mouseEvent(up, at, button, pid, i);
        if (i < clicks) platform::pause(kMultiClickPauseUs);
    }
}

void drag(Point from, Point to, std::optional<int32_t> pid) {
    mouseEvent(EventType::leftMouseDown, from, MouseButton::left, pid, kSingleClick);
    for (int i = 1; i <= kDragSteps; ++i) {
        const double t = static_cast<double>(i) / kDragSteps;
        const Point step{(to.x - from.x) * t + from.x, (to.y - from.y) * t + from.y};
        mouseEvent(EventType::leftMouseDragged, step, MouseButton::left, pid, kSingleClick);
        platform::pause(kDragStepPauseUs);
    }
    // The end point itself, not the last step, which may differ in its last
    // bits.
    mouseEvent(EventType::leftMouseUp, to, MouseButton::left, pid, kSingleClick);
}

int32_t wheelPixels(double wheel) { return truncateSaturating<int32_t>(wheel); }

void scroll(Point at, double wheel, std::optional<int32_t> pid) {
    const platform::InputEvent event{
        .type = EventType::scrollWheel, .at = at, .wheel = wheelPixels(wheel)};
    deliver({&event, 1}, pid);
}

}  // namespace drovane
