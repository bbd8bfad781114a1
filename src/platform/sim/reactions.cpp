// The scene reacting to the tool: the changes of a reaction applied after a
// successful action or write, and typed text going into the focused
// element's value.
#include <cmath>

#include "platform/last_character.h"
#include "platform/sim/desktop.h"
#include "platform/window_entries.h"

namespace drovane::sim::detail {

namespace {

Value* attributeOf(SceneElement& element, std::string_view name) {
    for (auto& attribute : element.attributes)
        if (attribute.first == name) return &attribute.second;
    return nullptr;
}

void setAttribute(SceneElement& element, std::string_view name, Value value) {
    if (Value* slot = attributeOf(element, name)) {
        *slot = std::move(value);
        return;
    }
    element.attributes.emplace_back(std::string(name), std::move(value));
}

platform::List itemsOf(const Value* list) {
    const platform::List* items = list ? platform::listIn(*list) : nullptr;
    return items ? *items : platform::List();
}

Value elementValue(int32_t element) { return Value(sceneElement(element, state().generation)); }

bool sameValue(const Value& a, const Value& b) {
    if (a.data.index() != b.data.index()) return false;
    if (const std::string* text = platform::stringIn(a)) return *text == *platform::stringIn(b);
    if (const auto* number = std::get_if<double>(&a.data)) return *number == std::get<double>(b.data);
    if (const bool* flag = platform::booleanIn(a)) return *flag == *platform::booleanIn(b);
    if (const platform::Boxed* box = platform::boxedIn(a)) {
        const platform::Boxed* other = platform::boxedIn(b);
        return box->shape != platform::Boxed::Shape::other && box->shape == other->shape &&
               box->first == other->first && box->second == other->second;
    }
    if (const ElementRef* element = platform::elementIn(a)) {
        const ElementRef* other = platform::elementIn(b);
        return other && (*element)->index == (*other)->index;
    }
    return false;
}

// The list attribute without the items equal to `value`; false when nothing
// was taken out.
bool removeItems(SceneElement& element, std::string_view name, const Value& value) {
    Value* slot = attributeOf(element, name);
    if (!slot) return false;
    const platform::List items = itemsOf(slot);
    platform::List kept;
    for (const Value& item : items)
        if (!sameValue(item, value)) kept.push_back(item);
    if (kept.size() == items.size()) return false;
    *slot = Value(std::move(kept));
    return true;
}

App* appOf(int32_t pid) {
    Scene& scene = state().scene;
    const auto found = scene.appByPid.find(pid);
    return found == scene.appByPid.end() ? nullptr : &scene.apps[found->second];
}

double windowNumberOf(const Value& entry) {
    const platform::Dictionary* info = platform::dictionaryIn(entry);
    const Value* number = info ? platform::entryOf(*info, platform::kWindowNumber) : nullptr;
    const double* whole = number ? std::get_if<double>(&number->data) : nullptr;
    return whole ? *whole : std::nan("");
}

void apply(const Change& change) {
    Scene& scene = state().scene;
    auto element = [&scene](int32_t index) -> SceneElement& {
        return scene.elements[static_cast<size_t>(index)];
    };
    using Op = Change::Op;
    switch (change.op) {
        case Op::set:
            setAttribute(element(change.element), change.attribute, change.value);
            break;
        case Op::unset: {
            auto& attributes = element(change.element).attributes;
            std::erase_if(attributes, [&](const auto& a) { return a.first == change.attribute; });
            break;
        }
        case Op::append: {
            SceneElement& target = element(change.element);
            platform::List items = itemsOf(attributeOf(target, change.attribute));
            items.push_back(change.value);
            setAttribute(target, change.attribute, Value(std::move(items)));
            break;
        }
        case Op::removeFrom:
            removeItems(element(change.element), change.attribute, change.value);
            break;
        case Op::addChild: {
            SceneElement& parent = element(change.element);
            platform::List items = itemsOf(attributeOf(parent, "AXChildren"));
            items.push_back(elementValue(change.other));
            setAttribute(parent, "AXChildren", Value(std::move(items)));
            setAttribute(element(change.other), "AXParent", elementValue(change.element));
            break;
        }
        case Op::remove: {
            SceneElement& gone = element(change.element);
            gone.fails = true;
            gone.error = AxError::invalidElement;
            const Value probe = elementValue(change.element);
            for (SceneElement& other : scene.elements)
                for (auto& attribute : other.attributes)
                    if (platform::listIn(attribute.second))
                        removeItems(other, attribute.first, probe);
            for (App& app : scene.apps)
                std::erase_if(app.hitTest,
                              [&](const HitEntry& hit) { return hit.element == change.element; });
            break;
        }
        case Op::addHitTest:
            if (App* app = appOf(change.pid))
                app->hitTest.insert(app->hitTest.begin(), HitEntry{change.rect, change.element});
            break;
        case Op::removeHitTest:
            if (App* app = appOf(change.pid))
                std::erase_if(app->hitTest,
                              [&](const HitEntry& hit) { return hit.element == change.element; });
            break;
        case Op::addWindow: {
            platform::List items;
            items.push_back(change.value);
            for (const Value& entry : itemsOf(&scene.windows)) items.push_back(entry);
            scene.windowList = true;
            scene.windows = Value(std::move(items));
            break;
        }
        case Op::removeWindow: {
            platform::List kept;
            for (const Value& entry : itemsOf(&scene.windows))
                if (windowNumberOf(entry) != change.windowNumber) kept.push_back(entry);
            scene.windows = Value(std::move(kept));
            break;
        }
        case Op::focus:
            if (const App* app = appOf(change.pid); app && app->element >= 0)
                setAttribute(element(app->element), "AXFocusedUIElement",
                             elementValue(change.element));
            break;
    }
}

bool writtenMatches(const Value& wanted, const Value* written) {
    if (platform::isNone(wanted)) return true;
    return written && sameValue(wanted, *written);
}

// The application keys go to when they go to the whole system: the one
// whose element says it is frontmost, else the only one.
const App* frontmostApp() {
    const Scene& scene = state().scene;
    for (const App& app : scene.apps) {
        if (app.element < 0) continue;
        for (const auto& [name, value] : scene.elements[static_cast<size_t>(app.element)].attributes) {
            const bool* flag = platform::booleanIn(value);
            if (name == "AXFrontmost" && flag && *flag) return &app;
        }
    }
    return scene.apps.size() == 1 ? &scene.apps.front() : nullptr;
}

SceneElement* focusedEditable(const App* app) {
    Scene& scene = state().scene;
    if (!app || app->element < 0) return nullptr;
    const Value* focus =
        attributeOf(scene.elements[static_cast<size_t>(app->element)], "AXFocusedUIElement");
    const ElementRef* target = focus ? platform::elementIn(*focus) : nullptr;
    if (!target || (*target)->index < 0 || (*target)->generation != state().generation)
        return nullptr;
    SceneElement& element = scene.elements[static_cast<size_t>((*target)->index)];
    return element.editable && !element.fails ? &element : nullptr;
}

}  // namespace

void react(Reaction::On on, const ElementRef& target, std::string_view name, const Value* written) {
    State& s = state();
    if (s.scene.reactions.empty() || !target || target->index < 0) return;
    for (size_t i = 0; i < s.scene.reactions.size(); ++i) {
        Reaction& reaction = s.scene.reactions[i];
        if (reaction.on != on || reaction.element != target->index || reaction.name != name ||
            (reaction.once && reaction.fired) || !writtenMatches(reaction.value, written))
            continue;
        reaction.fired = true;
        if (recording()) addRecord("{\"op\":\"reaction\",\"index\":" + std::to_string(i) + "}");
        for (const Change& change : reaction.changes) apply(change);
    }
}

void keyTyped(const InputEvent& event, int32_t pid) {
    const Scene& scene = state().scene;
    const App* app = nullptr;
    if (pid != 0) {
        const auto found = scene.appByPid.find(pid);
        if (found != scene.appByPid.end()) app = &scene.apps[found->second];
    } else {
        app = frontmostApp();
    }
    SceneElement* field = focusedEditable(app);
    if (!field) return;
    const Value* slot = attributeOf(*field, "AXValue");
    const std::string* current = slot ? platform::stringIn(*slot) : nullptr;
    std::string text = current ? *current : std::string();
    if (!event.key && !event.text.empty()) {
        text += utf8OfUnits({event.text.data(), event.text.size()});
    } else if (event.key == platform::Key::deleteBackward) {
        text.resize(platform::lastCharacterStart(text));
    } else {
        return;
    }
    setAttribute(*field, "AXValue", Value(std::move(text)));
}

}  // namespace drovane::sim::detail
