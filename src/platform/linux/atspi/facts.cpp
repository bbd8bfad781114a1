// The facts of the memo: asked for, queued once, and filled from the cache.
#include "platform/linux/atspi/facts.h"

#include "platform/linux/atspi/cache.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

// The interface a fact needs, 0 when every object answers it.
InterfaceSet interfaceFor(Ask ask) {
    switch (ask) {
        case Ask::extents:
            return atspi_interface::kComponent;
        case Ask::actionCount:
        case Ask::actionName:
            return atspi_interface::kAction;
        case Ask::text:
        case Ask::characterCount:
        case Ask::countedText:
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
    if (needed == atspi_interface::kAction) {
        const Fact<InterfaceSet>* interfaces = interfacesOf(memo, object);
        if (!interfaces) return nullptr;
    }
    if (needed != 0) {
        // Other interfaces are checked only against a list at hand; none is
        // fetched just to save a call.
        const Fact<InterfaceSet>& interfaces = factsOf(memo, object).interfaces;
        if (interfaces.ok() && (interfaces.value & needed) == 0) {
            fact.state = FactState::known;
            fact.error = AxError::attributeUnsupported;
            return &fact;
        }
    }
    fact.state = FactState::pending;
    memo.wants.push_back(Want{object, ask, index});
    return nullptr;
}

template <typename T>
void fillFromCache(Fact<T>& fact, T value) {
    if (fact.state == FactState::known) return;
    fact.state = FactState::known;
    fact.error = AxError::success;
    fact.value = std::move(value);
}

}  // namespace

Facts& factsOf(Memo& memo, const ObjectRef& object) { return memo.objects[object]; }

Fact<std::string>& actionNameSlot(Facts& facts, int32_t index) {
    const auto at = static_cast<size_t>(index);
    if (facts.actionNames.size() <= at) facts.actionNames.resize(at + 1);
    return facts.actionNames[at];
}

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
const Fact<InterfaceSet>* interfacesOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).interfaces, Ask::interfaces);
}
const Fact<int32_t>* characterCountOf(Memo& memo, const ObjectRef& object) {
    return want(memo, object, factsOf(memo, object).characterCount, Ask::characterCount);
}
const Fact<std::string>* textOf(Memo& memo, const ObjectRef& object) {
    Facts& facts = factsOf(memo, object);
    const Fact<std::string>* whole = want(memo, object, facts.text, Ask::text);
    if (!whole || !whole->ok() || !whole->value.empty()) return whole;
    const Fact<int32_t>* count = characterCountOf(memo, object);
    if (!count) return nullptr;
    if (!count->ok() || count->value <= 0) return whole;
    return want(memo, object, facts.countedText, Ask::countedText, count->value);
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
const Fact<std::string>* toolkitNameOf(Memo& memo, const std::string& bus) {
    const ObjectRef root{bus, atspi_name::kRootPath};
    return want(memo, root, factsOf(memo, root).toolkitName, Ask::toolkitName);
}
const Fact<std::string>* toolkitVersionOf(Memo& memo, const std::string& bus) {
    const ObjectRef root{bus, atspi_name::kRootPath};
    return want(memo, root, factsOf(memo, root).toolkitVersion, Ask::toolkitVersion);
}

void storeCacheRows(Memo& memo, std::vector<CacheRow>& rows) {
    ChildLists lists = wholeChildren(rows);
    for (CacheRow& row : rows) {
        Facts& facts = factsOf(memo, row.object);
        fillFromCache(facts.role, row.role);
        fillFromCache(facts.states, row.states);
        fillFromCache(facts.name, std::move(row.name));
        fillFromCache(facts.description, std::move(row.description));
        // Every object lists Accessible; the bits kept are of the others.
        fillFromCache(facts.interfaces, row.interfaces);
    }
    for (auto& [parent, children] : lists) {
        if (children.size() <= 1) {
            fillFromCache(factsOf(memo, parent).children, std::move(children));
        } else {
            memo.cachedMembers[parent] = std::move(children);
        }
    }
}

}  // namespace drovane::platform::linux_desktop
