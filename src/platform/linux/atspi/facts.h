// What is known of accessible objects within one operation, and the live
// calls that fill the gaps. A reader asks for the facts it needs; the ones
// not known yet are queued, then fetched all together in one wave, and the
// reader tries again. Failures are facts too: a read that failed is not
// sent again in the same operation.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/handles.h"
#include "platform/linux/atspi/reply.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

enum class FactState : uint8_t { unknown, pending, known };

template <typename T>
struct Fact {
    FactState state = FactState::unknown;
    AxError error = AxError::success;  // once known: success, or why the read failed
    T value{};
    bool ok() const { return state == FactState::known && error == AxError::success; }
};

struct Facts {
    Fact<uint32_t> role;
    Fact<StateSet> states;
    Fact<std::string> name;
    Fact<std::string> description;
    Fact<std::string> accessibleId;
    Fact<ObjectRef> parent;
    Fact<InterfaceSet> interfaces;
    Fact<Extents> extents;
    Fact<std::vector<ObjectRef>> children;
    Fact<int32_t> actionCount;
    std::vector<Fact<std::string>> actionNames;
    Fact<std::string> text;
    Fact<int32_t> characterCount;
    Fact<std::string> countedText;  // GetText(0, characterCount)
    Fact<double> current;
    Fact<double> minimum;
    Fact<double> maximum;
    Fact<int32_t> indexInParent;
    Fact<std::string> toolkitName;     // of an application's root object
    Fact<std::string> toolkitVersion;  // of an application's root object
};

enum class Ask : uint8_t {
    role,
    states,
    name,
    description,
    accessibleId,
    parent,
    interfaces,
    extents,
    children,
    actionCount,
    actionName,
    text,
    characterCount,
    countedText,
    current,
    minimum,
    maximum,
    indexInParent,
    toolkitName,
    toolkitVersion,
};

struct Want {
    ObjectRef object;
    Ask ask = Ask::role;
    int32_t index = 0;  // the action of actionName; the length of countedText
};

struct Memo {
    std::unordered_map<ObjectRef, Facts, ObjectRefHash> objects;
    std::vector<Want> wants;
    // Children a cache lists whole for a node of two or more, in an order
    // only the node's own list tells: what to read ahead meanwhile.
    std::unordered_map<ObjectRef, std::vector<ObjectRef>, ObjectRefHash> cachedMembers;
};

Facts& factsOf(Memo& memo, const ObjectRef& object);
// The fact of one action name, made when first asked for.
Fact<std::string>& actionNameSlot(Facts& facts, int32_t index);

// Each returns the fact once known (successful or not); otherwise queues it
// (once) and returns null. A fact whose interface the object is known to
// lack is known at once, as unsupported, without a call. Action facts wait
// for the interface list (the cache's, else GetInterfaces): ATK toolkits log
// a critical error inside the application for each action call to an
// object without the interface.
const Fact<uint32_t>* roleOf(Memo& memo, const ObjectRef& object);
const Fact<StateSet>* statesOf(Memo& memo, const ObjectRef& object);
const Fact<std::string>* nameOf(Memo& memo, const ObjectRef& object);
const Fact<std::string>* descriptionOf(Memo& memo, const ObjectRef& object);
const Fact<std::string>* accessibleIdOf(Memo& memo, const ObjectRef& object);
const Fact<ObjectRef>* parentOf(Memo& memo, const ObjectRef& object);
const Fact<Extents>* extentsOf(Memo& memo, const ObjectRef& object);
const Fact<std::vector<ObjectRef>>* childrenOf(Memo& memo, const ObjectRef& object);
const Fact<int32_t>* actionCountOf(Memo& memo, const ObjectRef& object);
const Fact<std::string>* actionNameOf(Memo& memo, const ObjectRef& object, int32_t index);
const Fact<InterfaceSet>* interfacesOf(Memo& memo, const ObjectRef& object);
const Fact<int32_t>* characterCountOf(Memo& memo, const ObjectRef& object);
// The whole text: GetText(0, -1), or GetText(0, CharacterCount) when that
// answered "" (GTK 4 answers "" to -1 whatever the text).
const Fact<std::string>* textOf(Memo& memo, const ObjectRef& object);
const Fact<double>* currentValueOf(Memo& memo, const ObjectRef& object);
const Fact<double>* minimumValueOf(Memo& memo, const ObjectRef& object);
const Fact<double>* maximumValueOf(Memo& memo, const ObjectRef& object);
const Fact<int32_t>* indexInParentOf(Memo& memo, const ObjectRef& object);
// The toolkit of the application on `bus`, as its root object names it.
const Fact<std::string>* toolkitNameOf(Memo& memo, const std::string& bus);
const Fact<std::string>* toolkitVersionOf(Memo& memo, const std::string& bus);

// Action names read per element at most; an application claiming more is
// answered with the first ones.
inline constexpr int32_t kMaxActions = 64;

// The method call that asks for one fact, or null when it cannot be made
// (no bus, or a bus name or path that D-Bus rejects).
MessageHandle newCallFor(const Want& want);

// Stores the outcome of the call made for `want`: the reply on success,
// else the failure.
void storeReply(Memo& memo, const Want& want, sd_bus_message* reply);
void storeFailure(Memo& memo, const Want& want, AxError error);

// Fills unknown facts from an application's cache rows.
void storeCacheRows(Memo& memo, std::vector<CacheRow>& rows);

}  // namespace drovane::platform::linux_desktop
