// The seam's events on the X display: they are plain records until posted,
// and posting hands them to the X11 poster, for the whole desktop or for one
// process. Without a display they go nowhere.
#include <xcb/xproto.h>

#include <unistd.h>

#include "platform/linux/display.h"
#include "platform/linux/objects.h"
#include "platform/linux/x11_input.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

Ref makeEvent(EventData::Maker maker, uint32_t type, Point at) {
    EventData data;
    data.maker = maker;
    data.type = type;
    data.location = at;
    return newEvent(std::move(data));
}

Point pointerPosition() {
    Display* d = display();
    if (!d) return {};
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(d->connection, xcb_query_pointer(d->connection, d->root), nullptr));
    if (!pointer) return {};
    return Point{static_cast<double>(pointer->root_x), static_cast<double>(pointer->root_y)};
}

void post(Ref event, std::optional<int32_t> pid) {
    const EventData* data = eventOf(event);
    if (!data) return;
    Display* d = display();
    if (!d) return;
    if (data->maker == EventData::Maker::keyboard) {
        postKeyEvent(*d, *data, pid);
    } else if (data->maker != EventData::Maker::plain) {
        postPointerEvent(*d, *data, pid);
    }
}

}  // namespace

// The source only has to exist: X events carry no source state.
Ref eventSourceCreate(int32_t) { return newNumber(0); }

Ref mouseEventCreate(Ref, uint32_t type, Point at, uint32_t button) {
    Ref event = makeEvent(EventData::Maker::mouse, type, at);
    eventOf(event)->button = button;
    return event;
}

Ref scrollEventCreate(Ref, uint32_t, uint32_t, int32_t wheel1, int32_t wheel2, int32_t wheel3) {
    Ref event = makeEvent(EventData::Maker::scroll, kScrollWheel, pointerPosition());
    EventData* data = eventOf(event);
    data->wheel[0] = wheel1;
    data->wheel[1] = wheel2;
    data->wheel[2] = wheel3;
    return event;
}

Ref keyboardEventCreate(Ref, uint16_t keyCode, bool down) {
    Ref event = makeEvent(EventData::Maker::keyboard, down ? kKeyDown : kKeyUp, {});
    EventData* data = eventOf(event);
    data->keyCode = keyCode;
    data->down = down;
    return event;
}

Ref eventCreate() {
    return makeEvent(EventData::Maker::plain, kPointerPositionEvent, pointerPosition());
}

Point eventLocation(Ref event) {
    const EventData* data = eventOf(event);
    return data ? data->location : Point{};
}

void eventSetIntegerField(Ref event, uint32_t field, int64_t value) {
    // The click state has no X counterpart: clients count clicks by their
    // timing and place, which the tool's pauses already give them.
    if (EventData* data = eventOf(event); data && field == kClickStateField) data->clickState = value;
}

void eventSetLocation(Ref event, Point at) {
    if (EventData* data = eventOf(event)) data->location = at;
}

void eventSetFlags(Ref event, uint64_t flags) {
    if (EventData* data = eventOf(event)) {
        data->flags = flags;
        data->flagsSet = true;
    }
}

void eventSetUnicodeString(Ref event, std::span<const char16_t> units) {
    if (EventData* data = eventOf(event)) {
        data->units.assign(units.begin(), units.end());
        data->textSet = true;
    }
}

void eventPost(uint32_t, Ref event) { post(event, std::nullopt); }

void eventPostToPid(int32_t pid, Ref event) { post(event, pid); }

void textTypingBegins(std::string_view text) { beginTyping(text); }

void textTypingEnds() { endTyping(); }

void pause(uint32_t microseconds) {
    // What was posted goes out before the wait, so the pause lies between
    // the events as the client sees them.
    if (Display* d = openDisplay()) xcb_flush(d->connection);
    if (const unsigned seconds = microseconds / 1'000'000) sleep(seconds);
    usleep(static_cast<useconds_t>(microseconds % 1'000'000));
}

}  // namespace drovane::platform
