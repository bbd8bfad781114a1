// The X display, opened on first use. Everything of the X11 side starts from
// display(): when there is no display (DISPLAY unset, the server refuses, or
// it went away) it answers null, and the caller quietly does nothing.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace drovane::platform::linux_desktop {

struct Display {
    xcb_connection_t* connection = nullptr;
    int screenNumber = 0;
    xcb_screen_t* screen = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    bool xtest = false;
    // The first event code of the XKB extension once the keymap reader has
    // set it up (0 before): its notifications also mean a new keyboard map.
    uint8_t xkbFirstEvent = 0;
    // Bumped whenever the server says the keyboard map changed, so the
    // keymap read from it is known to be stale.
    uint64_t keymapChanges = 0;
    // The last timestamp put on an event sent to one window: each next one
    // is later, as toolkits expect of real input.
    uint32_t lastEventTime = 0;
    // The tool's own window (own_window.h); the window manager is asked
    // to put its frame extents on it: its answer shows it has handled
    // everything sent before the question.
    xcb_window_t ownWindowId = XCB_NONE;
    enum class Manager : uint8_t { unknown, answers, silent } manager = Manager::unknown;

    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();
};

// The display, or null when there is none. A connection that broke since the
// last call is dropped and opened anew.
Display* display();
// The display if it is open already, without opening it.
Display* openDisplay();

// Whether the display can be reached (opening it on first use) and offers
// the XTEST extension.
bool displayUsable();

// Handles the events waiting on the connection (the server's errors for
// requests whose answer nobody waits for, and keyboard-map changes), so they
// never pile up over a long session.
void drainEvents(Display& d);

// Waits for an event that `match` accepts, at most `patience`, handling the
// others as drainEvents() does. Whether one came.
bool awaitEvent(Display& d, const std::function<bool(const xcb_generic_event_t&)>& match,
                std::chrono::milliseconds patience);

// One round trip: when it returns, the server has handled every request
// sent before it.
void sync(Display& d);

// Frees an xcb reply when it goes.
struct FreeReply {
    void operator()(void* reply) const { free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace drovane::platform::linux_desktop
