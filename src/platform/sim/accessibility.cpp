// The accessibility interface, running applications and the window server of
// the simulated desktop.
#include "platform/sim/desktop.h"
#include "platform/window_entries.h"

namespace drovane::sim::detail {

namespace {

constexpr AxError kSuccess = AxError::success;

// The scene element behind a handle, or the error that every call on it
// returns.
AxError resolve(const ElementRef& ref, SceneElement** out) {
    State& s = state();
    if (!ref) return AxError::illegalArgument;
    if (ref->generation != s.generation) return AxError::invalidElement;  // from an earlier scene
    if (ref->index < 0) return AxError::cannotComplete;  // no such process, or no element for it
    SceneElement& element = s.scene.elements[static_cast<size_t>(ref->index)];
    if (element.fails) return element.error;
    *out = &element;
    return kSuccess;
}

// The error a call gets before it looks at its element, in the order the
// platform would find them.
AxError gate(bool injected) {
    if (!state().scene.trusted) return AxError::apiDisabled;
    if (injected) return AxError::cannotComplete;
    return kSuccess;
}

template <typename Value>
const Value* find(const std::vector<std::pair<std::string, Value>>& entries,
                  std::string_view name) {
    for (const auto& entry : entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

platform::Read readOne(SceneElement* element, AxError elementError, std::string_view name) {
    State& s = state();
    ++s.reads;
    AxError error = gate(nextCallFails());
    if (error == kSuccess) error = elementError;
    if (error != kSuccess) return {error, {}};
    if (name == platform::kActionNames) {
        if (element->actionNamesFails) return {element->actionNamesError, {}};
        return {kSuccess, handOut(element->actionNames)};
    }
    if (const AxError* code = find(element->errors, name)) return {*code, {}};
    if (const Value* value = find(element->attributes, name)) return {kSuccess, handOut(*value)};
    return {AxError::attributeUnsupported, {}};
}

// What the tool writes: a boolean, a number or a string.
bool writable(const Value& value) {
    return platform::booleanIn(value) || platform::numberIn(value) || platform::stringIn(value);
}

void recordWrite(const ElementRef& element, std::string_view name, const Value& value,
                 AxError result) {
    std::string line = "{\"op\":\"write\",\"element\":";
    appendString(line, elementName(element));
    line += ",\"attribute\":";
    appendString(line, name);
    line += ",\"value\":";
    appendTypedValue(line, value);
    line += ",\"result\":" + std::to_string(codeOf(result)) + "}";
    addRecord(std::move(line));
}

void recordAction(const ElementRef& element, std::string_view action, AxError result) {
    std::string line = "{\"op\":\"action\",\"element\":";
    appendString(line, elementName(element));
    line += ",\"action\":";
    appendString(line, action);
    line += ",\"result\":" + std::to_string(codeOf(result)) + "}";
    addRecord(std::move(line));
}

// With reads traced, each read goes into the record with what it gave, so a
// host can tell from the record why a command found nothing.
void traceRead(const ElementRef& element, std::string_view name, const platform::Read& read) {
    const bool actionNames = name == platform::kActionNames;
    std::string line = actionNames ? "{\"op\":\"actionNames\",\"element\":"
                                   : "{\"op\":\"read\",\"element\":";
    appendString(line, elementName(element));
    if (!actionNames) {
        line += ",\"attribute\":";
        appendString(line, name);
    }
    line += ",\"result\":" + std::to_string(codeOf(read.error));
    if (read.error == kSuccess) {
        line += ",\"value\":";
        appendTypedValue(line, read.value);
    }
    line += '}';
    addRecord(std::move(line));
}

bool tracing() { return state().traceReads && recording(); }

// The application whose element `ref` is.
const App* applicationOf(const ElementRef& ref, AxError* error) {
    const Scene& scene = state().scene;
    *error = AxError::illegalArgument;
    if (!ref) return nullptr;
    if (ref->application) {
        auto found = scene.appByPid.find(ref->pid);
        *error = AxError::cannotComplete;
        return found == scene.appByPid.end() ? nullptr : &scene.apps[found->second];
    }
    if (ref->generation != state().generation || ref->index < 0) return nullptr;
    for (const App& app : scene.apps)
        if (app.element == ref->index) return &app;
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

ElementRef axApplication(int32_t pid) {
    const Scene& scene = state().scene;
    auto found = scene.appByPid.find(pid);
    int32_t element = found == scene.appByPid.end() ? -1 : scene.apps[found->second].element;
    return handOutElement(element, pid, true);
}

void readBatch(std::span<const ElementRef> elements, std::span<const std::string_view> names,
               std::span<Read> out) {
    if (elements.empty() || names.empty()) return;
    ++state().queries;
    size_t index = 0;
    for (const ElementRef& ref : elements) {
        SceneElement* element = nullptr;
        const AxError elementError = resolve(ref, &element);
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
AxError callOn(const ElementRef& element, SceneElement** target) {
    ++state().queries;
    const AxError result = gate(nextCallFails());
    return result == kSuccess ? resolve(element, target) : result;
}

}  // namespace

AxError axSetAttribute(const ElementRef& element, std::string_view name, const Value& value) {
    SceneElement* target = nullptr;
    AxError result = callOn(element, &target);
    if (result == kSuccess && !writable(value)) result = AxError::illegalArgument;
    if (result == kSuccess) {
        const AxError* code = find(target->writable, name);
        result = code ? *code : AxError::failure;
    }
    if (result == kSuccess) {
        bool replaced = false;
        for (auto& attribute : target->attributes) {
            if (attribute.first == name) {
                attribute.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) target->attributes.emplace_back(std::string(name), value);
    }
    if (recording()) recordWrite(element, name, value, result);
    if (result == kSuccess) react(Reaction::On::write, element, name, &value);
    return result;
}

AxError axPerformAction(const ElementRef& element, std::string_view action) {
    SceneElement* target = nullptr;
    AxError result = callOn(element, &target);
    if (result == kSuccess) {
        const AxError* code = find(target->actions, action);
        result = code ? *code : AxError::actionUnsupported;
    }
    if (recording()) recordAction(element, action, result);
    if (result == kSuccess) react(Reaction::On::action, element, action, nullptr);
    return result;
}

namespace {

AxError elementAtPosition(const ElementRef& application, float x, float y, ElementRef* out) {
    State& s = state();
    ++s.queries;
    AxError result = gate(nextCallFails());
    if (result != kSuccess) return result;
    const App* app = applicationOf(application, &result);
    if (!app) return result;
    if (app->hitTestFails) return app->hitTestError;
    double px = x;
    double py = y;
    for (const HitEntry& hit : app->hitTest) {
        const Rect& r = hit.rect;
        if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) {
            *out = handOutElement(hit.element, 0, false);
            return kSuccess;
        }
    }
    return AxError::failure;
}

}  // namespace

AxError axElementAtPosition(const ElementRef& application, float x, float y, ElementRef* hit) {
    ElementRef found;
    const AxError result = elementAtPosition(application, x, y, &found);
    if (tracing()) {
        std::string line = "{\"op\":\"hitTest\",\"element\":";
        appendString(line, elementName(application));
        line += ",\"x\":";
        appendNumber(line, x);
        line += ",\"y\":";
        appendNumber(line, y);
        line += ",\"result\":" + std::to_string(codeOf(result));
        if (result == kSuccess) {
            line += ",\"value\":";
            appendTypedValue(line, Value(found));
        }
        line += '}';
        addRecord(std::move(line));
    }
    if (result == kSuccess) *hit = std::move(found);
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

std::optional<std::vector<WindowInfo>> windowList() {
    State& s = state();
    ++s.queries;
    const bool listed = !nextCallFails() && s.scene.windowList;
    if (tracing()) {
        std::string line = "{\"op\":\"windowList\",\"value\":";
        appendTypedValue(line, listed ? s.scene.windows : Value());
        line += '}';
        addRecord(std::move(line));
    }
    if (!listed) return std::nullopt;
    return windowsOfEntries(s.scene.windows);
}

// Every call of the simulated desktop answers at once: there is nothing to
// batch or keep between the calls of an operation.
void operationBegins(ReadHint) {}
void operationEnds() {}

}  // namespace drovane::platform
