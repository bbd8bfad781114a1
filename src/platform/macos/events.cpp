// Posting synthetic input and reading the pointer position through Quartz
// Event Services.
#include "platform/macos/events.h"

#include <sys/types.h>

#include <vector>

#include "platform/macos/quartz_event.h"
#include "platform/macos/quartz_numbers.h"

namespace drovane::platform {

namespace macos {

bool postEventsWith(BackendState& state, std::span<const InputEvent> events, Target target) {
    // Every event is made before the first is posted, so that a series the
    // window server cannot make whole (a key down without its key up) never
    // starts.
    std::vector<CfOwned<CGEventRef>> made;
    made.reserve(events.size());
    for (const InputEvent& event : events) {
        made.push_back(quartzEventOf(event, eventSourceOf(state)));
        if (!made.back()) return false;
    }
    for (const CfOwned<CGEventRef>& event : made) {
        if (target.process) {
            CGEventPostToPid(static_cast<pid_t>(*target.process), event.get());
        } else {
            CGEventPost(static_cast<CGEventTapLocation>(quartz::kHidEventTap), event.get());
        }
    }
    return true;
}

}  // namespace macos

bool postEvents(std::span<const InputEvent> events, Target target) {
    return macos::postEventsWith(macos::backendState(), events, target);
}

std::optional<Point> pointerPosition() {
    // An event made without a source carries the pointer's current position.
    const macos::CfOwned<CGEventRef> event(CGEventCreate(nullptr));
    if (!event) return std::nullopt;
    const CGPoint at = CGEventGetLocation(event.get());
    return Point{at.x, at.y};
}

}  // namespace drovane::platform
