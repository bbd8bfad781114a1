// The live call behind each fact, and what its reply or failure makes of
// the fact.
#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/facts.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

// Calls `use` with the fact a want is for and the reader of its reply.
template <typename Use>
void withFact(Memo& memo, const Want& want, Use use) {
    Facts& facts = factsOf(memo, want.object);
    switch (want.ask) {
        case Ask::role: return use(facts.role, readUint);
        case Ask::states: return use(facts.states, readStates);
        case Ask::name: return use(facts.name, readVariantString);
        case Ask::description: return use(facts.description, readVariantString);
        case Ask::accessibleId: return use(facts.accessibleId, readVariantString);
        case Ask::parent: return use(facts.parent, readVariantObjectRef);
        case Ask::interfaces: return use(facts.interfaces, readInterfaces);
        case Ask::extents: return use(facts.extents, readExtents);
        case Ask::children: return use(facts.children, readObjectRefs);
        case Ask::actionCount: return use(facts.actionCount, readVariantInt);
        case Ask::actionName: return use(actionNameSlot(facts, want.index), readString);
        case Ask::text: return use(facts.text, readString);
        case Ask::characterCount: return use(facts.characterCount, readVariantInt);
        case Ask::countedText: return use(facts.countedText, readString);
        case Ask::current: return use(facts.current, readVariantDouble);
        case Ask::minimum: return use(facts.minimum, readVariantDouble);
        case Ask::maximum: return use(facts.maximum, readVariantDouble);
        case Ask::indexInParent: return use(facts.indexInParent, readInt);
        case Ask::toolkitName: return use(facts.toolkitName, readVariantString);
        case Ask::toolkitVersion: return use(facts.toolkitVersion, readVariantString);
    }
}

}  // namespace

MessageHandle newCallFor(const Want& want) {
    namespace name = atspi_name;
    const ObjectRef& o = want.object;
    switch (want.ask) {
        case Ask::role: return newMethodCall(o, name::kAccessible, "GetRole");
        case Ask::states: return newMethodCall(o, name::kAccessible, "GetState");
        case Ask::name: return propertyGet(o, name::kAccessible, "Name");
        case Ask::description: return propertyGet(o, name::kAccessible, "Description");
        case Ask::accessibleId: return propertyGet(o, name::kAccessible, "AccessibleId");
        case Ask::parent: return propertyGet(o, name::kAccessible, "Parent");
        case Ask::interfaces: return newMethodCall(o, name::kAccessible, "GetInterfaces");
        case Ask::extents:
            return withArguments(newMethodCall(o, name::kComponent, "GetExtents"), "u",
                                 name::kScreenCoordinates);
        case Ask::children: return newMethodCall(o, name::kAccessible, "GetChildren");
        case Ask::actionCount: return propertyGet(o, name::kAction, "NActions");
        case Ask::actionName:
            return withArguments(newMethodCall(o, name::kAction, "GetName"), "i", want.index);
        case Ask::text:
            return withArguments(newMethodCall(o, name::kText, "GetText"), "ii", int32_t{0}, int32_t{-1});
        case Ask::characterCount: return propertyGet(o, name::kText, "CharacterCount");
        case Ask::countedText:
            return withArguments(newMethodCall(o, name::kText, "GetText"), "ii", int32_t{0}, want.index);
        case Ask::current: return propertyGet(o, name::kValue, "CurrentValue");
        case Ask::minimum: return propertyGet(o, name::kValue, "MinimumValue");
        case Ask::maximum: return propertyGet(o, name::kValue, "MaximumValue");
        case Ask::indexInParent: return newMethodCall(o, name::kAccessible, "GetIndexInParent");
        case Ask::toolkitName: return propertyGet(o, name::kApplication, "ToolkitName");
        case Ask::toolkitVersion: return propertyGet(o, name::kApplication, "Version");
    }
    return {};
}

void storeReply(Memo& memo, const Want& want, sd_bus_message* reply) {
    withFact(memo, want, [&](auto& fact, auto read) {
        fact.state = FactState::known;
        if (auto value = read(reply)) {
            fact.error = AxError::success;
            fact.value = std::move(*value);
        } else {
            fact.error = AxError::failure;  // an answer of the wrong shape
        }
    });
}

void storeFailure(Memo& memo, const Want& want, AxError error) {
    withFact(memo, want, [&](auto& fact, auto) {
        fact.state = FactState::known;
        fact.error = error;
    });
}

}  // namespace drovane::platform::linux_desktop
