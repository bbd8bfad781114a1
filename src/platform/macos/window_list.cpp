// The window list of Quartz Window Services, read by the rules every
// backend shares for its loose entries.
#include <CoreGraphics/CoreGraphics.h>

#include "platform/macos/cf_owned.h"
#include "platform/macos/cf_values.h"
#include "platform/macos/quartz_numbers.h"
#include "platform/platform.h"
#include "platform/window_entries.h"

namespace drovane::platform {

std::optional<std::vector<WindowInfo>> windowList() {
    const macos::CfOwned<CFArrayRef> entries(
        CGWindowListCopyWindowInfo(static_cast<CGWindowListOption>(quartz::kOnScreenWindows),
                                   static_cast<CGWindowID>(quartz::kNullWindow)));
    return windowsOfEntries(macos::valueOf(entries.get()));
}

}  // namespace drovane::platform
