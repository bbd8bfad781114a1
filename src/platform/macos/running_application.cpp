// AppKit's NSRunningApplication, reached through the Objective-C runtime so
// that the backend stays C++. Each message goes through objc_msgSend cast to
// the exact type of the method it sends. AppKit itself is loaded by the first
// activation (appkit.h).
#include <objc/message.h>
#include <objc/runtime.h>

#include <sys/types.h>

#include "platform/macos/appkit.h"
#include "platform/platform.h"

namespace drovane::platform {

namespace {

// The class object, as an id receiver of class messages.
id classNamed(const char* name) { return reinterpret_cast<id>(objc_getClass(name)); }

id sendReturningId(id receiver, const char* selector) {
    using Method = id (*)(id, SEL);
    return reinterpret_cast<Method>(objc_msgSend)(receiver, sel_registerName(selector));
}

// The application returned below is autoreleased; a command-line tool has no
// run loop that would drain a pool for it, so the lookup gets its own.
class AutoreleasePool {
public:
    AutoreleasePool() {
        if (id poolClass = classNamed("NSAutoreleasePool")) {
            pool_ = sendReturningId(sendReturningId(poolClass, "alloc"), "init");
        }
    }
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool() {
        if (!pool_) return;
        using Drain = void (*)(id, SEL);
        reinterpret_cast<Drain>(objc_msgSend)(pool_, sel_registerName("drain"));
    }

private:
    id pool_ = nullptr;
};

}  // namespace

bool activateApplication(int32_t pid) {
    if (!macos::loadAppKit()) return false;
    const id runningApplicationClass = classNamed("NSRunningApplication");
    if (!runningApplicationClass) return false;
    AutoreleasePool pool;

    // + (instancetype)runningApplicationWithProcessIdentifier:(pid_t)pid
    using Lookup = id (*)(id, SEL, pid_t);
    const id application = reinterpret_cast<Lookup>(objc_msgSend)(
        runningApplicationClass, sel_registerName("runningApplicationWithProcessIdentifier:"),
        static_cast<pid_t>(pid));
    if (!application) return false;

    // - (BOOL)activateWithOptions:(NSApplicationActivationOptions)options, an
    // NSUInteger, which is unsigned long on every 64-bit Mac. Its result is
    // not consulted.
    using Activate = BOOL (*)(id, SEL, unsigned long);
    reinterpret_cast<Activate>(objc_msgSend)(application, sel_registerName("activateWithOptions:"),
                                             0UL);
    return true;
}

}  // namespace drovane::platform
