// Synthetic input on the simulated desktop: events are plain objects that
// remember what was set on them; posting one only records it, and pauses are
// recorded instead of slept.
#include "platform/sim/desktop.h"
#include "platform/sim/record_names.h"

namespace drovane::sim::detail {

bool nextEventCreationFails() {
    State& s = state();
    return s.eventCreations++ == s.failEventCreation;
}

namespace {

platform::Point pointer() {
    const Scene& scene = state().scene;
    return scene.pointerKnown ? scene.pointer : platform::Point{};
}

Object* newEvent(EventData::Maker maker, uint32_t type, platform::Point at) {
    Object* object = newObject(Object::Tag::event, Kind::other);
    object->event = std::make_unique<EventData>();
    object->event->maker = maker;
    object->event->type = type;
    object->event->location = at;
    return handOut(object);
}

EventData* eventOf(platform::Ref ref) {
    return ref && ref->tag == Object::Tag::event ? ref->event.get() : nullptr;
}

void recordPost(const EventData& event, bool system, int32_t pid) {
    std::string line = "{\"op\":\"post\",\"to\":";
    line += system ? std::string("\"system\"") : std::to_string(pid);
    line += ",\"type\":" + std::to_string(event.type);
    if (std::string_view name = eventTypeName(event.type); !name.empty()) {
        line += ",\"event\":";
        appendString(line, name);
    }
    if (event.maker != EventData::Maker::keyboard) {
        line += ",\"x\":";
        appendNumber(line, event.location.x);
        line += ",\"y\":";
        appendNumber(line, event.location.y);
    }
    if (event.maker == EventData::Maker::mouse) line += ",\"button\":" + std::to_string(event.button);
    if (event.clickStateSet) line += ",\"clickState\":" + std::to_string(event.clickState);
    if (event.maker == EventData::Maker::scroll) {
        line += ",\"unit\":" + std::to_string(event.unit);
        line += ",\"wheels\":" + std::to_string(event.wheels);
        line += ",\"delta\":[" + std::to_string(event.delta[0]) + "," +
                std::to_string(event.delta[1]) + "," + std::to_string(event.delta[2]) + "]";
    }
    if (event.maker == EventData::Maker::keyboard) {
        line += ",\"keyCode\":" + std::to_string(event.keyCode);
        if (std::string_view name = keyName(event.keyCode); !name.empty()) {
            line += ",\"key\":";
            appendString(line, name);
        }
    }
    if (event.flagsSet) {
        line += ",\"flags\":" + std::to_string(event.flags) + ",\"mods\":";
        appendModifierNames(line, event.flags);
    }
    if (event.textSet) {
        line += ",\"text\":";
        appendString(line, utf8OfUnits(event.units));
        line += ",\"units\":" + std::to_string(event.units.size());
    }
    if (!event.fields.empty()) {
        line += ",\"fields\":{";
        bool first = true;
        for (const auto& [field, value] : event.fields) {
            if (!first) line += ",";
            first = false;
            line += "\"" + std::to_string(field) + "\":" + std::to_string(value);
        }
        line += "}";
    }
    line += "}";
    addRecord(std::move(line));
}

void post(platform::Ref ref, bool system, int32_t pid) {
    const EventData* event = eventOf(ref);
    if (!event) return;
    if (recording()) recordPost(*event, system, pid);
    if (event->maker == EventData::Maker::keyboard && event->type == platform::kKeyDown)
        keyTyped(*event, system ? 0 : pid);
}

}  // namespace

}  // namespace drovane::sim::detail

namespace drovane::platform {

using namespace sim::detail;

Ref eventSourceCreate(int32_t) {
    if (!state().scene.eventSource) return nullptr;
    return handOut(newObject(Object::Tag::source, Kind::other));
}

Ref mouseEventCreate(Ref, uint32_t type, Point at, uint32_t button) {
    if (nextEventCreationFails()) return nullptr;
    Object* event = newEvent(EventData::Maker::mouse, type, at);
    event->event->button = button;
    return event;
}

Ref scrollEventCreate(Ref, uint32_t unit, uint32_t wheelCount, int32_t wheel1, int32_t wheel2,
                      int32_t wheel3) {
    if (nextEventCreationFails()) return nullptr;
    Object* event = newEvent(EventData::Maker::scroll, kScrollWheel, pointer());
    event->event->unit = unit;
    event->event->wheels = wheelCount;
    event->event->delta[0] = wheel1;
    event->event->delta[1] = wheel2;
    event->event->delta[2] = wheel3;
    return event;
}

Ref keyboardEventCreate(Ref, uint16_t keyCode, bool down) {
    if (nextEventCreationFails()) return nullptr;
    Object* event = newEvent(EventData::Maker::keyboard, down ? kKeyDown : kKeyUp, pointer());
    event->event->keyCode = keyCode;
    return event;
}

Ref eventCreate() {
    if (nextEventCreationFails() || !state().scene.pointerKnown) return nullptr;
    return newEvent(EventData::Maker::plain, kPointerPositionEvent, pointer());
}

Point eventLocation(Ref ref) {
    const EventData* event = eventOf(ref);
    return event ? event->location : Point{};
}

void eventSetIntegerField(Ref ref, uint32_t field, int64_t value) {
    EventData* event = eventOf(ref);
    if (!event) return;
    if (field == kClickStateField) {
        event->clickStateSet = true;
        event->clickState = value;
        return;
    }
    for (auto& entry : event->fields) {
        if (entry.first == field) {
            entry.second = value;
            return;
        }
    }
    event->fields.emplace_back(field, value);
}

void eventSetLocation(Ref ref, Point at) {
    if (EventData* event = eventOf(ref)) event->location = at;
}

void eventSetFlags(Ref ref, uint64_t flags) {
    if (EventData* event = eventOf(ref)) {
        event->flagsSet = true;
        event->flags = flags;
    }
}

void eventSetUnicodeString(Ref ref, std::span<const char16_t> units) {
    if (EventData* event = eventOf(ref)) {
        event->textSet = true;
        event->units.assign(units.begin(), units.end());
    }
}

void eventPost(uint32_t, Ref event) { post(event, true, 0); }

void eventPostToPid(int32_t pid, Ref event) { post(event, false, pid); }

// Simulated events carry their characters, so a text needs no preparing.
void textTypingBegins(std::string_view) {}
void textTypingEnds() {}

void pause(uint32_t microseconds) {
    if (recording()) addRecord("{\"op\":\"pause\",\"us\":" + std::to_string(microseconds) + "}");
}

}  // namespace drovane::platform
