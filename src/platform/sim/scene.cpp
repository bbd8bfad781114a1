// Loading a scene: the JSON description of a desktop (docs/simulator.md)
// turned into the sim's objects. Ordered JSON keeps the order of actions and
// dictionary keys as written. A scene is checked strictly, so a typing error
// in a test's scene fails loudly instead of testing something else.
#include <cmath>
#include <limits>

#include "platform/sim/scene_loader.h"
#include "platform/sim/sim.h"

namespace drovane::sim::detail {

void fail(const std::string& where, const std::string& what) {
    throw SceneError(where + ": " + what);
}

void onlyKeys(const Json& object, const std::string& where,
              std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) fail(where, "expected an object");
    for (const auto& item : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || item.key() == name;
        if (!known) fail(where, "unknown key \"" + item.key() + "\"");
    }
}

double numberAt(const Json& value, const std::string& where) {
    if (!value.is_number()) fail(where, "expected a number");
    return value.get<double>();
}

int32_t int32At(const Json& value, const std::string& where) {
    double number = value.is_number() ? value.get<double>() : 0.5;
    if (!value.is_number() || std::trunc(number) != number || number < -2147483648.0 ||
        number > 2147483647.0)
        fail(where, "expected a whole number within 32 bits");
    return static_cast<int32_t>(number);
}

bool booleanAt(const Json& value, const std::string& where) {
    if (!value.is_boolean()) fail(where, "expected true or false");
    return value.get<bool>();
}

std::string stringAt(const Json& value, const std::string& where) {
    if (!value.is_string()) fail(where, "expected a string");
    return value.get<std::string>();
}

const Json& required(const Json& object, std::string_view key, const std::string& where) {
    if (!object.is_object()) fail(where, "expected an object");
    const auto found = object.find(key);
    if (found == object.end()) fail(where, "needs \"" + std::string(key) + "\"");
    return *found;
}

int32_t Loader::elementId(const Json& value, const std::string& where) {
    if (!value.is_string()) fail(where, "expected an element id");
    auto found = ids.find(value.get<std::string>());
    if (found == ids.end()) fail(where, "no element \"" + value.get<std::string>() + "\"");
    return found->second;
}

void Loader::pair(const Json& value, const std::string& where, double* first, double* second) {
    if (!value.is_array() || value.size() != 2) fail(where, "expected [a, b]");
    *first = numberAt(value[0], where);
    *second = numberAt(value[1], where);
}

Rect Loader::rect(const Json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 4) fail(where, "expected [x, y, width, height]");
    return {numberAt(value[0], where), numberAt(value[1], where), numberAt(value[2], where),
            numberAt(value[3], where)};
}

Value Loader::value(const Json& json, const std::string& where, bool top) {
    switch (json.type()) {
        case Json::value_t::null:
            return top ? Value() : Value(platform::Unknown{});
        case Json::value_t::string:
            return Value(json.get<std::string>());
        case Json::value_t::boolean:
            return Value(json.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return Value(json.get<double>());
        case Json::value_t::array: {
            platform::List items;
            items.reserve(json.size());
            for (size_t i = 0; i < json.size(); ++i)
                items.push_back(value(json[i], where + "[" + std::to_string(i) + "]", false));
            return Value(std::move(items));
        }
        case Json::value_t::object:
            return boxed(json, where);
        default:
            fail(where, "not a typed value");
    }
}

Value Loader::boxed(const Json& json, const std::string& where) {
    if (json.size() != 1)
        fail(where, "a typed object has one key: element, point, size, boxed, dict or other");
    const std::string& key = json.begin().key();
    const Json& inner = json.begin().value();
    std::string at = where + "." + key;
    if (key == "element") return Value(sceneElement(elementId(inner, at), generation));
    if (key == "point" || key == "size") {
        platform::Boxed box;
        box.shape = key == "point" ? platform::Boxed::Shape::point : platform::Boxed::Shape::size;
        pair(inner, at, &box.first, &box.second);
        return Value(box);
    }
    if (key == "boxed") return Value(platform::Boxed{});
    if (key == "other") return Value(platform::Unknown{});
    if (key == "dict") return dictionary(inner, at);
    fail(where, "unknown typed object \"" + key + "\"");
}

Value Loader::dictionary(const Json& json, const std::string& where) {
    if (!json.is_object()) fail(where, "expected an object");
    platform::Dictionary entries;
    entries.reserve(json.size());
    for (const auto& item : json.items())
        entries.emplace_back(item.key(), value(item.value(), where + "." + item.key(), false));
    return Value(std::move(entries));
}

Value Loader::windowEntry(const Json& json, const std::string& where) {
    bool plain = json.is_object() && json.size() != 1;
    if (json.is_object() && json.size() == 1) {
        const std::string& key = json.begin().key();
        plain = key != "element" && key != "point" && key != "size" && key != "boxed" &&
                key != "dict" && key != "other";
    }
    return plain ? dictionary(json, where) : value(json, where, false);
}

size_t Loader::appIndex(const Json& pid, const std::string& where) {
    const int32_t number = int32At(pid, where);
    const auto found = scene.appByPid.find(number);
    if (found == scene.appByPid.end()) fail(where, "no application with pid " + std::to_string(number));
    return found->second;
}

namespace {

std::vector<std::pair<std::string, AxError>> codes(const Json& json, const std::string& where) {
    if (!json.is_object()) fail(where, "expected an object of error codes");
    std::vector<std::pair<std::string, AxError>> out;
    for (const auto& item : json.items())
        out.emplace_back(item.key(), errorOf(int32At(item.value(), where + "." + item.key())));
    return out;
}

void loadElement(Loader& loader, const std::string& id, const Json& json, SceneElement& out) {
    std::string where = "elements." + id;
    onlyKeys(json, where,
             {"attributes", "errors", "actions", "actionNames", "actionNamesError", "writable",
              "error", "editable"});
    out.id = id;
    if (json.contains("attributes")) {
        const Json& attributes = json["attributes"];
        if (!attributes.is_object()) fail(where + ".attributes", "expected an object");
        for (const auto& item : attributes.items())
            out.attributes.emplace_back(
                item.key(), loader.value(item.value(), where + ".attributes." + item.key(), true));
    }
    if (json.contains("errors")) {
        for (auto& [name, code] : codes(json["errors"], where + ".errors"))
            if (code != AxError::success) out.errors.emplace_back(name, code);
    }
    if (json.contains("actions")) out.actions = codes(json["actions"], where + ".actions");
    if (json.contains("writable")) out.writable = codes(json["writable"], where + ".writable");
    if (json.contains("actionNames")) {
        out.actionNames = loader.value(json["actionNames"], where + ".actionNames", true);
    } else {
        platform::List names;
        for (const auto& action : out.actions) names.emplace_back(action.first);
        out.actionNames = Value(std::move(names));
    }
    if (json.contains("actionNamesError")) {
        out.actionNamesError = errorOf(int32At(json["actionNamesError"], where + ".actionNamesError"));
        out.actionNamesFails = out.actionNamesError != AxError::success;
    }
    if (json.contains("error")) {
        out.error = errorOf(int32At(json["error"], where + ".error"));
        out.fails = out.error != AxError::success;
    }
    if (json.contains("editable")) out.editable = booleanAt(json["editable"], where + ".editable");
}

void loadApp(Loader& loader, const Json& json, const std::string& where) {
    Scene& scene = loader.scene;
    onlyKeys(json, where, {"pid", "element", "running", "hitTest", "hitTestError"});
    App out;
    out.pid = int32At(required(json, "pid", where), where + ".pid");
    if (json.contains("element"))
        out.element = loader.elementId(json["element"], where + ".element");
    if (json.contains("running")) out.running = booleanAt(json["running"], where + ".running");
    if (json.contains("hitTest")) {
        const Json& entries = json["hitTest"];
        if (!entries.is_array()) fail(where + ".hitTest", "expected a list");
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string at = where + ".hitTest[" + std::to_string(i) + "]";
            const Json& entry = entries[i];
            onlyKeys(entry, at, {"rect", "element"});
            HitEntry hit;
            hit.rect = loader.rect(required(entry, "rect", at), at + ".rect");
            hit.element = loader.elementId(required(entry, "element", at), at + ".element");
            out.hitTest.push_back(hit);
        }
    }
    if (json.contains("hitTestError")) {
        out.hitTestError = errorOf(int32At(json["hitTestError"], where + ".hitTestError"));
        out.hitTestFails = out.hitTestError != AxError::success;
    }
    if (scene.appByPid.contains(out.pid))
        fail(where + ".pid", "pid " + std::to_string(out.pid) + " appears twice");
    scene.appByPid.emplace(out.pid, scene.apps.size());
    scene.apps.push_back(std::move(out));
}

void loadScene(Loader& loader, const Json& json) {
    Scene& scene = loader.scene;
    onlyKeys(json, "scene",
             {"trusted", "pointer", "eventSource", "apps", "elements", "windows", "reactions"});
    scene.trusted = true;
    if (json.contains("trusted")) scene.trusted = booleanAt(json["trusted"], "trusted");
    if (json.contains("pointer")) {
        const Json& pointer = json["pointer"];
        if (pointer.is_null()) {
            scene.pointerKnown = false;
        } else {
            onlyKeys(pointer, "pointer", {"x", "y"});
            scene.pointer = {numberAt(required(pointer, "x", "pointer"), "pointer.x"),
                             numberAt(required(pointer, "y", "pointer"), "pointer.y")};
        }
    }
    if (json.contains("eventSource"))
        scene.eventSource = booleanAt(json["eventSource"], "eventSource");
    if (json.contains("elements")) {
        const Json& elements = json["elements"];
        if (!elements.is_object()) fail("elements", "expected an object of elements by id");
        for (const auto& item : elements.items())
            loader.ids.emplace(item.key(), static_cast<int32_t>(loader.ids.size()));
        scene.elements.resize(loader.ids.size());
        size_t index = 0;
        for (const auto& item : elements.items())
            loadElement(loader, item.key(), item.value(), scene.elements[index++]);
    }
    if (json.contains("apps")) {
        const Json& apps = json["apps"];
        if (!apps.is_array()) fail("apps", "expected a list");
        for (size_t i = 0; i < apps.size(); ++i)
            loadApp(loader, apps[i], "apps[" + std::to_string(i) + "]");
    }
    if (json.contains("windows")) {
        const Json& windows = json["windows"];
        if (windows.is_null()) {
            scene.windowList = false;
        } else {
            if (!windows.is_array()) fail("windows", "expected a list or null");
            platform::List entries;
            entries.reserve(windows.size());
            for (size_t i = 0; i < windows.size(); ++i)
                entries.push_back(loader.windowEntry(windows[i], "windows[" + std::to_string(i) + "]"));
            scene.windows = Value(std::move(entries));
        }
    }
    if (json.contains("reactions")) loader.reactions(json["reactions"]);
}

void clearRun(State& s) {
    s.record.clear();
    s.queries = 0;
    s.reads = 0;
    s.failCall = -1;
    s.fallibleCalls = 0;
    s.failEventCreation = -1;
    s.eventCreations = 0;
}

}  // namespace

}  // namespace drovane::sim::detail

namespace drovane::sim {

using namespace detail;

bool load(std::string_view sceneJson, std::string* why, std::vector<std::string>* warnings) {
    State& s = state();
    clearRun(s);
    s.keepRecord = true;
    ++s.generation;
    Scene scene;
    try {
        if (!sceneJson.empty()) {
            Json json = Json::parse(sceneJson);
            Loader loader{scene, s.generation, {}};
            loadScene(loader, json);
            if (warnings) *warnings = sceneWarnings(json);
        }
    } catch (const Json::parse_error& error) {
        // The library's text starts with its own tag ("[json.exception...] ").
        std::string_view text = error.what();
        if (const size_t end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
        if (why) *why = "not valid JSON: " + std::string(text);
        s.scene = Scene{};
        return false;
    } catch (const std::exception& error) {
        if (why) *why = error.what();
        s.scene = Scene{};
        return false;
    }
    s.scene = std::move(scene);
    if (why) why->clear();
    return true;
}

void reset() {
    State& s = state();
    clearRun(s);
    ++s.generation;
    s.scene = Scene{};
}

}  // namespace drovane::sim
