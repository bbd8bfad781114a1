// The delivery rule.
#include "input/deliver.h"

namespace drovane {

bool deliver(std::span<const platform::InputEvent> events, std::optional<int32_t> pid) {
    // This is the only place that decides between one process and the whole
    // system; every action goes through it.
    platform::Target target;
    if (pid.has_value() && *pid >= 1) target.process = *pid;
    return platform::postEvents(events, target);
}

}  // namespace drovane
