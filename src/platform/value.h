// The values that cross the seam: what an accessibility read answers, what
// a write takes, what the window server lists. Plain C++ values; each
// backend turns its platform's objects into them at its own edge.
//
// The model keeps every shape an application can answer with, odd ones
// included (a whole or a fractional number, a boxed value of some other
// shape, a list holding something that is not an element, a kind the tool
// does not know), so the core's readers can tell them apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace drovane::platform {

struct Point {
    double x = 0;
    double y = 0;
};
struct Size {
    double width = 0;
    double height = 0;
};
// A rectangle by its top-left corner and its extent; a frame, window bounds.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// An accessibility element of another process. What it holds is the
// backend's own (a platform reference, a bus name and path, a scene index);
// the handle shares ownership, and the element goes with its last handle.
struct Element;
using ElementRef = std::shared_ptr<const Element>;

// Whether two handles name the same element (every read hands out new
// ones), and a hash that agrees with it. A null handle names none.
bool sameElement(const ElementRef& a, const ElementRef& b);
size_t elementHash(const ElementRef& element);

// A boxed geometry value: applications box a point (a position), a size, or
// other shapes (a range, a rectangle), which the tool does not read.
struct Boxed {
    enum class Shape : uint8_t { point, size, other };
    Shape shape = Shape::other;
    double first = 0;   // x, or width
    double second = 0;  // y, or height
};

// A value of a kind the tool does not read (data, a URL, a null object in a
// list).
struct Unknown {};

struct Value;

// A list of values. Copies share their items until one of them is changed:
// the lists an application answers (children, by the thousand) are copied
// and read far more often than they are built.
class List {
public:
    using const_iterator = std::vector<Value>::const_iterator;

    List() = default;
    explicit List(std::vector<Value> items);

    size_t size() const;
    bool empty() const { return size() == 0; }
    const Value& operator[](size_t index) const;
    const Value& front() const;
    const Value& back() const;
    const_iterator begin() const;
    const_iterator end() const;

    void reserve(size_t count);
    void push_back(Value value);
    template <typename... Args>
    Value& emplace_back(Args&&... args);

private:
    // The items to change: this list's own, copied first when shared.
    std::vector<Value>& own();
    std::shared_ptr<std::vector<Value>> items_;
};

// Entries in the order the platform gives them.
using Dictionary = std::vector<std::pair<std::string, Value>>;

struct Value {
    // none: a read that succeeded without a value. A number is a double, or
    // an int64_t where the platform holds it as an integer.
    using Data = std::variant<std::monostate, std::string, double, int64_t, bool, Boxed, ElementRef,
                              List, Dictionary, Unknown>;
    Data data;

    Value() = default;
    explicit Value(std::string text) : data(std::move(text)) {}
    explicit Value(std::string_view text) : data(std::string(text)) {}
    explicit Value(const char* text) : data(std::string(text)) {}
    explicit Value(double number) : data(number) {}
    explicit Value(int64_t number) : data(number) {}
    explicit Value(bool flag) : data(flag) {}
    explicit Value(Boxed boxed) : data(boxed) {}
    explicit Value(ElementRef element) : data(std::move(element)) {}
    explicit Value(List list) : data(std::move(list)) {}
    explicit Value(Dictionary dictionary) : data(std::move(dictionary)) {}
    explicit Value(Unknown unknown) : data(unknown) {}
};

inline List::List(std::vector<Value> items)
    : items_(std::make_shared<std::vector<Value>>(std::move(items))) {}
inline size_t List::size() const { return items_ ? items_->size() : 0; }
inline const Value& List::operator[](size_t index) const { return (*items_)[index]; }
inline const Value& List::front() const { return items_->front(); }
inline const Value& List::back() const { return items_->back(); }
inline List::const_iterator List::begin() const {
    return items_ ? items_->cbegin() : List::const_iterator();
}
inline List::const_iterator List::end() const {
    return items_ ? items_->cend() : List::const_iterator();
}
inline std::vector<Value>& List::own() {
    if (!items_) {
        items_ = std::make_shared<std::vector<Value>>();
    } else if (items_.use_count() > 1) {
        items_ = std::make_shared<std::vector<Value>>(*items_);
    }
    return *items_;
}
inline void List::reserve(size_t count) { own().reserve(count); }
inline void List::push_back(Value value) { own().push_back(std::move(value)); }
template <typename... Args>
Value& List::emplace_back(Args&&... args) {
    return own().emplace_back(std::forward<Args>(args)...);
}

inline bool isNone(const Value& value) { return std::holds_alternative<std::monostate>(value.data); }

inline const std::string* stringIn(const Value& value) { return std::get_if<std::string>(&value.data); }

inline const bool* booleanIn(const Value& value) { return std::get_if<bool>(&value.data); }

inline const Boxed* boxedIn(const Value& value) { return std::get_if<Boxed>(&value.data); }

inline const List* listIn(const Value& value) { return std::get_if<List>(&value.data); }

inline const Dictionary* dictionaryIn(const Value& value) {
    return std::get_if<Dictionary>(&value.data);
}

// The element of an element value; null for anything else.
inline const ElementRef* elementIn(const Value& value) {
    const ElementRef* element = std::get_if<ElementRef>(&value.data);
    return element && *element ? element : nullptr;
}

// A number of either form, as a double.
std::optional<double> numberIn(const Value& value);

// A number that is whole and within int64: an integer, or a double with no
// fraction below 2^63. Anything else (fractions, infinities, NaN,
// non-numbers) gives nothing.
std::optional<int64_t> wholeNumberIn(const Value& value);

// The value of `key` in a dictionary (the first entry of that key), null
// when it has none.
const Value* entryOf(const Dictionary& dictionary, std::string_view key);

}  // namespace drovane::platform
