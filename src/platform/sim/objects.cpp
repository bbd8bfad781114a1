// Objects of the simulated desktop and their reference accounting, plus the
// value readers of the seam.
#include <cmath>
#include <limits>

#include "platform/sim/desktop.h"
#include "platform/whole_number.h"

namespace drovane::sim::detail {

State& state() {
    // Never destroyed: objects still alive at exit may reach it while the
    // statics of the process go away.
    static State* const instance = new State;
    return *instance;
}

Object* newObject(Object::Tag tag, Kind kind) {
    auto* object = new Object;
    object->tag = tag;
    object->kind = kind;
    state().alive.insert(object);
    return object;
}

Object* handOut(Object* object) {
    ++object->refs;
    ++state().liveReferences;
    return object;
}

namespace {

void freeIfUnused(Object* object) {
    if (object->refs > 0 || object->holds > 0) return;
    state().alive.erase(object);
    delete object;  // drops its items, which may free them in turn
}

}  // namespace

void hold(Object* object) {
    if (object) ++object->holds;
}

void unhold(Object* object) {
    if (!object) return;
    --object->holds;
    freeIfUnused(object);
}

Object* copyValue(const Object* value) {
    Object* copy = newObject(value->tag, value->kind);
    copy->a = value->a;
    copy->b = value->b;
    copy->flag = value->flag;
    copy->element = value->element;
    copy->generation = value->generation;
    copy->pid = value->pid;
    copy->application = value->application;
    copy->text = value->text;
    copy->items = value->items;
    return handOut(copy);
}

Object* newElement(int32_t element, int32_t pid, bool application) {
    Object* object = newObject(Object::Tag::element, Kind::element);
    object->element = element;
    object->generation = state().generation;
    object->pid = pid;
    object->application = application;
    return handOut(object);
}

}  // namespace drovane::sim::detail

namespace drovane::platform {

using namespace sim::detail;

Items::~Items() {
    for (Object* value : values) unhold(value);
}

Ref retain(Ref ref) {
    if (!ref) return ref;
    State& s = state();
    if (!s.alive.contains(ref)) return ref;  // already gone: nothing to count
    handOut(const_cast<Object*>(ref));
    return ref;
}

void release(Ref ref) {
    if (!ref) return;
    State& s = state();
    auto found = s.alive.find(ref);
    // Gone, or never handed out (a borrowed item): releasing it is a bug of
    // the caller, counted instead of crashing so tests can report it.
    if (found == s.alive.end() || ref->refs <= 0) {
        ++s.badReleases;
        return;
    }
    auto* object = const_cast<Object*>(ref);
    --object->refs;
    --s.liveReferences;
    freeIfUnused(object);
}

Kind kindOf(Ref value) { return value ? value->kind : Kind::none; }

std::string stringOf(Ref value) {
    if (!value || value->kind != Kind::string) return {};
    return value->text;
}

double numberOf(Ref value) {
    if (!value || value->kind != Kind::number) return std::numeric_limits<double>::quiet_NaN();
    return value->a;
}

bool integerOf(Ref value, int64_t* out) {
    if (!value || value->kind != Kind::number) return false;
    return wholeInt64(value->a, out);
}

bool booleanOf(Ref value) { return value && value->kind == Kind::boolean && value->flag; }

size_t listCount(Ref list) {
    if (!list || list->kind != Kind::list || !list->items) return 0;
    return list->items->values.size();
}

Ref listItem(Ref list, size_t index) {
    if (index >= listCount(list)) return nullptr;
    return list->items->values[index];
}

Ref dictionaryItem(Ref dictionary, std::string_view key) {
    if (!dictionary || dictionary->kind != Kind::dictionary || !dictionary->items) return nullptr;
    const Items& items = *dictionary->items;
    for (size_t i = 0; i < items.keys.size(); ++i)
        if (items.keys[i] == key) return items.values[i];
    return nullptr;
}

bool boxedPointOf(Ref value, Point* out) {
    if (!value || value->kind != Kind::boxedPoint) return false;
    *out = Point{value->a, value->b};
    return true;
}

bool boxedSizeOf(Ref value, Size* out) {
    if (!value || value->kind != Kind::boxedSize) return false;
    *out = Size{value->a, value->b};
    return true;
}

bool rectFromDictionary(Ref dictionary, Rect* out) {
    double parts[4];
    static constexpr std::string_view kKeys[] = {"X", "Y", "Width", "Height"};
    for (size_t i = 0; i < 4; ++i) {
        Ref item = dictionaryItem(dictionary, kKeys[i]);
        if (!item || item->kind != Kind::number) return false;
        parts[i] = item->a;
    }
    *out = Rect{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace drovane::platform

namespace drovane::platform {

// An element is named by its place in the scene; an application without an
// element of its own in the scene by its process.
bool sameElement(Ref a, Ref b) {
    if (!a || !b || a->kind != Kind::element || b->kind != Kind::element) return false;
    if (a->generation != b->generation || a->element != b->element) return false;
    return a->element >= 0 || a->pid == b->pid;
}

size_t elementHash(Ref element) {
    if (!element || element->kind != Kind::element) return 0;
    const auto key = element->element >= 0 ? static_cast<uint64_t>(element->element)
                                           : (uint64_t{1} << 32) | static_cast<uint32_t>(element->pid);
    return std::hash<uint64_t>{}(key ^ (element->generation << 40));
}

}  // namespace drovane::platform
