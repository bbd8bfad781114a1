// Asking about every managed window at once, and reading the answers.
#include "platform/linux/x11/windows.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>

#include "platform/linux/x11/window_text.h"

namespace drovane::platform::linux_desktop {

namespace {

// Every request about one window, sent before any answer is read.
struct Pending {
    xcb_window_t id = XCB_NONE;
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_property_cookie_t pid{};
    xcb_get_property_cookie_t extents{};
    xcb_get_property_cookie_t type{};
    xcb_get_property_cookie_t state{};
    xcb_get_property_cookie_t wmClass{};
    xcb_get_property_cookie_t netName{};
    xcb_get_property_cookie_t wmName{};
};

Pending ask(Display& d, xcb_window_t id, WithText withText) {
    xcb_connection_t* c = d.connection;
    xcb_ewmh_connection_t* ewmh = &d.ewmh;
    Pending p;
    p.id = id;
    p.attributes = xcb_get_window_attributes(c, id);
    p.geometry = xcb_get_geometry(c, id);
    p.origin = xcb_translate_coordinates(c, id, d.root, 0, 0);
    p.pid = xcb_ewmh_get_wm_pid(ewmh, id);
    p.extents = xcb_ewmh_get_frame_extents(ewmh, id);
    p.type = xcb_ewmh_get_wm_window_type(ewmh, id);
    p.state = xcb_ewmh_get_wm_state(ewmh, id);
    if (withText == WithText::yes) {
        p.wmClass = xcb_icccm_get_wm_class(c, id);
        p.netName = xcb_ewmh_get_wm_name(ewmh, id);
        p.wmName = xcb_icccm_get_wm_name(c, id);
    }
    return p;
}

bool hasAtom(const xcb_ewmh_get_atoms_reply_t& atoms, xcb_atom_t atom) {
    return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) != atoms.atoms + atoms.atoms_len;
}

// Reads the answers of one window. False when it is to be left out: not
// viewable, gone, or a desktop window.
bool collect(Display& d, Pending& p, WithText withText, ManagedWindow* out) {
    xcb_connection_t* c = d.connection;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, p.attributes, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, p.geometry, nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, p.origin, nullptr));
    uint32_t pid = 0;
    const bool hasPid = xcb_ewmh_get_wm_pid_reply(&d.ewmh, p.pid, &pid, nullptr);
    xcb_ewmh_get_extents_reply_t extents{};
    const bool hasExtents = xcb_ewmh_get_frame_extents_reply(&d.ewmh, p.extents, &extents, nullptr);
    xcb_ewmh_get_atoms_reply_t type{};
    const bool hasType = xcb_ewmh_get_wm_window_type_reply(&d.ewmh, p.type, &type, nullptr);
    xcb_ewmh_get_atoms_reply_t state{};
    const bool hasState = xcb_ewmh_get_wm_state_reply(&d.ewmh, p.state, &state, nullptr);

    bool keep = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    ManagedWindow window;
    window.id = p.id;
    if (hasPid) window.pid = pid;
    if (hasType) {
        if (hasAtom(type, d.ewmh._NET_WM_WINDOW_TYPE_DESKTOP)) keep = false;
        if (hasAtom(type, d.ewmh._NET_WM_WINDOW_TYPE_DOCK)) window.layer = kDockLayer;
        xcb_ewmh_get_atoms_reply_wipe(&type);
    }
    if (hasState) {
        if (window.layer == kNormalLayer && hasAtom(state, d.ewmh._NET_WM_STATE_ABOVE))
            window.layer = kFloatingLayer;
        xcb_ewmh_get_atoms_reply_wipe(&state);
    }
    if (geometry && origin) {
        const double left = hasExtents ? extents.left : 0;
        const double right = hasExtents ? extents.right : 0;
        const double top = hasExtents ? extents.top : 0;
        const double bottom = hasExtents ? extents.bottom : 0;
        window.frame = Rect{origin->dst_x - left, origin->dst_y - top,
                            geometry->width + left + right, geometry->height + top + bottom};
        window.client = Rect{double(origin->dst_x), double(origin->dst_y), double(geometry->width),
                             double(geometry->height)};
    }
    if (withText == WithText::yes) {
        // Every answer is read, kept or not, so none is left behind.
        window.title = titleOf(d, p.netName, p.wmName);
        window.owner = ownerOf(d, p.wmClass, window.pid);
    }
    if (!keep) return false;
    *out = std::move(window);
    return true;
}

}  // namespace

bool frameContains(const Rect& frame, Point at) {
    return at.x >= frame.x && at.x < frame.x + frame.width && at.y >= frame.y &&
           at.y < frame.y + frame.height;
}

std::vector<ManagedWindow> managedWindows(Display& d, WithText withText) {
    std::vector<ManagedWindow> windows;
    if (!d.ewmhReady) return windows;
    xcb_ewmh_get_windows_reply_t clients{};
    if (!xcb_ewmh_get_client_list_stacking_reply(
            &d.ewmh, xcb_ewmh_get_client_list_stacking(&d.ewmh, d.screenNumber), &clients,
            nullptr)) {
        drainEvents(d);
        return windows;
    }
    std::vector<Pending> pending;
    pending.reserve(clients.windows_len);
    // Bottom to top in the property; front to back here.
    for (uint32_t i = clients.windows_len; i-- > 0;)
        pending.push_back(ask(d, clients.windows[i], withText));
    xcb_ewmh_get_windows_reply_wipe(&clients);
    windows.reserve(pending.size());
    for (Pending& p : pending) {
        ManagedWindow window;
        if (collect(d, p, withText, &window)) windows.push_back(std::move(window));
    }
    // A window that went away meanwhile answers with errors, which wait in
    // the event queue.
    drainEvents(d);
    return windows;
}

xcb_window_t activeWindow(Display& d) {
    if (!d.ewmhReady) return XCB_NONE;
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(
            &d.ewmh, xcb_ewmh_get_active_window(&d.ewmh, d.screenNumber), &active, nullptr))
        return XCB_NONE;
    return active;
}

std::vector<ManagedWindow> windowsOf(Display& d, int32_t pid) {
    std::vector<ManagedWindow> mine;
    if (pid < 1) return mine;
    for (ManagedWindow& window : managedWindows(d, WithText::no)) {
        if (window.pid == pid) mine.push_back(std::move(window));
    }
    return mine;
}

}  // namespace drovane::platform::linux_desktop
