#include "platform/linux/atspi_facts.h"

#include "platform/linux/atspi_cache.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Screen coordinates (ATSPI_COORD_TYPE_SCREEN).
constexpr uint32_t kScreen = 0;

// The interface a fact needs, 0 when every object answers it.
InterfaceSet interfaceFor(Ask ask) {
    switch (ask) {
        case Ask::extents:
            return atspi_interface::kComponent;
        case Ask::actionCount:
        case Ask::actionName:
            return atspi_interface::kAction;
        case Ask::text:
            return atspi_interface::kText;
        case Ask::current:
        case Ask::minimum:
        case Ask::maximum:
            return atspi_interface::kValue;
        default:
            return 0;
    }
}

template <typename T>
const Fact<T>* want(Memo& memo, const ObjectRef& object, Fact<T>& fact, Ask ask, int32_t index = 0) {
    if (fact.state == FactState::known) return &fact;
    if (fact.state == FactState::pending) return nullptr;
    const InterfaceSet needed = interfaceFor(ask);
    if (needed != 0) {
        // Only interface lists from the cache are at hand; none is fetched
        // just to save a call.
        const Fact<InterfaceSet>& interfaces = factsOf(memo, object).interfaces;
        if (interfaces.ok() && (interfaces.value & needed) == 0) {
            fact.state = FactState::known;
            fact.error = kAttributeUnsupported;
            return &fact;
        }
    }
    fact.state = FactState::pending;
    memo.wants.push_back(Want{object, ask, index});
    return nullptr;
}

Fact<std::string>& actionNameSlot(Facts& facts, int32_t index) {
    const auto at = static_cast<size_t>(index);
    if (facts.actionNames.size() <= at) facts.actionNames.resize(at + 1);
    return facts.actionNames[at];
}

template <typename T>
void settle(Fact<T>& fact, std::optional<T> value) {
    fact.state = FactState::known;
    if (value) {
        fact.error = kSuccess;
        fact.value = std::move(*value);
    } else {
        fact.error = kFailure;  // an answer of the wrong shape
    }
}

template <typename T>
void fail(Fact<T>& fact, Error error) {
    fact.state = FactState::known;
    fact.error = error;
}

template <typename T>
void fillFromCache(Fact<T>& fact, T value) {
    if (fact.state == FactState::known) return;
    fact.state = FactState::known;
    fact.error = kSuccess;
    fact.value = std::move(value);
}

sd_bus_message* propertyGet(sd_bus* bus, const ObjectRef& object, const char* interface,
                            const char* property) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, object.bus.c_str(), object.path.c_str(),
                                       kProperties, "Get") < 0)
        return nullptr;
    if (sd_bus_message_append(call, "ss", interface, property) < 0) {
        sd_bus_message_unref(call);
        return nullptr;
    }
    return call;
}

sd_bus_message* methodCall(sd_bus* bus, const ObjectRef& object, const char* interface,
                           const char* member) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, object.bus.c_str(), object.path.c_str(),
                                       interface, member) < 0)
        return nullptr;
    return call;
}

template <typename... Args>
sd_bus_message* withArguments(sd_bus_message* call, const char* types, Args... args) {
    if (!call) return nullptr;
    if (sd_bus_message_append(call, types, args...) < 0) {
        sd_bus_message_unref(call);
        return nullptr;
    }
    return call;
}

}  // namespace

Facts& factsOf(Memo& memo, const ObjectRef& object) { return memo.objects[object]; }

const Fact<uint32_t>* roleOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).role, Ask::role);
}
const Fact<StateSet>* statesOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).states, Ask::states);
}
const Fact<std::string>* nameOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).name, Ask::name);
}
const Fact<std::string>* descriptionOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).description, Ask::description);
}
const Fact<std::string>* accessibleIdOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).accessibleId, Ask::accessibleId);
}
const Fact<ObjectRef>* parentOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).parent, Ask::parent);
}
const Fact<Extents>* extentsOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).extents, Ask::extents);
}
const Fact<std::vector<ObjectRef>>* childrenOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).children, Ask::children);
}
const Fact<int32_t>* actionCountOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).actionCount, Ask::actionCount);
}
const Fact<std::string>* actionNameOf(Memo& memo, const ObjectRef& object, int32_t index) {
    if (index < 0 || index >= kMaxActions) return nullptr;
    Facts& facts = factsOf(memo, object);
    return want(memo, object, actionNameSlot(facts, index), Ask::actionName, index);
}
const Fact<std::string>* textOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).text, Ask::text);
}
const Fact<double>* currentValueOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).current, Ask::current);
}
const Fact<double>* minimumValueOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).minimum, Ask::minimum);
}
const Fact<double>* maximumValueOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).maximum, Ask::maximum);
}
const Fact<int32_t>* indexInParentOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).indexInParent, Ask::indexInParent);
}

sd_bus_message* newCallFor(sd_bus* bus, const Want& want) {
    const ObjectRef& o = want.object;
    switch (want.ask) {
        case Ask::role:
            return methodCall(bus, o, kAccessible, "GetRole");
        case Ask::states:
            return methodCall(bus, o, kAccessible, "GetState");
        case Ask::name:
            return propertyGet(bus, o, kAccessible, "Name");
        case Ask::description:
            return propertyGet(bus, o, kAccessible, "Description");
        case Ask::accessibleId:
            return propertyGet(bus, o, kAccessible, "AccessibleId");
        case Ask::parent:
            return propertyGet(bus, o, kAccessible, "Parent");
        case Ask::interfaces:
            return methodCall(bus, o, kAccessible, "GetInterfaces");
        case Ask::extents:
            return withArguments(methodCall(bus, o, kComponent, "GetExtents"), "u", kScreen);
        case Ask::children:
            return methodCall(bus, o, kAccessible, "GetChildren");
        case Ask::actionCount:
            return propertyGet(bus, o, kAction, "NActions");
        case Ask::actionName:
            return withArguments(methodCall(bus, o, kAction, "GetName"), "i", want.index);
        case Ask::text:
            return withArguments(methodCall(bus, o, kText, "GetText"), "ii", int32_t{0}, int32_t{-1});
        case Ask::current:
            return propertyGet(bus, o, kValue, "CurrentValue");
        case Ask::minimum:
            return propertyGet(bus, o, kValue, "MinimumValue");
        case Ask::maximum:
            return propertyGet(bus, o, kValue, "MaximumValue");
        case Ask::indexInParent:
            return methodCall(bus, o, kAccessible, "GetIndexInParent");
    }
    return nullptr;
}

void storeReply(Memo& memo, const Want& want, sd_bus_message* reply) {
    Facts& facts = factsOf(memo, want.object);
    switch (want.ask) {
        case Ask::role:
            return settle(facts.role, readUint(reply));
        case Ask::states:
            return settle(facts.states, readStates(reply));
        case Ask::name:
            return settle(facts.name, readVariantString(reply));
        case Ask::description:
            return settle(facts.description, readVariantString(reply));
        case Ask::accessibleId:
            return settle(facts.accessibleId, readVariantString(reply));
        case Ask::parent:
            return settle(facts.parent, readVariantObjectRef(reply));
        case Ask::interfaces:
            return settle(facts.interfaces, readInterfaces(reply));
        case Ask::extents:
            return settle(facts.extents, readExtents(reply));
        case Ask::children:
            return settle(facts.children, readObjectRefs(reply));
        case Ask::actionCount:
            return settle(facts.actionCount, readVariantInt(reply));
        case Ask::actionName:
            return settle(actionNameSlot(facts, want.index), readString(reply));
        case Ask::text:
            return settle(facts.text, readString(reply));
        case Ask::current:
            return settle(facts.current, readVariantDouble(reply));
        case Ask::minimum:
            return settle(facts.minimum, readVariantDouble(reply));
        case Ask::maximum:
            return settle(facts.maximum, readVariantDouble(reply));
        case Ask::indexInParent:
            return settle(facts.indexInParent, readInt(reply));
    }
}

void storeFailure(Memo& memo, const Want& want, Error error) {
    Facts& facts = factsOf(memo, want.object);
    switch (want.ask) {
        case Ask::role:
            return fail(facts.role, error);
        case Ask::states:
            return fail(facts.states, error);
        case Ask::name:
            return fail(facts.name, error);
        case Ask::description:
            return fail(facts.description, error);
        case Ask::accessibleId:
            return fail(facts.accessibleId, error);
        case Ask::parent:
            return fail(facts.parent, error);
        case Ask::interfaces:
            return fail(facts.interfaces, error);
        case Ask::extents:
            return fail(facts.extents, error);
        case Ask::children:
            return fail(facts.children, error);
        case Ask::actionCount:
            return fail(facts.actionCount, error);
        case Ask::actionName:
            return fail(actionNameSlot(facts, want.index), error);
        case Ask::text:
            return fail(facts.text, error);
        case Ask::current:
            return fail(facts.current, error);
        case Ask::minimum:
            return fail(facts.minimum, error);
        case Ask::maximum:
            return fail(facts.maximum, error);
        case Ask::indexInParent:
            return fail(facts.indexInParent, error);
    }
}

void storeCacheRows(Memo& memo, std::vector<CacheRow>& rows) {
    ChildLists lists = trustedChildren(rows);
    for (CacheRow& row : rows) {
        Facts& facts = factsOf(memo, row.object);
        fillFromCache(facts.role, row.role);
        fillFromCache(facts.states, row.states);
        fillFromCache(facts.name, std::move(row.name));
        fillFromCache(facts.description, std::move(row.description));
        // Every object lists Accessible; the bits kept are of the others.
        fillFromCache(facts.interfaces, row.interfaces);
    }
    for (auto& [parent, children] : lists) fillFromCache(factsOf(memo, parent).children, std::move(children));
}

}  // namespace drovane::platform::linux_desktop
