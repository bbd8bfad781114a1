// The scene reacting to the tool: the changes of a reaction applied after a
// successful action or write, and typed text going into the focused
// element's value.
#include <cmath>

#include "platform/last_character.h"
#include "platform/sim/desktop.h"

namespace drovane::sim::detail {

namespace {

constexpr Error kInvalidElement = -25202;

Held* attributeOf(Element& element, std::string_view name) {
    for (auto& attribute : element.attributes)
        if (attribute.first == name) return &attribute.second;
    return nullptr;
}

void setAttribute(Element& element, std::string_view name, Object* value) {
    if (Held* slot = attributeOf(element, name)) {
        *slot = Held(value);
        return;
    }
    element.attributes.emplace_back(std::string(name), Held(value));
}

Object* newList(std::vector<Object*> values) {
    auto items = std::make_shared<Items>();
    for (Object* value : values) hold(value);
    items->values = std::move(values);
    Object* list = newObject(Object::Tag::value, Kind::list);
    list->items = std::move(items);
    return list;
}

std::vector<Object*> itemsOf(const Object* list) {
    if (!list || list->kind != Kind::list || !list->items) return {};
    return list->items->values;
}

Object* newElementValue(int32_t element) {
    Object* object = newObject(Object::Tag::element, Kind::element);
    object->element = element;
    object->generation = state().generation;
    return object;
}

bool sameValue(const Object* a, const Object* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != b->kind) return false;
    switch (a->kind) {
        case Kind::string: return a->text == b->text;
        case Kind::number:
        case Kind::boxedPoint:
        case Kind::boxedSize: return a->a == b->a && a->b == b->b;
        case Kind::boolean: return a->flag == b->flag;
        case Kind::element: return a->element == b->element;
        default: return false;
    }
}

// The list attribute without the items equal to `value`; false when nothing
// was taken out.
bool removeItems(Element& element, std::string_view name, const Object* value) {
    Held* slot = attributeOf(element, name);
    if (!slot) return false;
    std::vector<Object*> kept;
    const std::vector<Object*> items = itemsOf(slot->get());
    for (Object* item : items)
        if (!sameValue(item, value)) kept.push_back(item);
    if (kept.size() == items.size()) return false;
    *slot = Held(newList(std::move(kept)));
    return true;
}

App* appOf(int32_t pid) {
    Scene& scene = state().scene;
    const auto found = scene.appByPid.find(pid);
    return found == scene.appByPid.end() ? nullptr : &scene.apps[found->second];
}

double windowNumberOf(const Object* entry) {
    const Object* number = platform::dictionaryItem(entry, "kCGWindowNumber");
    return number && number->kind == Kind::number ? number->a : std::nan("");
}

void apply(const Change& change) {
    Scene& scene = state().scene;
    auto element = [&scene](int32_t index) -> Element& {
        return scene.elements[static_cast<size_t>(index)];
    };
    using Op = Change::Op;
    switch (change.op) {
        case Op::set: {
            Object* value = change.value.get();
            setAttribute(element(change.element), change.attribute, value);
            break;
        }
        case Op::unset: {
            auto& attributes = element(change.element).attributes;
            std::erase_if(attributes, [&](const auto& a) { return a.first == change.attribute; });
            break;
        }
        case Op::append: {
            Element& target = element(change.element);
            Held* slot = attributeOf(target, change.attribute);
            std::vector<Object*> items = itemsOf(slot ? slot->get() : nullptr);
            items.push_back(change.value.get());
            setAttribute(target, change.attribute, newList(std::move(items)));
            break;
        }
        case Op::removeFrom:
            removeItems(element(change.element), change.attribute, change.value.get());
            break;
        case Op::addChild: {
            Element& parent = element(change.element);
            Held* slot = attributeOf(parent, "AXChildren");
            std::vector<Object*> items = itemsOf(slot ? slot->get() : nullptr);
            items.push_back(newElementValue(change.other));
            setAttribute(parent, "AXChildren", newList(std::move(items)));
            setAttribute(element(change.other), "AXParent", newElementValue(change.element));
            break;
        }
        case Op::remove: {
            Element& gone = element(change.element);
            gone.fails = true;
            gone.error = kInvalidElement;
            Held probe(newElementValue(change.element));
            for (Element& other : scene.elements)
                for (auto& attribute : other.attributes)
                    if (attribute.second.get() && attribute.second.get()->kind == Kind::list)
                        removeItems(other, attribute.first, probe.get());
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
            std::vector<Object*> items = itemsOf(scene.windows.get());
            items.insert(items.begin(), change.value.get());
            scene.windowList = true;
            scene.windows = Held(newList(std::move(items)));
            break;
        }
        case Op::removeWindow: {
            std::vector<Object*> kept;
            for (Object* entry : itemsOf(scene.windows.get()))
                if (windowNumberOf(entry) != change.windowNumber) kept.push_back(entry);
            scene.windows = Held(newList(std::move(kept)));
            break;
        }
        case Op::focus:
            if (const App* app = appOf(change.pid); app && app->element >= 0)
                setAttribute(element(app->element), "AXFocusedUIElement",
                             newElementValue(change.element));
            break;
    }
}

bool writtenMatches(const Object* wanted, const platform::WriteValue* written) {
    if (!wanted) return true;
    if (!written) return false;
    using Type = platform::WriteValue::Type;
    switch (written->type) {
        case Type::booleanTrue: return wanted->kind == Kind::boolean && wanted->flag;
        case Type::number: return wanted->kind == Kind::number && wanted->a == written->number;
        case Type::string: return wanted->kind == Kind::string && wanted->text == written->string;
    }
    return false;
}

// The application keys go to when they go to the whole system: the one
// whose element says it is frontmost, else the only one.
const App* frontmostApp() {
    const Scene& scene = state().scene;
    for (const App& app : scene.apps) {
        if (app.element < 0) continue;
        for (const auto& [name, value] : scene.elements[static_cast<size_t>(app.element)].attributes)
            if (name == "AXFrontmost" && value.get() && value.get()->kind == Kind::boolean &&
                value.get()->flag)
                return &app;
    }
    return scene.apps.size() == 1 ? &scene.apps.front() : nullptr;
}

Element* focusedEditable(const App* app) {
    Scene& scene = state().scene;
    if (!app || app->element < 0) return nullptr;
    Held* focus = attributeOf(scene.elements[static_cast<size_t>(app->element)], "AXFocusedUIElement");
    const Object* target = focus ? focus->get() : nullptr;
    if (!target || target->kind != Kind::element || target->element < 0 ||
        target->generation != state().generation)
        return nullptr;
    Element& element = scene.elements[static_cast<size_t>(target->element)];
    return element.editable && !element.fails ? &element : nullptr;
}

}  // namespace

void react(Reaction::On on, const Object* target, std::string_view name,
           const platform::WriteValue* written) {
    State& s = state();
    if (s.scene.reactions.empty() || !target || target->element < 0) return;
    for (size_t i = 0; i < s.scene.reactions.size(); ++i) {
        Reaction& reaction = s.scene.reactions[i];
        if (reaction.on != on || reaction.element != target->element || reaction.name != name ||
            (reaction.once && reaction.fired) || !writtenMatches(reaction.value.get(), written))
            continue;
        reaction.fired = true;
        if (recording()) addRecord("{\"op\":\"reaction\",\"index\":" + std::to_string(i) + "}");
        for (const Change& change : reaction.changes) apply(change);
    }
}

void keyTyped(const EventData& event, int32_t pid) {
    constexpr uint16_t kDeleteKey = 51;
    const Scene& scene = state().scene;
    const App* app = nullptr;
    if (pid != 0) {
        const auto found = scene.appByPid.find(pid);
        if (found != scene.appByPid.end()) app = &scene.apps[found->second];
    } else {
        app = frontmostApp();
    }
    Element* field = focusedEditable(app);
    if (!field) return;
    const Held* slot = attributeOf(*field, "AXValue");
    const Object* value = slot ? slot->get() : nullptr;
    std::string text = value && value->kind == Kind::string ? value->text : std::string();
    if (event.textSet) {
        text += utf8OfUnits(event.units);
    } else if (event.keyCode == kDeleteKey) {
        text.resize(platform::lastCharacterStart(text));
    } else {
        return;
    }
    Object* next = newObject(Object::Tag::value, Kind::string);
    next->text = std::move(text);
    setAttribute(*field, "AXValue", next);
}

}  // namespace drovane::sim::detail
