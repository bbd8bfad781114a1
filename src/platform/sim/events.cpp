// Synthetic input on the simulated desktop: posting an event records it as
// a Mac would get it (its Quartz numbers), and pauses are recorded instead
// of slept.
#include "platform/macos/quartz_numbers.h"
#include "platform/sim/desktop.h"
#include "platform/sim/record_names.h"

namespace drovane::sim::detail {

bool nextEventCreationFails() {
    State& s = state();
    return s.eventCreations++ == s.failEventCreation;
}

namespace {

using platform::EventType;
namespace quartz = platform::quartz;

void recordPost(const InputEvent& event, const platform::Target& target) {
    std::string line = "{\"op\":\"post\",\"to\":";
    line += target.process ? std::to_string(*target.process) : std::string("\"system\"");
    line += ",\"type\":" + std::to_string(quartz::eventTypeOf(event.type));
    line += ",\"event\":";
    appendString(line, eventTypeName(event.type));
    const bool keyboard = quartz::isKeyEvent(event.type);
    if (!keyboard) {
        line += ",\"x\":";
        appendNumber(line, event.at.x);
        line += ",\"y\":";
        appendNumber(line, event.at.y);
    }
    const bool wheel = event.type == EventType::scrollWheel;
    if (!keyboard && !wheel) line += ",\"button\":" + std::to_string(quartz::buttonOf(event.button));
    if (event.clickState) line += ",\"clickState\":" + std::to_string(*event.clickState);
    if (wheel) {
        line += ",\"unit\":" + std::to_string(quartz::kScrollUnitPixel);
        line += ",\"wheels\":" + std::to_string(quartz::kWheelCount);
        line += ",\"delta\":[" + std::to_string(event.wheel) + ",0,0]";
    }
    if (keyboard) {
        const uint16_t code = event.key ? quartz::keyCodeOf(*event.key) : quartz::kTypingKeyCode;
        line += ",\"keyCode\":" + std::to_string(code);
        if (event.key) {
            line += ",\"key\":";
            appendString(line, keyName(*event.key));
        }
    }
    if (event.modifiers) {
        line += ",\"flags\":" + std::to_string(quartz::flagsOf(*event.modifiers)) + ",\"mods\":";
        appendModifierNames(line, *event.modifiers);
    }
    if (keyboard && !event.text.empty()) {
        line += ",\"text\":";
        appendString(line, utf8OfUnits({event.text.data(), event.text.size()}));
        line += ",\"units\":" + std::to_string(event.text.size());
    }
    line += "}";
    addRecord(std::move(line));
}

}  // namespace

}  // namespace drovane::sim::detail

namespace drovane::platform {

using namespace sim::detail;

bool postEvents(std::span<const InputEvent> events, Target target) {
    // Every event is made before any is posted, as a desktop whose events
    // are objects makes them.
    for (size_t i = 0; i < events.size(); ++i)
        if (nextEventCreationFails()) return false;
    for (const InputEvent& event : events) {
        if (recording()) recordPost(event, target);
        if (event.type == EventType::keyDown) keyTyped(event, target.process.value_or(0));
    }
    return true;
}

std::optional<Point> pointerPosition() {
    // Reading the position takes an event on a Mac, which can fail to be made.
    if (nextEventCreationFails() || !state().scene.pointerKnown) return std::nullopt;
    return state().scene.pointer;
}

// Simulated events carry their characters, so a text needs no preparing.
void textTypingBegins(std::string_view) {}
void textTypingEnds() {}

void pause(uint32_t microseconds) {
    if (recording()) addRecord("{\"op\":\"pause\",\"us\":" + std::to_string(microseconds) + "}");
}

}  // namespace drovane::platform
