#include "input/pointer.h"


#include "input/deliver.h"
#include "input/event_source.h"
#include "input/truncate.h"
#include "platform/owned.h"

namespace drovane {

namespace {

constexpr uint32_t kScrollUnitPixel = 0;

}  // namespace

void mouseEvent(uint32_t type, platform::Point at, uint32_t button, std::optional<int32_t> pid,
                int64_t clickState) {
    platform::Owned event(platform::mouseEventCreate(src, type, at, button));
    if (!event) return;
    if (clickState >= 2)
        platform::eventSetIntegerField(event.get(), platform::kClickStateField, clickState);
    deliver(event.get(), pid);
}

void movePointer(platform::Point at, std::optional<int32_t> pid) {
    mouseEvent(kMouseMoved, at, kButtonLeft, pid, 1);
}

void click(platform::Point at, std::optional<int32_t> pid, bool right, int clicks) {
    const uint32_t down = right ? kRightMouseDown : kLeftMouseDown;
    const uint32_t up = right ? kRightMouseUp : kLeftMouseUp;
    const uint32_t button = right ? kButtonRight : kButtonLeft;
    mouseEvent(down, at, button, pid, 1);
    mouseEvent(up, at, button, pid, 1);
    if (clicks < 2) return;
    platform::pause(kMultiClickPauseUs);
    for (int i = 2; i <= clicks; ++i) {
        mouseEvent(down, at, button, pid, i);
        mouseEvent(up, at, button, pid, i);
        if (i < clicks) platform::pause(kMultiClickPauseUs);
    }
}

void drag(platform::Point from, platform::Point to, std::optional<int32_t> pid) {
    mouseEvent(kLeftMouseDown, from, kButtonLeft, pid, 1);
    for (int i = 1; i <= kDragSteps; ++i) {
        const double t = static_cast<double>(i) / kDragSteps;
        const platform::Point step{(to.x - from.x) * t + from.x, (to.y - from.y) * t + from.y};
        mouseEvent(kLeftMouseDragged, step, kButtonLeft, pid, 1);
        platform::pause(kDragStepPauseUs);
    }
    // The end point itself, not the last step, which may differ in its last
    // bits.
    mouseEvent(kLeftMouseUp, to, kButtonLeft, pid, 1);
}

int32_t wheelPixels(double wheel) {
    return truncateSaturating<int32_t>(wheel);
}

void scroll(platform::Point at, double wheel, std::optional<int32_t> pid) {
    platform::Owned event(
        platform::scrollEventCreate(src, kScrollUnitPixel, 1, wheelPixels(wheel), 0, 0));
    if (!event) return;
    platform::eventSetLocation(event.get(), at);
    deliver(event.get(), pid);
}

}  // namespace drovane
