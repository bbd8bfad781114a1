// Reading a scene's reactions: what changes when the tool acts on an
// element. Everything a change names is checked when the scene loads, so a
// reaction cannot fail half-way through a session.
#include "platform/sim/scene_loader.h"

namespace drovane::sim::detail {

namespace {

struct ChangeForm {
    std::string_view name;
    Change::Op op;
};

constexpr ChangeForm kChangeForms[] = {
    {"set", Change::Op::set},
    {"unset", Change::Op::unset},
    {"append", Change::Op::append},
    {"removeFrom", Change::Op::removeFrom},
    {"addChild", Change::Op::addChild},
    {"remove", Change::Op::remove},
    {"addHitTest", Change::Op::addHitTest},
    {"removeHitTest", Change::Op::removeHitTest},
    {"addWindow", Change::Op::addWindow},
    {"removeWindow", Change::Op::removeWindow},
    {"focus", Change::Op::focus},
};

Change change(Loader& loader, const Json& json, const std::string& where) {
    if (!json.is_object() || json.size() != 1) {
        std::string forms;
        for (const ChangeForm& form : kChangeForms) forms += (forms.empty() ? "" : ", ") + std::string(form.name);
        fail(where, "a change is an object with one key: " + forms);
    }
    const std::string& key = json.begin().key();
    const Json& body = json.begin().value();
    const std::string at = where + "." + key;
    Change out;
    const ChangeForm* form = nullptr;
    for (const ChangeForm& candidate : kChangeForms)
        if (candidate.name == key) form = &candidate;
    if (!form) fail(where, "unknown change \"" + key + "\"");
    out.op = form->op;
    using Op = Change::Op;
    switch (out.op) {
        case Op::set:
        case Op::append:
        case Op::removeFrom:
            onlyKeys(body, at, {"element", "attribute", "value"});
            // Only a set can leave an attribute with no value; a list holds
            // something.
            out.value = loader.value(required(body, "value", at), at + ".value",
                                     /*top=*/out.op == Op::set);
            [[fallthrough]];
        case Op::unset:
            if (out.op == Op::unset) onlyKeys(body, at, {"element", "attribute"});
            out.element = loader.elementId(required(body, "element", at), at + ".element");
            out.attribute = stringAt(required(body, "attribute", at), at + ".attribute");
            break;
        case Op::addChild:
            onlyKeys(body, at, {"parent", "child"});
            out.element = loader.elementId(required(body, "parent", at), at + ".parent");
            out.other = loader.elementId(required(body, "child", at), at + ".child");
            break;
        case Op::remove:
            out.element = loader.elementId(body, at);
            break;
        case Op::addHitTest:
            onlyKeys(body, at, {"pid", "rect", "element"});
            out.rect = loader.rect(required(body, "rect", at), at + ".rect");
            [[fallthrough]];
        case Op::removeHitTest:
            if (out.op == Op::removeHitTest) onlyKeys(body, at, {"pid", "element"});
            out.pid = loader.scene.apps[loader.appIndex(required(body, "pid", at), at + ".pid")].pid;
            out.element = loader.elementId(required(body, "element", at), at + ".element");
            break;
        case Op::addWindow:
            out.value = loader.windowEntry(body, at);
            break;
        case Op::removeWindow:
            out.windowNumber = numberAt(body, at);
            break;
        case Op::focus: {
            onlyKeys(body, at, {"pid", "element"});
            const App& app = loader.scene.apps[loader.appIndex(required(body, "pid", at), at + ".pid")];
            if (app.element < 0)
                fail(at + ".pid", "application " + std::to_string(app.pid) +
                                      " has no element to keep the focus");
            out.pid = app.pid;
            out.element = loader.elementId(required(body, "element", at), at + ".element");
            break;
        }
    }
    return out;
}

}  // namespace

void Loader::reactions(const Json& json) {
    if (!json.is_array()) fail("reactions", "expected a list");
    for (size_t i = 0; i < json.size(); ++i) {
        const std::string where = "reactions[" + std::to_string(i) + "]";
        const Json& entry = json[i];
        onlyKeys(entry, where, {"on", "do", "once"});
        Reaction reaction;
        const std::string on = where + ".on";
        const Json& trigger = required(entry, "on", where);
        if (trigger.is_object() && trigger.contains("action")) {
            onlyKeys(trigger, on, {"action", "element"});
            reaction.on = Reaction::On::action;
            reaction.name = stringAt(trigger["action"], on + ".action");
        } else if (trigger.is_object() && trigger.contains("write")) {
            onlyKeys(trigger, on, {"write", "element", "value"});
            reaction.on = Reaction::On::write;
            reaction.name = stringAt(trigger["write"], on + ".write");
            if (trigger.contains("value")) {
                const Json& value = trigger["value"];
                if (!value.is_string() && !value.is_number() && value != Json(true))
                    fail(on + ".value", "expected a string, a number or true (what the tool writes)");
                reaction.value = this->value(value, on + ".value", false);
            }
        } else {
            fail(on, "expected {\"action\": name, \"element\": id} or "
                     "{\"write\": attribute, \"element\": id}");
        }
        reaction.element = elementId(required(trigger, "element", on), on + ".element");
        if (entry.contains("once")) reaction.once = booleanAt(entry["once"], where + ".once");
        const Json& changes = required(entry, "do", where);
        if (!changes.is_array()) fail(where + ".do", "expected a list of changes");
        for (size_t j = 0; j < changes.size(); ++j)
            reaction.changes.push_back(
                change(*this, changes[j], where + ".do[" + std::to_string(j) + "]"));
        scene.reactions.push_back(std::move(reaction));
    }
}

}  // namespace drovane::sim::detail
