// Pauses between the steps of an input series.
#include <unistd.h>

#include "platform/platform.h"

namespace drovane::platform {

void pause(uint32_t microseconds) {
    // usleep may refuse a full second or more, so whole seconds go to sleep.
    // The tool's own pauses are a few milliseconds and take the usleep alone.
    if (const unsigned seconds = microseconds / 1'000'000) sleep(seconds);
    usleep(static_cast<useconds_t>(microseconds % 1'000'000));
}

}  // namespace drovane::platform
