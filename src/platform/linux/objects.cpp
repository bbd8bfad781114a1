#include "platform/whole_number.h"
#include "platform/linux/objects.h"

#include <cmath>
#include <functional>
#include <limits>

namespace drovane::platform::linux_desktop {

namespace {

int64_t live = 0;
int64_t liveElementCount = 0;

Object* make(Kind kind) {
    auto* object = new Object;
    object->kind = kind;
    ++live;
    return object;
}

}  // namespace

Ref newString(std::string text) {
    Object* object = make(Kind::string);
    object->text = std::move(text);
    return object;
}

Ref newNumber(double value) {
    Object* object = make(Kind::number);
    object->a = value;
    return object;
}

Ref newBoolean(bool value) {
    Object* object = make(Kind::boolean);
    object->flag = value;
    return object;
}

Ref newPoint(double x, double y) {
    Object* object = make(Kind::boxedPoint);
    object->a = x;
    object->b = y;
    return object;
}

Ref newSize(double width, double height) {
    Object* object = make(Kind::boxedSize);
    object->a = width;
    object->b = height;
    return object;
}

Ref newList(std::vector<Ref> items) {
    Object* object = make(Kind::list);
    object->items = std::move(items);
    return object;
}

Ref newDictionary(std::vector<std::pair<std::string, Ref>> entries) {
    Object* object = make(Kind::dictionary);
    object->items.reserve(entries.size());
    object->keys.reserve(entries.size());
    for (auto& [key, value] : entries) {
        object->keys.push_back(std::move(key));
        object->items.push_back(value);
    }
    return object;
}

Ref newElement(std::string bus, std::string path) {
    Object* object = make(Kind::element);
    ++liveElementCount;
    object->bus = std::move(bus);
    object->path = std::move(path);
    object->busLookedUp = true;
    return object;
}

Ref newApplication(int32_t pid) {
    Object* object = make(Kind::element);
    ++liveElementCount;
    object->path = kRootPath;
    object->pid = pid;
    object->application = true;
    return object;
}

Ref newEvent(EventData data) {
    Object* object = make(Kind::other);
    object->event = std::make_unique<EventData>(std::move(data));
    return object;
}

EventData* eventOf(Ref event) { return event ? event->event.get() : nullptr; }

int64_t liveObjects() { return live; }

int64_t liveElements() { return liveElementCount; }


}  // namespace drovane::platform::linux_desktop

namespace drovane::platform {

using namespace linux_desktop;

Ref retain(Ref ref) {
    if (ref) ++ref->refs;
    return ref;
}

void release(Ref ref) {
    if (!ref || --ref->refs > 0) return;
    for (Ref item : ref->items) release(item);
    const bool element = ref->kind == Kind::element;
    --live;
    delete ref;
    if (element && --liveElementCount == 0) lastElementReleased();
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
    if (!list || list->kind != Kind::list) return 0;
    return list->items.size();
}

Ref listItem(Ref list, size_t index) {
    if (index >= listCount(list)) return nullptr;
    return list->items[index];
}

Ref dictionaryItem(Ref dictionary, std::string_view key) {
    if (!dictionary || dictionary->kind != Kind::dictionary) return nullptr;
    for (size_t i = 0; i < dictionary->keys.size(); ++i)
        if (dictionary->keys[i] == key) return dictionary->items[i];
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
    static constexpr std::string_view kKeys[] = {"X", "Y", "Width", "Height"};
    double parts[4];
    for (size_t i = 0; i < 4; ++i) {
        Ref item = dictionaryItem(dictionary, kKeys[i]);
        if (!item || item->kind != Kind::number) return false;
        parts[i] = item->a;
    }
    *out = Rect{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// An application element made for a process names the same application as
// an element whose bus name is that process's, once both are looked up; the
// accessibility side resolves bus names before comparing, so here identity
// is the bus name and path, or the process for one not found on the bus.
bool sameElement(Ref a, Ref b) {
    if (!a || !b || a->kind != Kind::element || b->kind != Kind::element) return false;
    if (a->bus.empty() || b->bus.empty()) {
        return a->bus.empty() && b->bus.empty() && a->application && b->application &&
               a->pid == b->pid;
    }
    return a->bus == b->bus && a->path == b->path;
}

size_t elementHash(Ref element) {
    if (!element || element->kind != Kind::element) return 0;
    if (element->bus.empty()) return std::hash<int32_t>{}(element->pid);
    return std::hash<std::string>{}(element->bus) * 31 + std::hash<std::string>{}(element->path);
}

}  // namespace drovane::platform
