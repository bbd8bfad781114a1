// Warnings about a scene that loads but probably does not say what its
// author meant: values of a shape the tool cannot use, names the tool does
// not know, hit-test entries that can never answer.
#include <cmath>
#include <vector>

#include "platform/sim/scene_loader.h"
#include "platform/sim/vocabulary.h"

namespace drovane::sim::detail {

namespace {

std::string quoted(std::string_view text) { return Json(std::string(text)).dump(); }

// The typed-value form a JSON value stands for, in words.
std::string formOf(const Json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_array()) return "a list";
    if (value.is_null()) return "no value";
    if (value.is_object() && value.size() == 1) return "a " + value.begin().key();
    return "an object";
}

bool hasShape(const Json& value, Shape shape) {
    auto isForm = [](const Json& v, std::string_view key) {
        return v.is_object() && v.size() == 1 && v.begin().key() == key;
    };
    switch (shape) {
        case Shape::any: return true;
        case Shape::string: return value.is_string();
        case Shape::boolean: return value.is_boolean();
        case Shape::point: return isForm(value, "point");
        case Shape::size: return isForm(value, "size");
        case Shape::element: return isForm(value, "element");
        case Shape::elementList:
            if (!value.is_array()) return false;
            for (const Json& item : value)
                if (!isForm(item, "element")) return false;
            return true;
    }
    return true;
}

struct ShapeWords {
    std::string_view name;
    std::string_view form;
};

ShapeWords shapeWords(Shape shape) {
    switch (shape) {
        case Shape::any: return {"any value", ""};
        case Shape::string: return {"a string", ""};
        case Shape::boolean: return {"true or false", ""};
        case Shape::point: return {"a point", "{\"point\": [x, y]}"};
        case Shape::size: return {"a size", "{\"size\": [width, height]}"};
        case Shape::element: return {"an element", "{\"element\": \"id\"}"};
        case Shape::elementList: return {"a list of elements", "[{\"element\": \"id\"}, ...]"};
    }
    return {};
}

struct Checker {
    std::vector<std::string> warnings;
    std::vector<std::string_view> attributeNames;

    Checker() {
        for (const AttributeShape& known : knownAttributes()) attributeNames.push_back(known.name);
    }

    void warn(const std::string& where, const std::string& what) {
        warnings.push_back(where + ": " + what);
    }

    void unknownName(const std::string& where, std::string_view name, std::string_view kind,
                     std::span<const std::string_view> known) {
        std::string what = quoted(name) + " is not " + std::string(kind) + " the tool knows";
        if (std::string_view meant = likelyMeant(name, known); !meant.empty())
            what += "; did you mean " + quoted(meant) + "?";
        warn(where, what);
    }

    // An attribute name: a likely misspelling of one the tool reads.
    void attributeName(const std::string& where, std::string_view name) {
        for (std::string_view known : attributeNames)
            if (known == name) return;
        if (std::string_view meant = likelyMeant(name, attributeNames); !meant.empty())
            warn(where, quoted(name) + " is not an attribute the tool reads; did you mean " +
                            quoted(meant) + "?");
    }

    void attribute(const std::string& where, std::string_view name, const Json& value) {
        attributeName(where, name);
        if (value.is_null()) return;  // no value is a shape every reader handles
        for (const AttributeShape& known : knownAttributes()) {
            if (known.name != name) continue;
            if (hasShape(value, known.shape)) continue;
            const ShapeWords words = shapeWords(known.shape);
            std::string what = formOf(value) + ", but the tool reads " + std::string(words.name) + " here";
            const bool pair = value.is_array() && value.size() == 2 && value[0].is_number() &&
                              value[1].is_number();
            if (pair && (known.shape == Shape::point || known.shape == Shape::size))
                what += ": write {\"" + std::string(known.shape == Shape::point ? "point" : "size") +
                        "\": " + value.dump() + "}";
            else if (!words.form.empty())
                what += ", written " + std::string(words.form);
            warn(where, what);
        }
        if (name == "AXRole" && value.is_string()) {
            const std::string role = value.get<std::string>();
            bool known = false;
            for (std::string_view r : knownRoles()) known = known || r == role;
            if (!known) unknownName(where, role, "a role", knownRoles());
        }
    }

    void action(const std::string& where, std::string_view name) {
        for (std::string_view known : knownActions())
            if (known == name) return;
        unknownName(where, name, "an action", knownActions());
    }

    void element(const std::string& where, const Json& element) {
        if (element.contains("attributes"))
            for (const auto& item : element["attributes"].items())
                attribute(where + ".attributes." + item.key(), item.key(), item.value());
        for (std::string_view part : {"errors", "writable"})
            if (element.contains(part))
                for (const auto& item : element[std::string(part)].items())
                    attributeName(where + "." + std::string(part) + "." + item.key(), item.key());
        if (element.contains("actions"))
            for (const auto& item : element["actions"].items())
                action(where + ".actions." + item.key(), item.key());
        if (element.contains("actionNames") && element["actionNames"].is_array()) {
            const Json& names = element["actionNames"];
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i].is_string())
                    action(where + ".actionNames[" + std::to_string(i) + "]",
                           names[i].get<std::string>());
        }
    }

    // An entry is never reached when its rect is empty or lies inside the
    // rect of an entry before it: the first entry containing a point answers.
    void hitTest(const std::string& where, const Json& entries) {
        std::vector<Rect> boxes;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Json& rect = entries[i]["rect"];
            const Rect box{rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(),
                            rect[3].get<double>()};
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!(box.width > 0 && box.height > 0)) {
                warn(at, "never reached: its rect is empty");
            } else {
                for (size_t j = 0; j < boxes.size(); ++j) {
                    const Rect& earlier = boxes[j];
                    if (earlier.x <= box.x && earlier.y <= box.y &&
                        box.x + box.width <= earlier.x + earlier.width &&
                        box.y + box.height <= earlier.y + earlier.height) {
                        warn(at, "never reached: hitTest[" + std::to_string(j) + "] (element " +
                                     entries[j]["element"].dump() +
                                     ") comes first and covers its rect; list inner elements "
                                     "before their containers");
                        break;
                    }
                }
            }
            boxes.push_back(box);
        }
    }

    void reactions(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "reactions[" + std::to_string(i) + "]";
            const Json& on = list[i]["on"];
            if (on.contains("action")) action(where + ".on.action", on["action"].get<std::string>());
            if (on.contains("write")) attributeName(where + ".on.write", on["write"].get<std::string>());
            const Json& changes = list[i]["do"];
            for (size_t j = 0; j < changes.size(); ++j) {
                const std::string at = where + ".do[" + std::to_string(j) + "]";
                const std::string& op = changes[j].begin().key();
                const Json& body = changes[j].begin().value();
                if (op == "set")
                    attribute(at + ".set", body["attribute"].get<std::string>(), body["value"]);
                else if (op == "unset" || op == "append" || op == "removeFrom")
                    attributeName(at + "." + op, body["attribute"].get<std::string>());
            }
        }
    }
};

}  // namespace

// Only a scene that loaded is checked, so its shape is known to be right.
std::vector<std::string> sceneWarnings(const Json& scene) {
    Checker checker;
    if (scene.contains("elements"))
        for (const auto& item : scene["elements"].items())
            checker.element("elements." + item.key(), item.value());
    if (scene.contains("apps"))
        for (size_t i = 0; i < scene["apps"].size(); ++i)
            if (scene["apps"][i].contains("hitTest"))
                checker.hitTest("apps[" + std::to_string(i) + "].hitTest", scene["apps"][i]["hitTest"]);
    if (scene.contains("reactions")) checker.reactions(scene["reactions"]);
    return checker.warnings;
}

}  // namespace drovane::sim::detail
