// The choice between the X11 and the Wayland side, made from the
// environment the session gives its programs.
#include "platform/linux/desktop.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace drovane::platform::linux_desktop {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool isSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Some session managers start programs with XDG_SESSION_TYPE but without
// WAYLAND_DISPLAY; libwayland then connects to "wayland-0", and so do we.
bool waylandSession() {
    if (isSet("WAYLAND_DISPLAY")) return true;
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return type && std::string_view(type) == "wayland" && runtime && *runtime &&
           isSocket(std::string(runtime) + "/wayland-0");
}

DesktopKind found() {
    if (waylandSession()) return DesktopKind::wayland;
    if (isSet("DISPLAY")) return DesktopKind::x11;
    return DesktopKind::none;
}

}  // namespace

DesktopKind desktopKind() {
    // The environment of a running process does not change under it.
    static const DesktopKind kind = found();
    return kind;
}

}  // namespace drovane::platform::linux_desktop
