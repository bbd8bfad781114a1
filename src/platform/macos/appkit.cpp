// Only activation needs AppKit, and loading it with its dependencies and
// running their initialisers is a large share of a start-up that the one-shot
// subcommands pay on every run. So the tool does not link it; the first
// activation loads it by its path, which dlopen resolves from the system's
// shared library cache though no file is there.
#include "platform/macos/appkit.h"

#include <dlfcn.h>

namespace drovane::platform::macos {

namespace {
constexpr const char* kAppKit = "/System/Library/Frameworks/AppKit.framework/AppKit";
}  // namespace

bool loadAppKit() {
    // The handle is kept for the life of the process and never closed: an
    // image that defines Objective-C classes cannot be unloaded anyway. A
    // load that fails is not tried again.
    static void* const handle = dlopen(kAppKit, RTLD_LAZY | RTLD_LOCAL);
    return handle != nullptr;
}

}  // namespace drovane::platform::macos
