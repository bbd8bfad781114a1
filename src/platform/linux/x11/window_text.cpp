// Reading a window's title and owner, in whichever encoding the client
// wrote them, as valid UTF-8.
#include "platform/linux/x11/window_text.h"

#include <xcb/xcb_icccm.h>

#include <fstream>

#include "platform/linux/text.h"

namespace drovane::platform::linux_desktop {

namespace {

std::string processName(int64_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::string titleOf(Display& d, xcb_get_property_cookie_t netName, xcb_get_property_cookie_t wmName) {
    xcb_ewmh_get_utf8_strings_reply_t net{};
    if (xcb_ewmh_get_wm_name_reply(&d.ewmh, netName, &net, nullptr)) {
        std::string title = validUtf8(std::string_view(net.strings, net.strings_len));
        xcb_ewmh_get_utf8_strings_reply_wipe(&net);
        // Some clients end the name with its terminator.
        while (!title.empty() && title.back() == '\0') title.pop_back();
        return title;
    }
    xcb_icccm_get_text_property_reply_t legacy{};
    if (!xcb_icccm_get_wm_name_reply(d.connection, wmName, &legacy, nullptr)) return {};
    std::string_view raw(legacy.name, legacy.format == 8 ? legacy.name_len : 0);
    while (!raw.empty() && raw.back() == '\0') raw.remove_suffix(1);
    std::string title = legacy.encoding == d.ewmh.UTF8_STRING ? validUtf8(raw) : latin1ToUtf8(raw);
    xcb_icccm_get_text_property_reply_wipe(&legacy);
    return title;
}

std::string ownerOf(Display& d, xcb_get_property_cookie_t wmClass, std::optional<int64_t> pid) {
    xcb_icccm_get_wm_class_reply_t names{};
    if (xcb_icccm_get_wm_class_reply(d.connection, wmClass, &names, nullptr)) {
        std::string owner = validUtf8(names.class_name ? names.class_name : "");
        xcb_icccm_get_wm_class_reply_wipe(&names);
        if (!owner.empty()) return owner;
    }
    return pid && *pid > 0 ? validUtf8(processName(*pid)) : std::string();
}

}  // namespace drovane::platform::linux_desktop
