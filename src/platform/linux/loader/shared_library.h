// A shared library opened on first use with dlopen, and the lookup of its
// functions: how the backend reaches libraries it does not link.
#pragma once

namespace drovane::platform::linux_desktop {

// One library, by its soname. It is opened at most once; a library that
// cannot be opened is not tried again.
struct SharedLibrary {
    const char* soname = nullptr;
    bool tried = false;
    // Never closed: handles made by the library (a bus connection, an XKB
    // context) live in other state until exit and are released through it.
    void* handle = nullptr;
};

// The library's handle, opening it on the first call; null when it cannot
// be opened (not installed, or a missing dependency). Prints nothing.
void* openedLibrary(SharedLibrary& library);

// The address of `name` in the opened library, or null.
void* symbolAddress(void* handle, const char* name);

// Sets `slot` to the function `name` of the library; false when it lacks it.
template <typename Function>
bool bindFunction(void* handle, const char* name, Function*& slot) {
    slot = reinterpret_cast<Function*>(symbolAddress(handle, name));
    return slot != nullptr;
}

}  // namespace drovane::platform::linux_desktop
