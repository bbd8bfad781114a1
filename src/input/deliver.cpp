#include "input/deliver.h"

namespace drovane {

namespace {

// Where events of the HID system enter the window server.
constexpr uint32_t kHidEventTap = 0;

}  // namespace

void deliver(platform::Ref event, std::optional<int32_t> pid) {
    if (event == nullptr) return;
    // This is the only place that decides between one process and the whole
    // system; every action goes through it.
    if (pid.has_value() && *pid >= 1) {
        platform::eventPostToPid(*pid, event);
    } else {
        platform::eventPost(kHidEventTap, event);
    }
}

}  // namespace drovane
