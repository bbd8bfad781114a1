// The accessibility interface, running applications and the window server of
// the simulated desktop.
#include "platform/sim/desktop.h"

namespace drovane::sim::detail {

namespace {

constexpr Error kIllegalArgument = -25201;
constexpr Error kInvalidElement = -25202;

// The scene element behind a reference, or the error that every call on it
// returns.
Error resolve(platform::Ref ref, Element** out) {
    State& s = state();
    if (!ref || ref->tag != Object::Tag::element) return kIllegalArgument;
    if (ref->generation != s.generation) return kInvalidElement;  // from an earlier scene
    if (ref->element < 0) return kCannotComplete;  // no such process, or no element for it
    Element& element = s.scene.elements[static_cast<size_t>(ref->element)];
    if (element.fails) return element.error;
    *out = &element;
    return platform::kSuccess;
}

// The error a call gets before it looks at its element, in the order the
// platform would find them.
Error gate(bool injected) {
    if (!state().scene.trusted) return kApiDisabled;
    if (injected) return kCannotComplete;
    return platform::kSuccess;
}

template <typename Value>
const Value* find(const std::vector<std::pair<std::string, Value>>& entries,
                  std::string_view name) {
    for (const auto& entry : entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

platform::Read readOne(Element* element, Error elementError, std::string_view name) {
    State& s = state();
    ++s.reads;
    Error error = gate(nextCallFails());
    if (error == platform::kSuccess) error = elementError;
    if (error != platform::kSuccess) return {error, nullptr};
    if (name == platform::kActionNames) {
        if (element->actionNamesFails) return {element->actionNamesError, nullptr};
        const Object* names = element->actionNames.get();
        return {platform::kSuccess, names ? copyValue(names) : nullptr};
    }
    if (const Error* code = find(element->errors, name)) return {*code, nullptr};
    if (const Held* value = find(element->attributes, name)) {
        const Object* object = value->get();
        return {platform::kSuccess, object ? copyValue(object) : nullptr};
    }
    return {kAttributeUnsupported, nullptr};
}

Object* newWrittenValue(const platform::WriteValue& value) {
    using Type = platform::WriteValue::Type;
    Object* object = nullptr;
    switch (value.type) {
        case Type::booleanTrue:
            object = newObject(Object::Tag::value, Kind::boolean);
            object->flag = true;
            break;
        case Type::number:
            object = newObject(Object::Tag::value, Kind::number);
            object->a = value.number;
            break;
        case Type::string:
            object = newObject(Object::Tag::value, Kind::string);
            object->text = std::string(value.string);
            break;
    }
    return object;
}

void recordWrite(platform::Ref element, std::string_view name, const platform::WriteValue& value,
                 Error result) {
    std::string line = "{\"op\":\"write\",\"element\":";
    appendString(line, elementName(element));
    line += ",\"attribute\":";
    appendString(line, name);
    line += ",\"value\":";
    switch (value.type) {
        case platform::WriteValue::Type::booleanTrue: line += "true"; break;
        case platform::WriteValue::Type::number: appendNumber(line, value.number); break;
        case platform::WriteValue::Type::string: appendString(line, value.string); break;
    }
    line += ",\"result\":" + std::to_string(result) + "}";
    addRecord(std::move(line));
}

void recordAction(platform::Ref element, std::string_view action, Error result) {
    std::string line = "{\"op\":\"action\",\"element\":";
    appendString(line, elementName(element));
    line += ",\"action\":";
    appendString(line, action);
    line += ",\"result\":" + std::to_string(result) + "}";
    addRecord(std::move(line));
}

// With reads traced, each read goes into the record with what it gave, so a
// host can tell from the record why a command found nothing.
void traceRead(platform::Ref element, std::string_view name, const platform::Read& read) {
    const bool actionNames = name == platform::kActionNames;
    std::string line = actionNames ? "{\"op\":\"actionNames\",\"element\":"
                                   : "{\"op\":\"read\",\"element\":";
    appendString(line, elementName(element));
    if (!actionNames) {
        line += ",\"attribute\":";
        appendString(line, name);
    }
    line += ",\"result\":" + std::to_string(read.error);
    if (read.error == platform::kSuccess) {
        line += ",\"value\":";
        appendTypedValue(line, read.value);
    }
    line += '}';
    addRecord(std::move(line));
}

bool tracing() { return state().traceReads && recording(); }

// The application whose element `ref` is.
const App* applicationOf(platform::Ref ref, Error* error) {
    const Scene& scene = state().scene;
    *error = kIllegalArgument;
    if (!ref || ref->tag != Object::Tag::element) return nullptr;
    if (ref->application) {
        auto found = scene.appByPid.find(ref->pid);
        *error = kCannotComplete;
        return found == scene.appByPid.end() ? nullptr : &scene.apps[found->second];
    }
    if (ref->generation != state().generation || ref->element < 0) return nullptr;
    for (const App& app : scene.apps)
        if (app.element == ref->element) return &app;
    return nullptr;
}

}  // namespace

bool nextCallFails() {
    State& s = state();
    return s.fallibleCalls++ == s.failCall;
}

}  // namespace drovane::sim::detail

namespace drovane::platform {

using namespace sim::detail;

Ref axApplication(int32_t pid) {
    const Scene& scene = state().scene;
    auto found = scene.appByPid.find(pid);
    int32_t element = found == scene.appByPid.end() ? -1 : scene.apps[found->second].element;
    return newElement(element, pid, true);
}

void readBatch(std::span<const Ref> elements, std::span<const std::string_view> names,
               std::span<Read> out) {
    if (elements.empty() || names.empty()) return;
    ++state().queries;
    size_t index = 0;
    for (Ref ref : elements) {
        Element* element = nullptr;
        Error elementError = resolve(ref, &element);
        for (std::string_view name : names) {
            out[index] = readOne(element, elementError, name);
            if (tracing()) traceRead(ref, name, out[index]);
            ++index;
        }
    }
}

namespace {

// One round trip to an element: counted, open to injected failure, and
// refused for an element the scene does not have.
Error callOn(Ref element, Element** target) {
    ++state().queries;
    const Error result = gate(nextCallFails());
    return result == kSuccess ? resolve(element, target) : result;
}

}  // namespace

Error axSetAttribute(Ref element, std::string_view name, const WriteValue& value) {
    Element* target = nullptr;
    Error result = callOn(element, &target);
    if (result == kSuccess) {
        const Error* code = find(target->writable, name);
        result = code ? *code : kFailure;
    }
    if (result == kSuccess) {
        Held stored(newWrittenValue(value));
        bool replaced = false;
        for (auto& attribute : target->attributes) {
            if (attribute.first == name) {
                attribute.second = std::move(stored);
                replaced = true;
                break;
            }
        }
        if (!replaced) target->attributes.emplace_back(std::string(name), std::move(stored));
    }
    if (recording()) recordWrite(element, name, value, result);
    if (result == kSuccess) react(Reaction::On::write, element, name, &value);
    return result;
}

Error axPerformAction(Ref element, std::string_view action) {
    Element* target = nullptr;
    Error result = callOn(element, &target);
    if (result == kSuccess) {
        const Error* code = find(target->actions, action);
        result = code ? *code : kActionUnsupported;
    }
    if (recording()) recordAction(element, action, result);
    if (result == kSuccess) react(Reaction::On::action, element, action, nullptr);
    return result;
}

namespace {

Error elementAtPosition(Ref application, float x, float y, Ref* out) {
    *out = nullptr;
    State& s = state();
    ++s.queries;
    Error result = gate(nextCallFails());
    if (result != kSuccess) return result;
    const App* app = applicationOf(application, &result);
    if (!app) return result;
    if (app->hitTestFails) return app->hitTestError;
    double px = x;
    double py = y;
    for (const HitEntry& hit : app->hitTest) {
        const Rect4& r = hit.rect;
        if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) {
            *out = newElement(hit.element, 0, false);
            return kSuccess;
        }
    }
    return kFailure;
}

}  // namespace

Error axElementAtPosition(Ref application, float x, float y, Ref* out) {
    const Error result = elementAtPosition(application, x, y, out);
    if (tracing()) {
        std::string line = "{\"op\":\"hitTest\",\"element\":";
        appendString(line, elementName(application));
        line += ",\"x\":";
        appendNumber(line, x);
        line += ",\"y\":";
        appendNumber(line, y);
        line += ",\"result\":" + std::to_string(result);
        if (result == kSuccess) {
            line += ",\"value\":";
            appendTypedValue(line, *out);
        }
        line += '}';
        addRecord(std::move(line));
    }
    return result;
}

bool axIsProcessTrusted() { return state().scene.trusted; }

bool activateApplication(int32_t pid) {
    const Scene& scene = state().scene;
    auto found = scene.appByPid.find(pid);
    bool running = found != scene.appByPid.end() && scene.apps[found->second].running;
    if (recording())
        addRecord("{\"op\":\"activate\",\"pid\":" + std::to_string(pid) +
                  ",\"found\":" + (running ? "true" : "false") + "}");
    return running;
}

Ref windowList(uint32_t, uint32_t) {
    State& s = state();
    ++s.queries;
    Ref list = nullptr;
    if (!nextCallFails() && s.scene.windowList) {
        const Object* windows = s.scene.windows.get();
        list = windows ? copyValue(windows) : handOut(newObject(Object::Tag::value, Kind::list));
    }
    if (tracing()) {
        std::string line = "{\"op\":\"windowList\",\"value\":";
        appendTypedValue(line, list);
        line += '}';
        addRecord(std::move(line));
    }
    return list;
}

}  // namespace drovane::platform
