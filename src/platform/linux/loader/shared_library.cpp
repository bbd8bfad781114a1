// Opening a shared library on first use.
#include "platform/linux/loader/shared_library.h"

#include <dlfcn.h>

namespace drovane::platform::linux_desktop {

void* openedLibrary(SharedLibrary& library) {
    if (library.tried) return library.handle;
    library.tried = true;
    // Every function is bound at once, so a broken library fails here, not
    // in the middle of a command. Local: its symbols must not satisfy the
    // lookups of other libraries loaded later.
    library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    // dlopen keeps its message for dlerror(); nothing asks for it, and
    // clearing it leaves no stale text for an unrelated later call.
    if (!library.handle) dlerror();
    return library.handle;
}

void* symbolAddress(void* handle, const char* name) {
    if (!handle) return nullptr;
    return dlsym(handle, name);
}

}  // namespace drovane::platform::linux_desktop
